// The grid of thumbnails. It keeps no selection of its own: a click changes
// the records' hilited flags by the grid's rules (GridSelection), and every
// cell draws the flag of its record.
#pragma once

#include <QListView>

#include <optional>

class GridCellDelegate;
class PictureInventory;

class PictureGridView : public QListView {
    Q_OBJECT
public:
    PictureGridView(PictureInventory& inventory, GridCellDelegate* delegate, QWidget* parent = nullptr);

    // Lays the cells out for row size `rowSize`: as many columns as the
    // view's width holds (1..100), centred; again at every resize. Whether a
    // scroll bar shows (fewer pictures after a filter) changes nothing.
    void layoutCells(long rowSize, bool squareThumbnails);
    long thumbsPerRow() const { return thumbsPerRow_; }

    // Scrolls picture `row` into view (below 0: none) and keeps it
    // there through the layouts that follow, such as the window taking its
    // size as it opens, until the user scrolls.
    void keepPictureInView(int row);

signals:
    // A double click on a picture (after its click has selected it).
    void pictureDoubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void relayout();
    void showKeptPicture();

    PictureInventory& inventory_;
    GridCellDelegate* delegate_;
    long rowSize_ = 240;
    bool squareThumbnails_ = false;
    long thumbsPerRow_ = 1;
    std::optional<int> keptRow_;
};
