#pragma once

// The pictures of the tools rows: each row's thumbnail (its file's
// preview, the host's rendering or an icon, as the list views choose) and
// the found file's picture of the search and swap rows. Previews are
// decoded off the main thread at the size the row shows, rows on screen
// first; a row whose picture is still coming is drawn again when it
// arrives. The cache is the inventory's, shared with the browser's views,
// each loader claiming a share bounded by what it shows. Main thread only.

#include "browser/thumbnails/ThumbnailLoader.h"
#include "core/ImageCache.h"
#include "core/PicInfo.h"

#include <QImage>
#include <QObject>
#include <QPointer>

class PictureInventory;
class QTableView;

class ToolsRowImages : public QObject {
    Q_OBJECT

public:
    // Edges, in points, of the row's thumbnail and found-file picture.
    static constexpr int kThumbnailEdge = 64;
    static constexpr int kFoundImageEdge = 40;

    // `inventory` holds the image cache and tells the folder of the host's
    // rendered thumbnails.
    explicit ToolsRowImages(PictureInventory& inventory, QObject* parent = nullptr);

    // Null while the picture is being made; imageReady follows.
    QImage thumbnailFor(const PicInfo& record);
    QImage foundImageFor(long pictureID, const QString& path);

    // Redraws the rows of `table` as their pictures come, and makes the
    // rows it shows the first to be decoded.
    void watch(QTableView* table);
    // The pictures of these rows first; requests for any other are dropped.
    void setVisiblePictures(const QList<long>& pictureIDs);

signals:
    void imageReady(long pictureID);

private:
    void redrawRow(long pictureID);
    void followVisibleRows();

    const PictureInventory& inventory_;
    std::shared_ptr<ImageCache> cache_;
    ThumbnailLoader thumbnails_;
    ThumbnailLoader foundImages_;
    QPointer<QTableView> table_;
};
