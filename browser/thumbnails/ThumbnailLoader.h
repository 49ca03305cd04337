// Decodes the thumbnails the views show, off the main thread and in
// parallel, at the size their cells need. The view tells the loader which
// pictures are on screen (in the order it wants them); requests for pictures
// that scrolled away before their turn are dropped undecoded. Each image
// reaches the main thread as a signal by picture id, and stays in the cache
// it was given, which other loaders and the panels may share: each loader
// claims its share of the cache's memory. Main thread only (the decoding
// itself runs on the pool).
#pragma once

#include "browser/thumbnails/Thumbnails.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class ImageCache;
class Job;
class JobQueue;

// The edge of the square a view's cell shows its image in, in pixels: the
// list's row height, or the grid's picture square (row size minus its name
// strip and margins), times the screen's pixel ratio.
int thumbnailCellEdge(long viewType, long listRowSize, long gridRowSize, qreal devicePixelRatio);
// The edge images are decoded at for cells of `cellEdge` pixels: the next of
// a few fixed steps, so that a slider drag re-decodes only when it crosses
// one; never above the full preview size.
int thumbnailDecodeEdge(int cellEdge);
// What the views can show a few times over: `visibleCells` images of
// `decodeEdge` pixels square for `screens` screens, within sane bounds.
qint64 thumbnailCacheBudget(int visibleCells, int decodeEdge, int screens = 4);
// The key of `path`'s image decoded at `decodeEdge` in the shared cache: the
// path itself for the full preview, so the panels find what the gallery made.
QString thumbnailCacheKey(const QString& path, int decodeEdge);
// Forgets `path`'s images at every decode size and its failure note.
void forgetThumbnailsOf(ImageCache& cache, const QString& path);

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    // Decodes `path` to fit a square of `edge` pixels; a null image on
    // failure. Runs on worker threads.
    using Decoder = std::function<QImage(const QString& path, int edge)>;

    enum class State { Ready, Pending, Failed };
    struct Lookup {
        QImage image;
        State state = State::Failed;
    };

    // `cache` must outlive the loader. `queue` null: the shared pool.
    // `parallel` decodes run at once (0: one per core).
    explicit ThumbnailLoader(ImageCache& cache, JobQueue* queue = nullptr, int parallel = 0, QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    void setDecoder(Decoder decoder);
    // While `now` says so (a printout, which cannot wait for the pool), a
    // picture not in the cache is decoded at once on the calling thread.
    void setDecodeAtOnce(std::function<bool()> now) { decodeAtOnce_ = std::move(now); }
    // Sets the decode edge from the cell edge and this loader's share of the
    // cache's bound from the visible cell count. A new edge drops the requests not yet started.
    void setCellGeometry(int cellEdge, int visibleCells);
    int decodeEdge() const { return decodeEdge_; }

    // The pictures on screen, first wanted first. Queued requests for any
    // other picture are dropped.
    void setVisiblePictures(const QList<long>& pictureIDs);

    // The image of `path` for picture `pictureID`: ready from the cache, a
    // known failure of this version of the file, or pending (queued, or
    // joined to the decode of the same file); `thumbnailReady` or
    // `thumbnailFailed` follows a pending answer unless the request is
    // dropped first.
    Lookup request(long pictureID, const QString& path);

    // The image choice for a record, with previews from this loader (see
    // chooseThumbnail); never decodes on the calling thread.
    ThumbnailChoice thumbnailFor(const PicInfo& record, bool hiRes, const QString& thumbnailFolder);

    // Forgets every queued request (a rebuild); running decodes finish into
    // the cache without a signal.
    void cancelAll();

    qsizetype queuedCount() const { return queued_.size(); }
    qsizetype runningCount() const { return running_.size(); }

signals:
    void thumbnailReady(long pictureID, const QImage& image);
    void thumbnailFailed(long pictureID);
    // Nothing queued or running any more.
    void idle();

private:
    struct Running;
    QString cacheKey(const QString& path) const;
    void startMore();
    bool startNext();
    void finish(Job* job);

    ImageCache& cache_;
    JobQueue* queue_;
    int parallel_;
    Decoder decoder_;
    std::function<bool()> decodeAtOnce_;
    int decodeEdge_;
    // Requests not started: picture id → path, and the order they came in.
    QHash<long, QString> queued_;
    QList<long> arrival_;
    QList<long> visible_;
    QSet<long> visibleSet_;
    // Decodes running, by cache key, with the pictures waiting for each.
    QHash<QString, Running*> running_;
    quint64 generation_ = 0;
};
