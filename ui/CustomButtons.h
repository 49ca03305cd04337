// The window's own button looks: a borderless symbol button with a hover
// background, a filled rounded text button and an outlined symbol button,
// each with hover, pressed and disabled looks; plus an outlet holder.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QMargins>
#include <QPointer>
#include <QPushButton>

class QVariantAnimation;

// Info-panel palette button: the symbol takes the accent colour when on, a
// grey background shows while the mouse is over it.
class PaletteSymbolButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr qreal kCornerRadius = 6;
    static constexpr int kAnimationMs = 150;

    explicit PaletteSymbolButton(QWidget* parent = nullptr);

    bool hovering() const { return hovering_; }
    // Re-reads whether the pointer is over the button now (the layout moves
    // buttons under a still pointer, which sends no enter or leave).
    void refreshHoverState();
    void updateAppearanceAnimated(bool animated);
    void setState(bool on) { setChecked(on); }

    // What the button settles on; an animated redraw is on its way to these.
    QColor symbolTint() const;
    QColor hoverBackground() const;

    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering, bool animated);

    bool hovering_ = false;
    QColor shownTint_;
    QColor shownBackground_;
    QVariantAnimation* animation_ = nullptr;
};

// A filled, rounded text button with a border. Its colours are fixed when it
// is made, light or dark by the palette of that moment.
// A push button that keeps its own hover and press state for painting; a
// press ends even when the button was disabled in the middle of it.
class HoverPressButton : public QPushButton {
    Q_OBJECT

public:
    bool isHovered() const { return isHovered_; }
    bool isPressed() const { return isPressed_; }

protected:
    // A press clears the hover look when `pressClearsHover`.
    explicit HoverPressButton(QWidget* parent, bool pressClearsHover);
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    bool isHovered_ = false;
    bool isPressed_ = false;

private:
    bool pressClearsHover_;
};

class CustomRoundedButton : public HoverPressButton {
    Q_OBJECT

public:
    struct Look {
        QColor fill;
        QColor border;
        QColor title;
        qreal opacity = 1.0;
    };

    explicit CustomRoundedButton(const QString& title = QString(), QWidget* parent = nullptr);

    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    qreal borderWidth() const { return borderWidth_; }
    void setBorderWidth(qreal width);
    qreal fontSize() const { return fontSize_; }
    void setFontSize(qreal size);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color);
    // These three only store: the next redraw shows them.
    QColor activeColor() const { return activeColor_; }
    void setActiveColor(const QColor& color) { activeColor_ = color; }
    QColor hoverColor() const { return hoverColor_; }
    void setHoverColor(const QColor& color) { hoverColor_ = color; }
    QColor disabledColor() const { return disabledColor_; }
    void setDisabledColor(const QColor& color) { disabledColor_ = color; }

    void setTitle(const QString& title);

    // The look of the current state: disabled, then pressed, then hovered.
    Look look() const;
    void updateLayerAppearance() { update(); }

    // The title whole at `fontSize`; at the least, the title at its smallest.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The bold title font: at `fontSize`, or smaller (down to
    // kSmallestTitleScale of it) while the button is narrower than its title
    // needs, so a narrow window shows the whole title.
    QFont titleFont() const;
    static constexpr qreal kSmallestTitleScale = 0.7;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFontAt(qreal pointSize) const;

    qreal cornerRadius_ = 8;
    qreal borderWidth_ = 2;
    qreal fontSize_ = 13;
    QColor activeColor_;
    QColor hoverColor_;
    QColor disabledColor_;
    QColor borderColor_;
};

// An outlined symbol button; the symbol always takes the accent colour.
class CustomSymbolButton : public HoverPressButton {
    Q_OBJECT

public:
    struct Look {
        QColor fill;
        QColor border;
        qreal borderWidth = 0;
    };
    static constexpr qreal kCornerRadius = 6;
    static constexpr qreal kBorderWidth = 2;

    explicit CustomSymbolButton(QWidget* parent = nullptr);

    bool drawBorder() const { return drawBorder_; }
    void setDrawBorder(bool draw);

    // Pressed wins over everything, then hovered (only while enabled).
    Look look() const;
    QColor symbolTint() const;
    void updateAppearance() { update(); }
    // The outline sits this far inside the frame when laid out against others.
    QMargins alignmentRectInsets() const { return {3, 3, 3, 3}; }

    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawBorder_ = true;
};

// Outlets of the tools panel's hover help; it has no behaviour of its own.
class LumoraControlHover : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    QPointer<QWidget> tooltipTextField;
    QPointer<QWidget> mainWindow;
    QPointer<QWidget> toolsView;
    QPointer<QAbstractButton> hoverPresetsOptionsButton;
};
