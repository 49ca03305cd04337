/*
 * Picks the image for one picture record and makes it when the cache has none. chooseThumbnail
 * decides from the record's status, its thumbnailType and the hiRes flag, draws on the given
 * providers and merely returns the wish for a host rendering; thumbnailImageForPicture writes that
 * wish into the display list. With an asynchronous provider, as ThumbnailLoader sets, a choice can
 * come back pending with an icon standing in; otherwise previews are decoded on the calling
 * thread. Cached images are served without a look at the disk, so a changed file shows only after
 * forgetCachedImagesOf or a new cache.
 */
#include "browser/thumbnails/Thumbnails.h"

#include "browser/thumbnails/ThumbnailLoader.h"
#include "browser/thumbnails/ThumbnailsGeometry.h"
#include "core/ImageCache.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/ProgramState.h"
#include "platform/PreviewImage.h"
#include "ui/LumoraWindow.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// Shares no status with mayHaveHostRendering, so chooseThumbnail can test the two groups one after
// the other.
bool showsFileOnDisk(long status) {
    return status == PictureStatusOK || status == PictureStatusModified;
}

bool mayHaveHostRendering(long status) {
    return status == PictureStatusMissing || status == PictureStatusEmbedded || status == PictureStatusNoDiskFile;
}

// Icons are kept apart from previews: a low-resolution icon must not stand
// in for the preview a high-resolution view asks for later. No file path
// contains a NUL, so this key can never be a path.
QString iconKey(const QString& path) {
    return QChar(0) + QStringLiteral("icon:") + path;
}

// The cached preview under `key`, else a fresh one of `path` (cached). A
// failure is remembered for this version of the file so that redraws do
// not decode a broken file again.
PreviewLookup previewThroughCache(const QString& key, const QString& path, ImageCache* cache,
                                  const ThumbnailProviders& providers) {
    if (key.isEmpty()) return {};
    // The loader files images under its own size-dependent keys and notes failures itself, so
    // neither `key` nor `cache` is used beyond this point.
    if (providers.asyncPreview) return providers.asyncPreview(path);
    if (cache) {
        QImage cached = cache->imageForKey(key);
        if (!cached.isNull()) return {cached};
    }
    // The stamp is taken before decoding: if the file is replaced meanwhile, a failure is noted
    // for the old version and the new one is still tried.
    const FileStamp stamp = FileStamp::of(path);
    if (cache && cache->isKnownFailure(key, stamp)) return {};
    QImage image = providers.preview ? providers.preview(path, kPreviewThumbnailSize) : QImage();
    if (cache) {
        if (image.isNull())
            cache->noteFailure(key, stamp);
        else
            cache->setImage(image, key);
    }
    return {image};
}

QImage generic(const ThumbnailProviders& providers) {
    return providers.genericIcon ? providers.genericIcon() : QImage();
}

// Without a file icon provider this falls back to the generic one, and without that to a null
// image.
QImage fileIcon(const QString& path, const ThumbnailProviders& providers) {
    return providers.fileIcon ? providers.fileIcon(path) : generic(providers);
}

ThumbnailChoice choice(QImage image, ThumbnailSource source, bool mark = false) {
    return {std::move(image), source, mark};
}

// Never marks for a host rendering, because the preview may still succeed. Once the loader has
// noted a failure, the next choice is no longer pending and can mark the picture.
ThumbnailChoice pendingChoice(QImage standIn, ThumbnailSource source) {
    return {std::move(standIn), source, false, true};
}

// The result can be null even for an icon that is not, and smaller than `size`, so callers test
// the image and not the icon.
QImage iconImage(const QIcon& icon, int size) {
    return icon.isNull() ? QImage() : icon.pixmap(QSize(size, size)).toImage();
}

// A plain page with a folded corner, for when the desktop has no icons at all.
QImage drawnDocumentIcon() {
    QImage image(kFileIconSize, kFileIconSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialized memory; without the fill, the area around the page would
    // show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = kFileIconSize;
    // The corners are fractions of the edge: at 128 pixels the page runs from 25.6 to 102.4 across
    // and from 10.24 to 117.76 down, with the top right corner cut off.
    const QPolygonF page({QPointF(s * 0.2, s * 0.08), QPointF(s * 0.62, s * 0.08), QPointF(s * 0.8, s * 0.26),
                          QPointF(s * 0.8, s * 0.92), QPointF(s * 0.2, s * 0.92)});
    painter.setPen(QPen(QColor(120, 120, 120), 2));
    painter.setBrush(Qt::white);
    painter.drawPolygon(page);
    painter.drawPolyline(
        QPolygonF({QPointF(s * 0.62, s * 0.08), QPointF(s * 0.62, s * 0.26), QPointF(s * 0.8, s * 0.26)}));
    return image;
}

}  // namespace

QString hostThumbnailPath(const QString& thumbnailFolder, const QString& fileName) {
    // Refusing separators, "." and ".." keeps the result a direct entry of the folder. The empty
    // path returned instead makes previewThroughCache answer with a plain failure.
    if (thumbnailFolder.isEmpty() || fileName.isEmpty() || fileName == QLatin1String(".") ||
        fileName == QLatin1String("..") || fileName.contains(QLatin1Char('/')) || fileName.contains(QChar(0)))
        return {};
    return QDir(thumbnailFolder).filePath(fileName);
}

ThumbnailProviders defaultThumbnailProviders() {
    // The values are matched to the struct's fields by position, so reordering ThumbnailProviders
    // means reordering them here. The final null keeps previews synchronous.
    return {[](const QString& path, const QSize& size) { return quickLookImageForPath(path, false, size); },
            &finderIconForPath, &unknownImage, nullptr};
}

ThumbnailChoice chooseThumbnail(const PicInfo& record, bool hiRes, const QString& thumbnailFolder, ImageCache* cache,
                                const ThumbnailProviders& providers) {
    const long status = record.pictureStatus;
    const QString& path = record.filePathString;
    const bool onDisk = showsFileOnDisk(status);
    if ((onDisk && path.isEmpty()) || (!onDisk && thumbnailFolder.isEmpty()))
        return choice(generic(providers), ThumbnailSource::GenericIcon);

    // Low-resolution views stop here: they never decode a preview and never mark a picture for the
    // host.
    if (!hiRes) {
        if (!onDisk) return choice(generic(providers), ThumbnailSource::GenericIcon);
        const QString key = iconKey(path);
        QImage icon = cache ? cache->imageForKey(key) : QImage();
        if (icon.isNull()) {
            icon = fileIcon(path, providers);
            if (cache) cache->setImage(icon, key);
        }
        return choice(icon, ThumbnailSource::FileIcon);
    }

    const bool hostReady = record.thumbnailType == ThumbnailStateHostRenderReady;
    // The host is asked once per list build: a box it could not render keeps
    // its icon until the next build instead of being exported at every draw.
    const bool mayAskHost = record.thumbnailType != ThumbnailStateHostRenderFailed;
    auto hostRendering = [&] {
        const QString png = hostThumbnailPath(thumbnailFolder, record.thumbnailFileNameString);
        return previewThroughCache(png, png, cache, providers);
    };

    if (onDisk) {
        // A finished host rendering takes precedence over the picture's own file. If its PNG
        // cannot be read, the icon is shown without a mark, so the host is not asked again for the
        // same box.
        if (hostReady) {
            const PreviewLookup png = hostRendering();
            if (!png.image.isNull()) return choice(png.image, ThumbnailSource::HostRendering);
            if (png.pending) return pendingChoice(fileIcon(path, providers), ThumbnailSource::FileIcon);
            return choice(fileIcon(path, providers), ThumbnailSource::FileIcon);
        }
        const PreviewLookup preview = previewThroughCache(path, path, cache, providers);
        if (!preview.image.isNull()) return choice(preview.image, ThumbnailSource::Preview);
        if (preview.pending) return pendingChoice(fileIcon(path, providers), ThumbnailSource::FileIcon);
        // Both routes to a preview have failed for good here, so the host is asked, unless
        // thumbnailType says it already failed.
        return choice(fileIcon(path, providers), ThumbnailSource::FileIcon, mayAskHost);
    }

    if (mayHaveHostRendering(status)) {
        if (!hostReady) return choice(generic(providers), ThumbnailSource::GenericIcon, mayAskHost);
        const PreviewLookup png = hostRendering();
        if (!png.image.isNull()) return choice(png.image, ThumbnailSource::HostRendering);
        if (png.pending) return pendingChoice(generic(providers), ThumbnailSource::GenericIcon);
        return choice(generic(providers), ThumbnailSource::GenericIcon);
    }
    // A status in neither group gets a null image with source None. This is reached only with
    // hiRes set and a thumbnail folder given; the earlier returns answer the other cases with the
    // generic icon.
    return {};
}

QImage thumbnailImageForPicture(PictureInventory& inventory, const PicInfo& record, bool hiRes, const QSize& /*size*/) {
    const ThumbnailChoice chosen = chooseThumbnail(record, hiRes, inventory.thumbnailFolder,
                                                   &currentImageCache(inventory), defaultThumbnailProviders());
    // The record is const and may be a copy, so the mark goes to the display list entry found by
    // id.
    if (chosen.markForHostRendering) setQuickLookFailedForPictureID(inventory, record.pictureID);
    return chosen.image;
}

void forgetCachedImagesOf(PictureInventory& inventory, const PicInfo& record) {
    // Without a cache there is nothing to forget, and none is created for it.
    if (!inventory.imageCache) return;
    ImageCache& cache = *inventory.imageCache;
    if (!record.filePathString.isEmpty()) {
        // Every size the loaders decoded it at, the full preview among them.
        forgetThumbnailsOf(cache, record.filePathString);
        cache.remove(iconKey(record.filePathString));
    }
    const QString png = hostThumbnailPath(inventory.thumbnailFolder, record.thumbnailFileNameString);
    if (!png.isEmpty()) cache.remove(png);
}

QImage quickLookImageForPath(const QString& path, bool iconMode, const QSize& size) {
    if (path.isEmpty()) return {};
    QImage image = platform::previewImageForFile(path, size);
    if (image.isNull() || !iconMode) return image;
    // Painting needs a format QPainter can draw on, which indexed images are not.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height. For an 800
    // by 600 image the rectangle is 799 by 599, which keeps the right and bottom edges inside.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

QImage finderIconForPath(const QString& path) {
    if (path.isEmpty()) return unknownImage();
    QFileIconProvider provider;
    const QImage icon = iconImage(provider.icon(QFileInfo(path)), kFileIconSize);
    return icon.isNull() ? unknownImage() : icon;
}

QImage unknownImage() {
    // Made once, at the first call, and shared by later ones, so a change of desktop icon theme
    // while the program runs does not reach it.
    static const QImage generic = [] {
        QFileIconProvider provider;
        const QImage icon = iconImage(provider.icon(QAbstractFileIconProvider::File), kFileIconSize);
        return icon.isNull() ? drawnDocumentIcon() : icon;
    }();
    return generic;
}

void setQuickLookFailedForPictureID(PictureInventory& inventory, long pictureID) {
    // Takes the smaller of the stated count and the real list size, so a count that is too large
    // cannot index past the end.
    const long count = std::min<long>(inventory.displayPicCount, long(inventory.displayPicList.size()));
    for (long i = 0; i < count; ++i) {
        PicInfo& entry = inventory.displayPicList[size_t(i)];
        if (entry.pictureID != pictureID) continue;
        entry.thumbnailType = ThumbnailStateHostRenderWanted;
        return;
    }
}

void displaySingleQuickLookThumb(const QString& path, QLabel* imageView, const QSize& size) {
    if (path.isEmpty() || !imageView || size.isEmpty()) return;
    QImage image = quickLookImageForPath(path, false, size);
    if (image.isNull()) image = finderIconForPath(path);
    // Rounding can turn a very thin image's short side into zero, for example 0.4 pixels; each
    // side is kept at one pixel or more. The proportions are already settled here, so the scaling
    // below may ignore them.
    const QSize shown = fittedDisplaySize(image.size(), size).toSize().expandedTo(QSize(1, 1));
    imageView->setPixmap(QPixmap::fromImage(image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

QImage synchronousIconForFile(const QString& path, const QSize& size) {
    if (size.isEmpty()) return {};
    const QImage preview = quickLookImageForPath(path, false, size);
    // The preview is returned as decoded and may be smaller than `size`; only the icon is
    // stretched to exactly that size.
    if (!preview.isNull()) return preview;
    return finderIconForPath(path).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
