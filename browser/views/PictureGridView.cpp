#include "browser/views/PictureGridView.h"

#include "browser/views/GridCellDelegate.h"
#include "browser/views/GridGeometry.h"
#include "browser/views/GridSelection.h"
#include "core/PictureInventory.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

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
    // The user's own scrolling ends keeping a picture in view.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { keptRow_.reset(); });
}

void PictureGridView::layoutCells(long rowSize, bool squareThumbnails) {
    rowSize_ = rowSize;
    squareThumbnails_ = squareThumbnails;
    relayout();
    viewport()->update();
}

void PictureGridView::relayout() {
    // The grid's own width stands for the window less the info panel. The
    // list lays its items out in that width less a scroll bar's, shown or
    // not, so the room is measured the same way; one point is kept free so
    // that rounding never wraps the last column.
    const QScrollBar* bar = verticalScrollBar();
    const bool barOverlaps = style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, bar) != 0;
    const int barExtent = barOverlaps ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    const long width = std::max(0, maximumViewportSize().width() - barExtent - 1);
    const long side = std::max<long>(gridSquareSide(rowSize_), 1);
    const long columnsBefore = thumbsPerRow_;
    thumbsPerRow_ = std::clamp(width / side, 1L, kGridMaxColumns);
    const long margin = std::max(0L, gridCentringMargin(width, rowSize_, thumbsPerRow_));
    delegate_->setLook({rowSize_, margin, squareThumbnails_});
    const bool cellsChanged = gridSize() != delegate_->cellSize();
    if (cellsChanged) setGridSize(delegate_->cellSize());
    // Rows of another length put the pictures on other rows.
    if (cellsChanged || columnsBefore != thumbsPerRow_) showKeptPicture();
}

void PictureGridView::keepPictureInView(int row) {
    if (row < 0) return keptRow_.reset();
    keptRow_ = row;
    showKeptPicture();
}

void PictureGridView::showKeptPicture() {
    if (!keptRow_ || !model()) return;
    const QModelIndex index = model()->index(*keptRow_, 0);
    if (!index.isValid()) return keptRow_.reset();
    // From the top, so that the first row shows when the picture is in it.
    verticalScrollBar()->setValue(0);
    scrollTo(index, QAbstractItemView::EnsureVisible);
}

void PictureGridView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    relayout();
}

void PictureGridView::wheelEvent(QWheelEvent* event) {
    keptRow_.reset();
    QListView::wheelEvent(event);
}

void PictureGridView::keyPressEvent(QKeyEvent* event) {
    keptRow_.reset();
    QListView::keyPressEvent(event);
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
