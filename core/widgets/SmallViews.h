// Small view classes of the window: rounded table rows, a translucent cell,
// a thumbnail hover popover, a box that disables and restores its controls,
// a background that ends text editing, an integer input check, a split view
// without a divider, a dark rounded backdrop and the info panel's hover.
#pragma once

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QValidator>
#include <QWidget>

#include <utility>
#include <vector>

// A gallery row: a faint rounded background, a grey rounded selection.
class TableRowSubclass : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kInset = 2;
    static constexpr qreal kCornerRadius = 3;

    using QWidget::QWidget;

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isEmphasized() const { return false; }

    // Stronger while the list is printed to PDF, where the faint one is lost.
    static QColor backgroundColor();
    static QColor selectionColor(const QPalette& palette);

    QPointer<QObject> commonMethodsOutlet;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_ = false;
};

// A search-panel row; folder rows (object name "MyFolderTableRow") select in grey.
class SearchTableHighlight : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kInset = 1;
    static constexpr qreal kCornerRadius = 3;

    using QWidget::QWidget;

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    static QColor backgroundColor();
    QColor selectionColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_ = false;
};

// Draws its cells at 60 % opacity with a saturated blue highlight.
class CellHilite : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr qreal kOpacity = 0.6;

    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor highlightColor();
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The facts under an enlarged thumbnail: the file name, then
// "\n<format> | <colour model> | <size>\nModified: <date>".
struct ThumbnailFacts {
    QString fileName;
    QString details;
};
ThumbnailFacts ThumbnailFactsForPath(const QString& path);

// An image that shows the picture enlarged, with its file facts, while the
// pointer is over it. The tool tip text is the file's full path.
class ThumbnailToolTip : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;
    ~ThumbnailToolTip() override;

    void setImage(const QPixmap& image);
    QPixmap image() const { return image_; }
    QWidget* popover() const { return popover_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void closePopover();

    QPixmap image_;
    QPointer<QWidget> popover_;
};

// A group box that disables all its controls and later gives back exactly
// the enabled flags they had.
class StatePreservingBox : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

    void setControlsEnabled(bool enabled);
    // The flags recorded by the last disable, by control.
    QHash<QWidget*, bool> storedControlStates() const;

private:
    void saveControlStates();
    void restoreControlStates();
    QList<QWidget*> controls() const;

    // Held, not owned: a control deleted meanwhile is skipped on restore.
    std::vector<std::pair<QPointer<QWidget>, bool>> stored_;
};

// A background that takes the focus from any text field on a click.
class ClickCatcherView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// Integer input between a minimum and a maximum; a refused edit beeps.
class NumberFormatterSubclass : public QValidator {
    Q_OBJECT

public:
    NumberFormatterSubclass(qint64 minimum, qint64 maximum, QObject* parent = nullptr);

    qint64 minimum() const { return minimum_; }
    qint64 maximum() const { return maximum_; }

    // One edit from `original` to `partial`: the characters inserted are those
    // from the old selection start to the new one. `error` gets the refusal.
    bool isPartialStringValid(const QString& partial, int proposedSelectionStart, const QString& original,
                              int originalSelectionStart, QString* error) const;

    // For a line edit: the edit that produced `input` from the last accepted text.
    State validate(QString& input, int& pos) const override;
    QString lastError() const { return lastError_; }

private:
    qint64 minimum_;
    qint64 maximum_;
    mutable QString accepted_;
    mutable QString lastError_;
};

// A split view with no visible divider between gallery and info panel.
class GalleryInfoSplitView : public QSplitter {
    Q_OBJECT

public:
    explicit GalleryInfoSplitView(QWidget* parent = nullptr);
    int dividerThickness() const { return 0; }
};

// A dark-grey rounded backdrop.
class TransparentView : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal kCornerRadius = 10;

    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Clears the full-size thumbnail when the pointer comes back over its button,
// and keeps the full-size window floating above the others.
class ThumbHover : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Call once the outlets are set.
    void awakeFromNib();

    QPointer<QWidget> fullSizeThumbnailButton;
    QPointer<QWidget> fullSizeThumbnailWindow;
    QPointer<QLabel> fullSizeThumbnailView;
    QPointer<QWidget> mainWindow;
    QPointer<QWidget> leftPanelOutlet;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mouseEntered();
};
