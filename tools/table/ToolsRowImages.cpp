/*
 * Serves the rows' pictures from two loaders over one cache, one for thumbnails and one for found
 * files, both keyed by picture ID. The two getters answer at once with whatever image the loader
 * has, and a later result comes back through redrawRow, which announces it and repaints that row.
 * Once a table is watched, scrolling and model changes pass the IDs on screen to both loaders.
 */
#include "tools/table/ToolsRowImages.h"

#include "core/PictureInventory.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsTableCellView.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <QTableView>

namespace {
// Rows a tall table shows at once, a few screens' worth of pictures.
int VisibleRowsBound() {
    return 4096 / ToolsTableCellView::kRowHeight;
}
}  // namespace

ToolsRowImages::ToolsRowImages(PictureInventory& inventory, QObject* parent)
    : QObject(parent),
      inventory_(inventory),
      cache_(sharedImageCache(inventory)),
      thumbnails_(*cache_),
      foundImages_(*cache_) {
    // The loaders work in device pixels: at a ratio of 2 the 64-point thumbnail is asked for at
    // 128.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    thumbnails_.setCellGeometry(qRound(kThumbnailEdge * ratio), VisibleRowsBound());
    foundImages_.setCellGeometry(qRound(kFoundImageEdge * ratio), VisibleRowsBound());
    for (ThumbnailLoader* loader : {&thumbnails_, &foundImages_}) {
        connect(loader, &ThumbnailLoader::thumbnailReady, this, [this](long id, const QImage&) { redrawRow(id); });
        // A failed preview falls back to an icon at the next draw.
        connect(loader, &ThumbnailLoader::thumbnailFailed, this, &ToolsRowImages::redrawRow);
    }
}

QImage ToolsRowImages::thumbnailFor(const PicInfo& record) {
    const ThumbnailChoice choice = thumbnails_.thumbnailFor(record, true, inventory_.thumbnailFolder);
    return choice.image;
}

QImage ToolsRowImages::foundImageFor(long pictureID, const QString& path) {
    if (path.isEmpty()) return {};
    return foundImages_.request(pictureID, path).image;
}

void ToolsRowImages::setVisiblePictures(const QList<long>& pictureIDs) {
    thumbnails_.setVisiblePictures(pictureIDs);
    foundImages_.setVisiblePictures(pictureIDs);
}

void ToolsRowImages::watch(QTableView* table) {
    table_ = table;
    if (!table) return;
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, &ToolsRowImages::followVisibleRows);
    // The model is looked up once, so the table must have its model before it is watched.
    if (QAbstractItemModel* model = table->model()) {
        // Queued, so that the table has taken in the new rows before rowAt is asked about them.
        connect(model, &QAbstractItemModel::modelReset, this, &ToolsRowImages::followVisibleRows, Qt::QueuedConnection);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ToolsRowImages::followVisibleRows,
                Qt::QueuedConnection);
    }
}

void ToolsRowImages::followVisibleRows() {
    if (!table_ || !table_->model()) return;
    QAbstractItemModel* model = table_->model();
    const int first = std::max(0, table_->rowAt(0));
    int last = table_->rowAt(table_->viewport()->height() - 1);
    // rowAt gives -1 below the last row, so a short table counts up to its end. With an empty
    // model `last` stays -1 and an empty list is passed on.
    if (last < 0) last = model->rowCount() - 1;
    QList<long> ids;
    for (int row = first; row <= last; ++row)
        ids << model->index(row, 0).data(ToolsListModel::PictureIDRole).toLongLong();
    setVisiblePictures(ids);
}

void ToolsRowImages::redrawRow(long pictureID) {
    // Sent before the table is looked up, so listeners hear of the picture even when no table is
    // watched or the row is gone.
    emit imageReady(pictureID);
    auto* model = table_ ? qobject_cast<ToolsListModel*>(table_->model()) : nullptr;
    if (!model) return;
    const int row = model->rowForPictureID(pictureID);
    if (row >= 0) table_->viewport()->update(table_->visualRect(model->index(row, 0)));
}
