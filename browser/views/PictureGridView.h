// The grid of thumbnails. It keeps no selection of its own: a click changes
// the records' hilited flags by the grid's rules (GridSelection), and every
// cell draws the flag of its record.
#pragma once

#include <QListView>

class GridCellDelegate;
class PictureInventory;

class PictureGridView : public QListView {
    Q_OBJECT
public:
    PictureGridView(PictureInventory& inventory, GridCellDelegate* delegate, QWidget* parent = nullptr);

    // Lays the cells out for row size `rowSize`: as many columns as the
    // viewport holds (1..100), centred; again at every resize.
    void layoutCells(long rowSize, bool squareThumbnails);
    long thumbsPerRow() const { return thumbsPerRow_; }

signals:
    // A double click on a picture (after its click has selected it).
    void pictureDoubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void relayout();

    PictureInventory& inventory_;
    GridCellDelegate* delegate_;
    long rowSize_ = 240;
    bool squareThumbnails_ = false;
    long thumbsPerRow_ = 1;
};
