/*
 * Keeps decoded images in a QCache bounded by memory, with notes beside it of the file versions
 * that failed to decode. The bound comes from the users' claimed shares, or from the cache's own
 * limit while there are none, and is worked out again whenever either changes. The free functions
 * at the end reach the cache through the inventory, and sharedImageCache makes it on first need.
 */
#include "core/ImageCache.h"

#include "core/PictureInventory.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <limits>

namespace {

// QCache counts cost in an int; kilobytes keep large budgets in range.
int kilobytes(qint64 bytes) {
    // Rounds up, so 1 byte costs 1 and 1025 bytes cost 2, and caps the result at the largest int
    // rather than letting the cast wrap.
    return int(std::min<qint64>((bytes + 1023) / 1024, std::numeric_limits<int>::max()));
}

// The share the panels' full-size previews and icons claim in the
// inventory's cache, beside the views' loaders.
const int kPanelsShare = 0;

}  // namespace

FileStamp FileStamp::of(const QString& path) {
    struct stat st {};
    // The size of -1 marks a file that could not be read. Two such stamps compare equal, which is
    // why isKnownFailure tests the size as well.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return {0, 0, -1, -1};
    return {st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

ImageCache::ImageCache(qint64 maxBytes) : images_(kilobytes(maxBytes)), ownBound_(maxBytes) {}

void ImageCache::setMaxBytes(qint64 maxBytes) {
    ownBound_ = maxBytes;
    applyBound();
}

void ImageCache::claimShare(const void* user, qint64 bytes) {
    // A second claim by the same user replaces its first, and a negative one counts as 0.
    shares_.insert(user, std::max<qint64>(bytes, 0));
    applyBound();
}

void ImageCache::releaseShare(const void* user) {
    if (shares_.remove(user)) applyBound();
}

// With shares of 96 MB and 32 MB the bound is 128 MB, whatever ownBound_ says; the own limit
// returns when the last share is released.
void ImageCache::applyBound() {
    qint64 bound = ownBound_;
    if (!shares_.isEmpty()) {
        bound = 0;
        for (const qint64 share : std::as_const(shares_)) bound += share;
    }
    images_.setMaxCost(kilobytes(bound));
}

qint64 ImageCache::maxBytes() const {
    return qint64(images_.maxCost()) * 1024;
}

qint64 ImageCache::totalBytes() const {
    return qint64(images_.totalCost()) * 1024;
}

QImage ImageCache::imageForKey(const QString& key) const {
    const QImage* image = images_.object(key);
    return image ? *image : QImage();
}

void ImageCache::setImage(const QImage& image, const QString& key) {
    if (image.isNull() || key.isEmpty()) return;
    // An image that decoded after all makes the old failure note wrong.
    failures_.remove(key);
    // QCache owns the new object and deletes it at once when its cost exceeds the whole bound, so
    // the key may be absent after this call.
    images_.insert(key, new QImage(image), std::max(1, kilobytes(image.sizeInBytes())));
}

bool ImageCache::contains(const QString& key) const {
    return images_.contains(key);
}

void ImageCache::remove(const QString& key) {
    images_.remove(key);
    failures_.remove(key);
}

qsizetype ImageCache::count() const {
    return images_.count();
}

void ImageCache::clear() {
    images_.clear();
    failures_.clear();
}

void ImageCache::noteFailure(const QString& key, const FileStamp& stamp) {
    if (!key.isEmpty()) failures_.insert(key, stamp);
}

bool ImageCache::isKnownFailure(const QString& key, const FileStamp& stamp) const {
    const auto it = failures_.constFind(key);
    return it != failures_.cend() && *it == stamp && stamp.size >= 0;
}

bool ImageCache::hasFailureNote(const QString& key) const {
    return failures_.contains(key);
}

QImage cachedImageForPath(const PictureInventory& inventory, const QString& path) {
    if (path.isEmpty() || !inventory.imageCache) return {};
    return inventory.imageCache->imageForKey(path);
}

void addImageToCache(PictureInventory& inventory, const QImage& image, const QString& path) {
    if (image.isNull() || path.isEmpty() || !inventory.imageCache) return;
    inventory.imageCache->setImage(image, path);
}

void createNewImageCache(PictureInventory& inventory) {
    // Others may hold the old cache through their shared pointers; the reset alone would leave
    // them its images.
    if (inventory.imageCache) inventory.imageCache->clear();
    inventory.imageCache.reset();
    currentImageCache(inventory);
}

ImageCache& currentImageCache(PictureInventory& inventory) {
    return *sharedImageCache(inventory);
}

std::shared_ptr<ImageCache> sharedImageCache(PictureInventory& inventory) {
    if (!inventory.imageCache) {
        inventory.imageCache = std::make_shared<ImageCache>();
        // Only the address of kPanelsShare matters, as the key of this claim.
        inventory.imageCache->claimShare(&kPanelsShare, ImageCache::kDefaultMaxBytes);
    }
    return inventory.imageCache;
}
