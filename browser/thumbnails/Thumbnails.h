// Which image a picture gets in the browser's views (list, grid, gallery,
// info panel, tools rows): a preview of its file, the PNG the host rendered
// of its box, its file's icon or the generic file icon. Pictures without a
// usable preview are marked so that the thumbnail pass has the host render
// them, once per list build (a failed rendering is not marked again). Main
// thread only.
#pragma once

#include "core/PicInfo.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class ImageCache;
class PictureInventory;
class QLabel;

// Every preview is made at this size, whatever a view asks for, so that all
// the views share one cached image per picture.
inline constexpr QSize kPreviewThumbnailSize{800, 800};
// The size at which file icons are made.
inline constexpr int kFileIconSize = 128;

enum class ThumbnailSource {
    None,  // no image: the caller draws the generic icon
    GenericIcon,
    FileIcon,
    Preview,        // a preview of the picture's own file
    HostRendering,  // the PNG the host rendered of the box
};

struct ThumbnailChoice {
    QImage image;
    ThumbnailSource source = ThumbnailSource::None;
    bool markForHostRendering = false;
    // The preview is being made elsewhere: `image` stands in until it comes,
    // and the picture is not marked.
    bool pending = false;
};

// A preview asked of a loader that decodes elsewhere.
struct PreviewLookup {
    QImage image;
    bool pending = false;  // not decoded yet; a null image without pending is a failure
};

// Where the images come from; the defaults use the functions below.
struct ThumbnailProviders {
    std::function<QImage(const QString& path, const QSize& size)> preview;
    std::function<QImage(const QString& path)> fileIcon;
    std::function<QImage()> genericIcon;
    // When set, previews come from here (it keeps its own cache and failures)
    // instead of `preview` through the cache.
    std::function<PreviewLookup(const QString& path)> asyncPreview;
};
ThumbnailProviders defaultThumbnailProviders();

// The choice for `record` without side effects on the lists. `thumbnailFolder`
// is the folder of host renderings (empty: none); `cache` may be null.
ThumbnailChoice chooseThumbnail(const PicInfo& record, bool hiRes, const QString& thumbnailFolder, ImageCache* cache,
                                const ThumbnailProviders& providers);

// The full path of a host rendering, or empty when there is no folder or the
// name is not a plain file name.
QString hostThumbnailPath(const QString& thumbnailFolder, const QString& fileName);

// The image to show for `record`, or a null image; marks the picture for a
// host rendering when that is wanted. `size` is not used (see above).
QImage thumbnailImageForPicture(PictureInventory& inventory, const PicInfo& record, bool hiRes, const QSize& size);
// Forgets what the inventory's cache holds of `record`'s file (at every size)
// and host rendering: a picture re-read after an update or relink is fetched
// afresh in every view, panel and tools row, the others stay cached.
void forgetCachedImagesOf(PictureInventory& inventory, const PicInfo& record);
// A preview of the file no larger than `size`, or a null image. Icon mode
// frames it as a document icon.
QImage quickLookImageForPath(const QString& path, bool iconMode, const QSize& size);
// The desktop's icon for the file (the generic icon when it has none).
QImage finderIconForPath(const QString& path);
// The generic file icon.
QImage unknownImage();
// Marks the first display entry with this id for a host rendering; nothing
// when no entry has the id.
void setQuickLookFailedForPictureID(PictureInventory& inventory, long pictureID);

// Sets a preview of the file (or its icon) into `imageView`, fitted into
// `size`. Nothing is cached.
void displaySingleQuickLookThumb(const QString& path, QLabel* imageView, const QSize& size);
// A preview of the file at `size`, or its icon scaled to `size`. Nothing is cached.
QImage synchronousIconForFile(const QString& path, const QSize& size);
