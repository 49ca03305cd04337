#pragma once

// A one-line text whose private-use characters (the symbols the row texts
// carry, like the folder before a folder name) are drawn as their symbol
// images in the text's colour, never as empty boxes. A text wider than the
// label ends in an ellipsis; text() keeps the characters as given.

#include <QLabel>

class ToolsGlyphLabel : public QLabel {
    Q_OBJECT

public:
    explicit ToolsGlyphLabel(QWidget* parent = nullptr);

    void setTextColor(const QColor& color);
    QColor textColor() const { return color_; }
    // The text does not fit the label's width and is drawn shortened.
    bool isCut() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int wholeTextWidth() const;

    QColor color_;
};
