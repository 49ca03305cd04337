#pragma once

// The frame of one tools row: a soft vertical gradient behind the cell and,
// when selected, a two-tone tint (the tool area lighter than the common
// part) with a line at the top and the bottom. The cell's selection button
// shows a filled check mark while the row is selected, an empty circle
// otherwise. The tools table's delegate renders one of these per row drawn.

#include <QColor>
#include <QWidget>

class ToolsTableCellView;

class ToolsTableRowView : public QWidget {
    Q_OBJECT

public:
    struct SelectionColors {
        QColor left;
        QColor right;
        QColor lines;
    };
    struct BackgroundColors {
        QColor top;     // A
        QColor bottom;  // B
    };
    static SelectionColors selectionColors(bool dark);
    static BackgroundColors backgroundColors(bool dark);

    // Takes the cell as its content.
    explicit ToolsTableRowView(ToolsTableCellView* cell, QWidget* parent = nullptr);

    ToolsTableCellView* cell() const { return cell_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // Where the tool area starts, in this view's coordinates.
    int splitX() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateSelectedButton();

    ToolsTableCellView* cell_;
    bool selected_ = false;
};
