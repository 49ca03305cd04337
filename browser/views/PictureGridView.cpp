#include "browser/views/PictureGridView.h"

#include "browser/views/GridCellDelegate.h"
#include "browser/views/GridGeometry.h"
#include "browser/views/GridSelection.h"
#include "core/PictureInventory.h"

#include <QMouseEvent>

#include <algorithm>

PictureGridView::PictureGridView(PictureInventory& inventory, GridCellDelegate* delegate, QWidget* parent)
    : QListView(parent), inventory_(inventory), delegate_(delegate) {
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setFlow(QListView::LeftToRight);
    setUniformItemSizes(true);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(delegate_);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void PictureGridView::layoutCells(long rowSize, bool squareThumbnails) {
    rowSize_ = rowSize;
    squareThumbnails_ = squareThumbnails;
    relayout();
    viewport()->update();
}

void PictureGridView::relayout() {
    // The grid's own width stands for the window less the info panel; one
    // point is kept free so that rounding never wraps the last column.
    const long width = std::max(0, viewport()->width() - 1);
    const long side = std::max<long>(gridSquareSide(rowSize_), 1);
    thumbsPerRow_ = std::clamp(width / side, 1L, kGridMaxColumns);
    const long margin = std::max(0L, gridCentringMargin(width, rowSize_, thumbsPerRow_));
    delegate_->setLook({rowSize_, margin, squareThumbnails_});
    if (gridSize() != delegate_->cellSize()) setGridSize(delegate_->cellSize());
}

void PictureGridView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    relayout();
}

void PictureGridView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(event->position().toPoint());
    const long count = std::min<long>(inventory_.displayPicCount, long(inventory_.displayPicList.size()));
    // A click between or past the pictures counts as past the last one.
    const long picture = index.isValid() ? index.row() : count;
    const Qt::KeyboardModifiers mods = event->modifiers();
    applyGridClick(inventory_.displayPicList, count, picture, mods & Qt::ControlModifier, mods & Qt::ShiftModifier);
    inventory_.announceSelectionChanged();
    viewport()->update();
}

void PictureGridView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void PictureGridView::mouseMoveEvent(QMouseEvent* event) {
    // No rubber band and no drag: the grid's selection is its clicks'.
    event->accept();
}

void PictureGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit pictureDoubleClicked();
}
