// The one cache of the images the browser's views, the info panel and the
// tools rows show for pictures. The inventory holds it, and every user takes
// it from there when it is made, so a picture decoded for one view serves
// the others, and forgetting a re-read picture's images reaches them all.
// Keys are path text: a picture's file path (its full-size preview), the full
// path of its host-rendered PNG, or either with a size or kind appended after
// a NUL, which no path holds (see ThumbnailLoader and Thumbnails). The walk
// and the session's reset empty it, so the images of relinked or changed
// files are fetched again. Main thread only.
#pragma once

#include "core/ProgramState.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QString>

#include <sys/types.h>

#include <memory>

class PictureInventory;

// What identifies one version of a file: a changed file gets another stamp.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
    // The file's current stamp; a stamp that never matches when it cannot be read.
    static FileStamp of(const QString& path);
};

class ImageCache {
public:
    // Images are bounded by their memory rather than their count, so a long
    // list cannot exhaust memory; the least recently used ones go first and
    // are simply made again when next asked for. The views' thumbnail loaders
    // each claim a share sized to what they can show (ThumbnailLoader); this
    // default holds a few dozen full-size previews for the panels that ask
    // for one.
    static constexpr qint64 kDefaultMaxBytes = qint64(96) << 20;
    explicit ImageCache(qint64 maxBytes = kDefaultMaxBytes);

    // A new bound while no user claims a share; the least recently used
    // images go at once when the cache holds more.
    void setMaxBytes(qint64 maxBytes);
    // The users that share the cache claim the memory each needs: the bound
    // is then the sum of the shares claimed. A user claims again when its
    // needs change, and gives its share back before it goes.
    void claimShare(const void* user, qint64 bytes);
    void releaseShare(const void* user);
    qint64 maxBytes() const;
    // The memory of the images held, in bytes (rounded up to kilobytes).
    qint64 totalBytes() const;

    // The image stored under `key`, or a null image.
    QImage imageForKey(const QString& key) const;
    // Stores a copy; a null image or empty key is ignored.
    void setImage(const QImage& image, const QString& key);
    bool contains(const QString& key) const;
    // Forgets the image and any failure note under `key`.
    void remove(const QString& key);
    qsizetype count() const;
    // Forgets every image and failure note; the shares stay claimed.
    void clear();

    // Failed previews are not kept as images, but the file version that failed
    // is remembered so that redraws do not decode the same broken file again
    // and again; a changed file is tried afresh.
    void noteFailure(const QString& key, const FileStamp& stamp);
    bool isKnownFailure(const QString& key, const FileStamp& stamp) const;
    // Whether some version of the file under `key` failed (no file access).
    bool hasFailureNote(const QString& key) const;

private:
    void applyBound();

    mutable QCache<QString, QImage> images_;
    QHash<QString, FileStamp> failures_;
    qint64 ownBound_;
    QHash<const void*, qint64> shares_;
};

// The cached image of `path`, or a null image when the path is empty, nothing
// is cached under it, or there is no cache.
QImage cachedImageForPath(const PictureInventory& inventory, const QString& path);
// Stores `image` under `path`; nothing happens when either is missing or
// there is no cache.
void addImageToCache(PictureInventory& inventory, const QImage& image, const QString& path);
// Empties the inventory's cache (for anyone still holding it) and replaces it
// by a new, empty one.
void createNewImageCache(PictureInventory& inventory);
// The inventory's cache, made when there is none.
ImageCache& currentImageCache(PictureInventory& inventory);
// The same, for the views and rows that share it: they keep it alive for as
// long as they draw from it.
std::shared_ptr<ImageCache> sharedImageCache(PictureInventory& inventory);
