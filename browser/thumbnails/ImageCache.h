// The process-wide cache of the images the browser shows for pictures, keyed
// by path text: a picture's file path, or the full path of its host-rendered
// PNG. Every list build starts a new, empty cache, so the images of relinked
// or changed files are fetched again. Main thread only.
#pragma once

#include "core/ProgramState.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QString>

#include <sys/types.h>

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
    // are simply made again when next asked for. The views' thumbnail loader
    // narrows the bound to what they can show (ThumbnailLoader); this default
    // holds a few dozen full-size previews for the panels that ask for one.
    static constexpr qint64 kDefaultMaxBytes = qint64(96) << 20;
    explicit ImageCache(qint64 maxBytes = kDefaultMaxBytes);

    // A new bound; the least recently used images go at once when the cache
    // holds more.
    void setMaxBytes(qint64 maxBytes);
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
    void clear();

    // Failed previews are not kept as images, but the file version that failed
    // is remembered so that redraws do not decode the same broken file again
    // and again; a changed file is tried afresh.
    void noteFailure(const QString& key, const FileStamp& stamp);
    bool isKnownFailure(const QString& key, const FileStamp& stamp) const;
    // Whether some version of the file under `key` failed (no file access).
    bool hasFailureNote(const QString& key) const;

private:
    mutable QCache<QString, QImage> images_;
    QHash<QString, FileStamp> failures_;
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
// The inventory's cache, made when there is none (the reset and the list
// build drop it; the next image asked for starts a new one).
ImageCache& currentImageCache(PictureInventory& inventory);
