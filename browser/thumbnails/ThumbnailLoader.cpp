#include "browser/thumbnails/ThumbnailLoader.h"

#include "core/ImageCache.h"
#include "platform/Job.h"
#include "platform/PreviewImage.h"

#include <QThread>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// Decode steps: a list row of 32 points on a 2× screen needs 64, the largest
// grid square the full preview.
constexpr std::array<int, 5> kDecodeEdges{64, 128, 256, 512, 800};
static_assert(kDecodeEdges.back() == kPreviewThumbnailSize.width());

constexpr qint64 kMinCacheBytes = qint64(16) << 20;
constexpr qint64 kMaxCacheBytes = qint64(512) << 20;

// The grid's picture square is the row size less the name strip and margins.
constexpr long kGridCellChrome = 35;

}  // namespace

int thumbnailCellEdge(long viewType, long listRowSize, long gridRowSize, qreal devicePixelRatio) {
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    long points = kPreviewThumbnailSize.width();  // the gallery and the panels: the full preview
    if (viewType == 0) points = listRowSize;
    if (viewType == 1) points = gridRowSize - kGridCellChrome;
    return int(std::ceil(std::max<long>(points, 1) * ratio));
}

int thumbnailDecodeEdge(int cellEdge) {
    for (int edge : kDecodeEdges)
        if (cellEdge <= edge) return edge;
    return kDecodeEdges.back();
}

qint64 thumbnailCacheBudget(int visibleCells, int decodeEdge, int screens) {
    const qint64 perImage = qint64(decodeEdge) * decodeEdge * 4;
    const qint64 bytes = perImage * std::max(visibleCells, 1) * std::max(screens, 1);
    return std::clamp(bytes, kMinCacheBytes, kMaxCacheBytes);
}

struct ThumbnailLoader::Running {
    struct Outcome {
        QImage image;
        FileStamp stamp;
        bool decoded = false;  // false: canceled before its turn came
    };
    Job* job = nullptr;
    QString path;
    QString key;
    QList<long> waiters;
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};

ThumbnailLoader::ThumbnailLoader(ImageCache& cache, JobQueue* queue, int parallel, QObject* parent)
    : QObject(parent),
      cache_(cache),
      queue_(queue),
      // Twice the threads, so that the pool never waits for the main thread
      // to hand it the next picture; the ones still waiting in the pool are
      // canceled when their rows scroll away.
      parallel_(parallel > 0 ? parallel : 2 * std::max(1, QThread::idealThreadCount())),
      decoder_([](const QString& path, int edge) { return platform::previewImageForFile(path, QSize(edge, edge)); }),
      decodeEdge_(kDecodeEdges.back()) {}

ThumbnailLoader::~ThumbnailLoader() {
    cache_.releaseShare(this);
    // Deleting a job drops its delivery; a decode under way finishes unseen.
    for (Running* running : std::as_const(running_)) {
        delete running->job;
        delete running;
    }
}

void ThumbnailLoader::setDecoder(Decoder decoder) {
    decoder_ = std::move(decoder);
}

void ThumbnailLoader::setCellGeometry(int cellEdge, int visibleCells) {
    const int edge = thumbnailDecodeEdge(cellEdge);
    cache_.claimShare(this, thumbnailCacheBudget(visibleCells, edge));
    if (edge == decodeEdge_) return;
    decodeEdge_ = edge;
    // Queued requests were for the old size; the view asks again as it draws.
    cancelAll();
}

void ThumbnailLoader::setVisiblePictures(const QList<long>& pictureIDs) {
    visible_ = pictureIDs;
    visibleSet_ = QSet<long>(pictureIDs.cbegin(), pictureIDs.cend());
    for (auto it = queued_.begin(); it != queued_.end();) {
        if (visibleSet_.contains(it.key()))
            ++it;
        else
            it = queued_.erase(it);
    }
    arrival_.removeIf([this](long id) { return !queued_.contains(id); });
    for (Running* running : std::as_const(running_)) {
        running->waiters.removeIf([this](long id) { return !visibleSet_.contains(id); });
        // Not started yet: it gives up without decoding.
        if (running->waiters.isEmpty()) running->job->cancel();
    }
}

QString thumbnailCacheKey(const QString& path, int decodeEdge) {
    // Full-size previews share the key of the panels' synchronous path; any
    // smaller size gets a key no path can be (paths hold no NUL).
    if (decodeEdge >= kDecodeEdges.back()) return path;
    return path + QChar(0) + QLatin1Char('@') + QString::number(decodeEdge);
}

void forgetThumbnailsOf(ImageCache& cache, const QString& path) {
    if (path.isEmpty()) return;
    for (int edge : kDecodeEdges) cache.remove(thumbnailCacheKey(path, edge));
}

QString ThumbnailLoader::cacheKey(const QString& path) const {
    return thumbnailCacheKey(path, decodeEdge_);
}

ThumbnailLoader::Lookup ThumbnailLoader::request(long pictureID, const QString& path) {
    if (path.isEmpty()) return {};
    const QString key = cacheKey(path);
    QImage cached = cache_.imageForKey(key);
    if (!cached.isNull()) return {std::move(cached), State::Ready};
    // Only a file that failed before costs a look at the disk here.
    if (cache_.hasFailureNote(path) && cache_.isKnownFailure(path, FileStamp::of(path))) return {};
    if (decodeAtOnce_ && decodeAtOnce_()) {
        const FileStamp stamp = FileStamp::of(path);
        QImage image = decoder_ ? decoder_(path, decodeEdge_) : QImage();
        if (image.isNull()) {
            cache_.noteFailure(path, stamp);
            return {};
        }
        cache_.setImage(image, key);
        return {std::move(image), State::Ready};
    }

    if (Running* running = running_.value(key); running && !running->job->isCanceled()) {
        if (!running->waiters.contains(pictureID)) running->waiters.append(pictureID);
        return {QImage(), State::Pending};
    }
    if (!queued_.contains(pictureID)) arrival_.append(pictureID);
    queued_.insert(pictureID, path);
    startMore();
    return {QImage(), State::Pending};
}

ThumbnailChoice ThumbnailLoader::thumbnailFor(const PicInfo& record, bool hiRes, const QString& thumbnailFolder) {
    ThumbnailProviders providers = defaultThumbnailProviders();
    providers.preview = nullptr;
    providers.asyncPreview = [this, id = record.pictureID](const QString& path) {
        const Lookup lookup = request(id, path);
        return PreviewLookup{lookup.image, lookup.state == State::Pending};
    };
    return chooseThumbnail(record, hiRes, thumbnailFolder, &cache_, providers);
}

void ThumbnailLoader::cancelAll() {
    queued_.clear();
    arrival_.clear();
    for (Running* running : std::as_const(running_)) running->waiters.clear();
}

void ThumbnailLoader::startMore() {
    while (running_.size() < parallel_ && startNext()) {
    }
}

bool ThumbnailLoader::startNext() {
    long id = 0;
    bool found = false;
    for (long candidate : std::as_const(visible_)) {
        if (queued_.contains(candidate)) {
            id = candidate;
            found = true;
            break;
        }
    }
    // Pictures asked for outside the visible ones (a panel) come after them.
    if (!found && !arrival_.isEmpty()) {
        id = arrival_.first();
        found = true;
    }
    if (!found) return false;
    const QString path = queued_.take(id);
    arrival_.removeOne(id);

    const QString key = cacheKey(path);
    if (QImage cached = cache_.imageForKey(key); !cached.isNull()) {
        emit thumbnailReady(id, cached);
        return true;
    }
    if (Running* running = running_.value(key)) {
        if (!running->job->isCanceled()) {
            if (!running->waiters.contains(id)) running->waiters.append(id);
            return true;
        }
        // A canceled one may still be decoding: wait for it to end.
        queued_.insert(id, path);
        arrival_.append(id);
        return false;
    }
    auto* running = new Running;
    running->path = path;
    running->key = key;
    running->waiters = {id};
    running->job = new Job(
        [decoder = decoder_, path, edge = decodeEdge_,
         outcome = running->outcome](JobContext& context) -> Result<void> {
            if (context.isCanceled()) return Failure{-1, QStringLiteral("canceled")};
            outcome->stamp = FileStamp::of(path);
            if (decoder) outcome->image = decoder(path, edge);
            outcome->decoded = true;
            return Success();
        },
        this);
    Job* job = running->job;
    connect(job, &Job::finished, this, [this, job] { finish(job); });
    running_.insert(key, running);
    job->start(queue_ ? queue_ : &JobQueue::shared());
    return true;
}

void ThumbnailLoader::finish(Job* job) {
    Running* running = nullptr;
    for (Running* candidate : std::as_const(running_)) {
        if (candidate->job == job) {
            running = candidate;
            break;
        }
    }
    if (!running) return;
    running_.remove(running->key);
    job->deleteLater();
    std::unique_ptr<Running> done(running);

    if (!done->outcome->decoded) {
        // Canceled in the pool; pictures that came back into view since ask again.
        for (long id : std::as_const(done->waiters)) {
            if (!queued_.contains(id)) arrival_.append(id);
            queued_.insert(id, done->path);
        }
        startMore();
        if (queued_.isEmpty() && running_.isEmpty()) emit idle();
        return;
    }
    const QImage image = done->outcome->image;
    if (image.isNull())
        cache_.noteFailure(done->path, done->outcome->stamp);
    else
        cache_.setImage(image, done->key);
    startMore();

    for (long id : std::as_const(done->waiters)) {
        if (image.isNull())
            emit thumbnailFailed(id);
        else
            emit thumbnailReady(id, image);
    }
    if (queued_.isEmpty() && running_.isEmpty()) emit idle();
}
