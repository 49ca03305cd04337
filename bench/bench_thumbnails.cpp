// Times the thumbnails of large JPEGs: one 24-megapixel picture through the
// preview path against ImageMagick and libvips (when installed), a hundred
// distinct ones through the views' parallel loader against one vipsthumbnail
// run, and the longest stall of the main thread while a list of 10,000
// pictures scrolls and its thumbnails load. Prints name=value lines.
//
// Usage: bench_thumbnails [pictures] [runs]   (defaults 100 and 5)
#include "browser/thumbnails/ThumbnailLoader.h"
#include "core/ImageCache.h"
#include "platform/Job.h"
#include "platform/PreviewImage.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QListView>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// 6000 * 4000 is 24 million pixels, the size that jpeg24mp in the printed names refers to.
constexpr QSize kPhotoSize{6000, 4000};
constexpr int kEdge = 800;
constexpr int kListPictures = 10000;

// Flushes after each value, so finished results are visible while the later, slower stages still
// run.
void print(const char* name, double value) {
    std::printf("%s=%.2f\n", name, value);
    std::fflush(stdout);
}

// Linux reports ru_maxrss in kilobytes. The peak covers the process's whole life, including the
// making of the pictures, but not the external tools.
double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A photograph-like picture: smooth gradients with detail, so the JPEG has
// the size and decoding cost of a real one. `seed` makes each one distinct.
QImage photo(int seed) {
    // At four bytes a pixel one picture takes 96 MB, and makePhotos holds one for each thread at
    // work.
    QImage image(kPhotoSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, kPhotoSize.width(), kPhotoSize.height());
    // The remainder keeps the hue within 0 to 359: seed 10 gives 370 % 360 = 10 here and 510 % 360
    // = 150 for the other end.
    sky.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((seed * 37 + 140) % 360, 200, 90));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 120; ++i) {
        // Large multipliers scatter the ellipses without a random generator, so a seed gives the
        // same picture each time. For seed 0 and i = 1 the centre is 7919 % 6000 = 1919 across and
        // 6271 % 4000 = 2271 down.
        const int x = (i * 7919 + seed * 104729) % kPhotoSize.width();
        const int y = (i * 6271 + seed * 7727) % kPhotoSize.height();
        painter.setBrush(QColor::fromHsv((i * 13 + seed) % 360, 160, 60 + i % 180, 180));
        painter.setPen(QPen(Qt::black, 1 + i % 5));
        painter.drawEllipse(QPoint(x, y), 40 + i % 300, 30 + (i * 3) % 200);
    }
    return image;
}

bool writeJpeg(const QImage& image, const QString& path) {
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    return writer.write(image);
}

// Draws and writes the pictures in parallel. A failed write comes back as an empty string and is
// dropped, so the caller detects failure by comparing the count.
std::vector<QString> makePhotos(const QString& folder, int count) {
    QList<int> seeds;
    for (int i = 0; i < count; ++i) seeds << i;
    const QList<QString> paths = QtConcurrent::blockingMapped<QList<QString>>(seeds, [&](int seed) {
        // The seed is padded to three digits, as in photo_007.jpg. Each seed has its own file
        // name, so no two threads write to the same file.
        const QString path = QDir(folder).filePath(QStringLiteral("photo_%1.jpg").arg(seed, 3, 10, QLatin1Char('0')));
        return writeJpeg(photo(seed), path) ? path : QString();
    });
    std::vector<QString> made;
    for (const QString& p : paths)
        if (!p.isEmpty()) made.push_back(p);
    return made;
}

// The best of `runs` timings of `work`, in milliseconds; also the worst,
// for the spread.
struct Timing {
    // Starts far above any real time, so the first run replaces it. That relies on at least one
    // run, which the callers ensure.
    double best = 1e18;
    double worst = 0;
};
Timing timeBest(int runs, const std::function<bool()>& work) {
    Timing t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        // One failed run discards the whole timing. Callers recognise it by a best time that is
        // not above zero.
        if (!work()) return {-1, -1};
        const double ms = clock.nsecsElapsed() / 1e6;
        t.best = std::min(t.best, ms);
        t.worst = std::max(t.worst, ms);
    }
    return t;
}

// Succeeds only if the program started, ended normally within ten minutes and returned 0. When
// timed, the cost of starting the process is part of the result.
bool runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Runs the loader over `paths` until every thumbnail has arrived.
bool loadAll(ImageCache& cache, const std::vector<QString>& paths) {
    // Empties the cache first, so a repeated run cannot be served from the thumbnails of the one
    // before.
    cache.clear();
    ThumbnailLoader loader(cache);
    // The second argument is the number of pictures in view; scrollStallMs passes 800 / 32 = 25.
    // Here the whole batch counts as visible.
    loader.setCellGeometry(kEdge, int(paths.size()));
    int arrived = 0;
    QEventLoop loop;
    QObject::connect(&loader, &ThumbnailLoader::thumbnailReady, [&] { ++arrived; });
    // Failures count as answers too, so the result tells whether every request was answered, not
    // whether every picture could be decoded.
    QObject::connect(&loader, &ThumbnailLoader::thumbnailFailed, [&] { ++arrived; });
    QObject::connect(&loader, &ThumbnailLoader::idle, &loop, &QEventLoop::quit);
    // The signals are connected before the first request, so no answer can be missed. The index
    // serves as the picture's id.
    for (size_t i = 0; i < paths.size(); ++i) (void)loader.request(long(i), paths[i]);
    // Waits only if work is outstanding. With nothing queued or running, idle might not come again
    // and the loop would not end.
    if (loader.queuedCount() + loader.runningCount() > 0) loop.exec();
    return arrived == int(paths.size());
}

// ---- The scroll ---------------------------------------------------------------

// 10,000 pictures over the generated files, each its own picture.
class PictureModel : public QAbstractListModel {
public:
    explicit PictureModel(const std::vector<QString>& paths) : paths_(paths) {}
    // A list has no children, so any valid parent gets zero rows.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kListPictures; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) return QStringLiteral("Picture %1").arg(index.row());
        // Rows share the files in turn: with 100 files, row 250 shows file 50. The list of paths
        // must not be empty.
        if (role == Qt::UserRole) return paths_[size_t(index.row()) % paths_.size()];
        return {};
    }

private:
    // Only a reference, so the caller's vector must outlive the model.
    const std::vector<QString>& paths_;
};

// Draws a row's thumbnail when the loader has it, else asks for it.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    explicit ThumbnailDelegate(ThumbnailLoader& loader) : loader_(loader) {}
    // Asking while painting means that only rows actually drawn cause requests. A row that is not
    // ready shows just its text until a later paint finds the thumbnail.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const ThumbnailLoader::Lookup lookup = loader_.request(index.row(), index.data(Qt::UserRole).toString());
        if (lookup.state == ThumbnailLoader::State::Ready) {
            // A square at the left end of the row, as wide as the row is high; the image is scaled
            // to fill it.
            const QRect cell(option.rect.topLeft(), QSize(option.rect.height(), option.rect.height()));
            painter->drawImage(cell, lookup.image);
        }
    }
    // The height of 32 must agree with the cell size and the row count given to the loader in
    // scrollStallMs.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {400, 32}; }

private:
    ThumbnailLoader& loader_;
};

// Starts at the row under the top left corner and walks down until a row begins below the
// viewport. With rows of 32 pixels and a viewport 800 high, tops at 0, 32 and so on up to 800
// pass, which makes 26 rows. It returns an empty list when no row lies at that corner.
QList<long> visibleRows(QListView& view) {
    QList<long> rows;
    const QModelIndex top = view.indexAt(QPoint(1, 1));
    if (!top.isValid()) return rows;
    for (int row = top.row(); row < kListPictures; ++row) {
        if (view.visualRect(view.model()->index(row, 0)).top() > view.viewport()->height()) break;
        rows << row;
    }
    return rows;
}

// Scrolls the list page by page as a user flicking through it would, and
// returns the longest time the main thread went without serving its events.
double scrollStallMs(const std::vector<QString>& paths) {
    ImageCache cache;
    ThumbnailLoader loader(cache);
    PictureModel model(paths);
    ThumbnailDelegate delegate(loader);
    QListView view;
    // Lets the view take one row's size for all instead of asking for 10,000.
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.setItemDelegate(&delegate);
    view.resize(600, 800);
    view.show();
    loader.setCellGeometry(32, 800 / 32);
    // Each arrival schedules a repaint, in which the delegate asks again and gets the image. Calls
    // to update are merged, so many arrivals can share one paint.
    QObject::connect(&loader, &ThumbnailLoader::thumbnailReady, view.viewport(), qOverload<>(&QWidget::update));
    QObject::connect(view.verticalScrollBar(), &QScrollBar::valueChanged, &loader,
                     [&] { loader.setVisiblePictures(visibleRows(view)); });

    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    // A timer with interval zero fires whenever the event loop gets round to it, so the gap
    // between two beats is the time the main thread was busy. Beats at 10, 11 and 45 ms give a
    // longest gap of 34 ms.
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    heartbeat.start();

    QEventLoop loop;
    int step = 0;
    QTimer scroller;
    scroller.setInterval(16);  // one step a frame
    QObject::connect(&scroller, &QTimer::timeout, [&] {
        QScrollBar* bar = view.verticalScrollBar();
        // Ends at the bottom of the list or after 600 steps, which at 16 ms each take at least 9.6
        // seconds.
        if (++step > 600 || bar->value() >= bar->maximum()) {
            loop.quit();
            return;
        }
        // Half a page a step, so part of the rows stays in view while new ones come in. The change
        // of value also tells the loader which rows are visible, before the repaint below.
        bar->setValue(bar->value() + bar->pageStep() / 2);
        view.viewport()->repaint();  // paint now, as a real screen would
    });
    scroller.start();
    loop.exec();
    // Stopped before the clean-up, so that waiting for the jobs is not measured as a stall.
    heartbeat.stop();
    // Drops the outstanding requests and then waits for the shared queue to empty, while the cache
    // and the loader still exist.
    loader.cancelAll();
    JobQueue::shared().waitUntilIdle();
    return longest / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is constructed, which picks the platform then. Offscreen
    // lets the list run without a display; a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number becomes 0 in atoi and is raised to 1, so there is at least one
    // picture and one run.
    const int pictures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const std::vector<QString> paths = makePhotos(dir.path(), pictures);
    if (int(paths.size()) != pictures) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    const QString first = paths.front();
    const QString out = dir.filePath(QStringLiteral("out.jpg"));
    print("cores", QThread::idealThreadCount());

    // A null image counts as failure, and the timing then prints as -1.
    const Timing ours = timeBest(runs, [&] { return !platform::previewImageForFile(first, {kEdge, kEdge}).isNull(); });
    print("jpeg24mp_ms", ours.best);
    print("jpeg24mp_worst_ms", ours.worst);

    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (!convert.isEmpty()) {
        const Timing t = timeBest(runs, [&] {
            // The jpeg:size hint lets the decoder shrink the picture while reading, to no less
            // than about twice the thumbnail's size, which is much cheaper than decoding all 24
            // megapixels.
            return runTool(convert, {"-define", "jpeg:size=1600x1600", first, "-thumbnail", "800x800", out});
        });
        if (t.best > 0) {
            print("convert_ms", t.best);
            // The time of the preview path divided by the tool's, so a value below 1 means the
            // preview path was faster.
            print("ratio", ours.best / t.best);
        }
    }

    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    // Stays negative when vipsthumbnail is absent or fails, which suppresses the batch ratios
    // further down.
    double vipsBatch = -1;
    if (!vips.isEmpty()) {
        // The tool replaces %s with the base name of each input, so the pictures of a batch do not
        // overwrite each other's thumbnails.
        const QString pattern = dir.filePath(QStringLiteral("tn_%s.jpg"));
        const Timing t = timeBest(runs, [&] { return runTool(vips, {"-s", "800", first, "-o", pattern}); });
        if (t.best > 0) {
            print("vips_ms", t.best);
            print("vips_ratio", ours.best / t.best);
        }
        QStringList all{"-s", "800", "-o", pattern};
        for (const QString& p : paths) all << p;
        // All pictures go to a single process, so its start-up is paid once. Two runs at most,
        // since each one covers the whole batch.
        vipsBatch = timeBest(std::min(runs, 2), [&] { return runTool(vips, all); }).best;
        if (vipsBatch > 0) print("batch_vips_ms", vipsBatch);
    }

    const Timing serial = timeBest(1, [&] {
        for (const QString& p : paths)
            if (platform::previewImageForFile(p, {kEdge, kEdge}).isNull()) return false;
        return true;
    });
    // The 100 in the name is fixed; the number of pictures is whatever the first argument gave.
    print("batch100_serial_ms", serial.best);

    const Timing raw = timeBest(1, [&] {
        // The same preview calls spread over the global thread pool, without loader or cache.
        // Compared with batch100_ms it shows what those two add.
        QtConcurrent::blockingMap(paths, [](const QString& p) { platform::previewImageForFile(p, {kEdge, kEdge}); });
        return true;
    });
    print("batch_raw_parallel_ms", raw.best);
    // Declared outside the timed work so its size can be read afterwards. As loadAll clears it at
    // the start, it then holds what the last run left.
    ImageCache cache;
    const Timing batch = timeBest(std::min(runs, 3), [&] { return loadAll(cache, paths); });
    print("batch100_ms", batch.best);
    print("batch100_worst_ms", batch.worst);
    if (vipsBatch > 0) {
        print("batch_serial_vips_ratio", serial.best / vipsBatch);
        print("batch_vips_ratio", batch.best / vipsBatch);
    }
    print("cache_after_batch_mb", cache.totalBytes() / 1048576.0);

    // Uses a cache of its own, so the thumbnails loaded by the batch do not shorten the scroll
    // test.
    print("scroll_max_stall_ms", scrollStallMs(paths));
    print("peak_rss_mb", peakRssMb());
    return 0;
}
