#pragma once

// A one-line text whose private-use characters (the symbols the row texts
// carry, like the folder before a folder name) are drawn as their symbol
// images in the text's colour, never as empty boxes. text() keeps the
// characters as given.

#include <QLabel>

class ToolsGlyphLabel : public QLabel {
    Q_OBJECT

public:
    explicit ToolsGlyphLabel(QWidget* parent = nullptr);

    void setTextColor(const QColor& color);
    QColor textColor() const { return color_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};
