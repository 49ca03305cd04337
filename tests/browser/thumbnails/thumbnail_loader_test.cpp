/*
 * Tests a loader that decodes picture files to thumbnails on a job queue and keeps them in a cache
 * it can share with other loaders, along with the functions that choose cell sizes, decode sizes
 * and the cache budget. A request answers at once with Ready, Failed or Pending, and a pending one
 * may be followed by a signal on the main thread. A scripted decoder lets tests hold decodes at a
 * gate and see their order and overlap; tests that don't install it use real image files.
 */
#include "browser/thumbnails/ThumbnailLoader.h"
#include "core/ImageCache.h"
#include "platform/Job.h"

#include "PluginFixture.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

using State = ThumbnailLoader::State;

// A decoder that counts, records the order of the files it was given, and
// can be held at its start until the test lets it go.
struct ScriptedDecoder {
    // Guards the two lists below, since several decodes may append at the same time. The other
    // counters are atomic and need no lock.
    QMutex mutex;
    QStringList order;
    QList<int> edges;
    // Starts with no permits: while gated is set, each decode blocks until the test releases one
    // permit for it.
    QSemaphore gate{0};
    std::atomic<bool> gated{false};
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::atomic<bool> offMainThread{true};
    int sleepMs = 0;

    // The returned function refers to this object, so the decoder must stay alive until the last
    // decode has ended.
    ThumbnailLoader::Decoder function() {
        return [this](const QString& path, int edge) {
            offMainThread = offMainThread && QThread::currentThread() != lumora_test::App().thread();
            const int now = ++running;
            int most = mostAtOnce;
            // Raises the maximum without a lock. A failed exchange loads the current value into
            // most: if this thread has 3 and another has just stored 4, the loop ends and the 4
            // stands.
            while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {
            }
            {
                // Noted before the gate, so decodes that are held there already count in the
                // order.
                QMutexLocker lock(&mutex);
                order << path;
                edges << edge;
            }
            if (gated) gate.acquire();
            if (sleepMs) QThread::msleep(sleepMs);
            --running;
            if (path.contains("broken")) return QImage();
            // Always twice as wide as high, so edge 128 gives an image of 128 by 64.
            QImage image(edge, edge / 2, QImage::Format_RGB32);
            image.fill(Qt::green);
            return image;
        };
    }
};

class ThumbnailLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { lumora_test::App(); }
    ImageCache cache;
    JobQueue queue{4};
    ScriptedDecoder decoder;
};

TEST_F(ThumbnailLoaderTest, VisibleRowsFirstAndRowsScrolledAwayAreNotDecoded) {
    // One worker makes the decode order certain, while the loader may hand over two jobs at a
    // time. That leaves one job waiting in the pool, where it can still give up.
    JobQueue serial(1);
    ThumbnailLoader loader(cache, &serial, 2);
    loader.setDecoder(decoder.function());
    decoder.gated = true;
    QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
    QSignalSpy idle(&loader, &ThumbnailLoader::idle);

    for (long id = 1; id <= 6; ++id)
        EXPECT_EQ(loader.request(id, QStringLiteral("/p%1").arg(id)).state, State::Pending);
    // 1 is being decoded, 2 waits in the pool, 3 to 6 in the loader.
    ASSERT_TRUE(WaitFor([&] { return decoder.running == 1; }));
    EXPECT_EQ(loader.runningCount(), 2);
    // The user scrolls: 5 and 4 are on screen, in that order; the others went away.
    loader.setVisiblePictures({5, 4});
    // 3 and 6 are dropped from the queue; 5 and 4 stay, in the order given and not by ID.
    EXPECT_EQ(loader.queuedCount(), 2);
    // Three permits, for 1, 5 and 4. Picture 2 gives up before it reaches the decoder and uses
    // none.
    decoder.gate.release(3);
    ASSERT_TRUE(WaitFor([&] { return idle.count() == 1; }));

    // 1 was under way and is kept in the cache; 2 gave up in the pool.
    EXPECT_EQ(decoder.order, (QStringList{"/p1", "/p5", "/p4"}));
    QList<long> delivered;
    for (const QList<QVariant>& signal : ready) delivered << signal.at(0).value<long>();
    // 1 was decoded but is no longer visible, so it gets no signal, only its place in the cache,
    // which the request below finds.
    EXPECT_EQ(delivered, (QList<long>{5, 4}));
    EXPECT_TRUE(decoder.offMainThread);
    EXPECT_EQ(loader.request(1, QStringLiteral("/p1")).state, State::Ready);
    // All permits are used up, so the gate must be opened or the next decode would block forever.
    decoder.gated = false;
    EXPECT_EQ(loader.request(2, QStringLiteral("/p2")).state, State::Pending);  // back in view: asked again
    ASSERT_TRUE(WaitFor([&] { return ready.count() == 3; }));
}

TEST_F(ThumbnailLoaderTest, DecodesInParallelAtTheCellSizeAndOnceForAFileShownTwice) {
    ThumbnailLoader loader(cache, &queue, 4);
    loader.setDecoder(decoder.function());
    // Long enough for decodes to overlap; without it each might end before the next begins and the
    // count of parallel decodes would stay at 1.
    decoder.sleepMs = 60;
    loader.setCellGeometry(100, 40);  // a 100-pixel cell decodes at the 128 step
    EXPECT_EQ(loader.decodeEdge(), 128);
    QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
    QSignalSpy idle(&loader, &ThumbnailLoader::idle);

    for (long id = 1; id <= 8; ++id) (void)loader.request(id, QStringLiteral("/p%1").arg(id));
    (void)loader.request(9, QStringLiteral("/p1"));  // a second box of the same file
    ASSERT_TRUE(WaitFor([&] { return idle.count() == 1; }));
    // Nine requests for eight files: the shared file is decoded once, but both of its pictures are
    // told.
    EXPECT_EQ(ready.count(), 9);
    EXPECT_EQ(decoder.order.size(), 8);
    EXPECT_GE(decoder.mostAtOnce.load(), 2);
    EXPECT_LE(decoder.mostAtOnce.load(), 4);
    for (int edge : decoder.edges) EXPECT_EQ(edge, 128);

    const ThumbnailLoader::Lookup again = loader.request(9, QStringLiteral("/p1"));
    EXPECT_EQ(again.state, State::Ready);
    EXPECT_EQ(again.image.size(), QSize(128, 64));
    EXPECT_EQ(decoder.order.size(), 8);

    // A larger row size crosses a step: the file is decoded again at that size.
    loader.setCellGeometry(300, 10);
    // The cached image of edge 128 is too small for a cell of 300, which decodes at the 512 step,
    // so it does not count as ready.
    EXPECT_EQ(loader.request(9, QStringLiteral("/p1")).state, State::Pending);
    ASSERT_TRUE(WaitFor([&] { return ready.count() == 10; }));
    EXPECT_EQ(decoder.edges.last(), 512);
}

TEST_F(ThumbnailLoaderTest, ABrokenFileFailsOnceUntilItChanges) {
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.jpg");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bytes that form no image. No scripted decoder is set in this test, so the loader's own
    // decoder reads the file and fails.
    file.write(QByteArray(4096, 'x'));
    file.close();

    ThumbnailLoader loader(cache, &queue, 2);
    loader.setCellGeometry(800, 10);
    QSignalSpy failed(&loader, &ThumbnailLoader::thumbnailFailed);
    QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
    EXPECT_EQ(loader.request(7, broken).state, State::Pending);
    ASSERT_TRUE(WaitFor([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.at(0).at(0).value<long>(), 7);

    EXPECT_EQ(loader.request(7, broken).state, State::Failed);  // not decoded again
    // The remembered failure must not have started another job.
    EXPECT_EQ(loader.runningCount(), 0);
    EXPECT_EQ(loader.request(8, QString()).state, State::Failed);

    // The user repairs the file: it is decoded afresh, at the full preview size.
    ASSERT_TRUE(QFile::remove(broken));
    QImage(1600, 800, QImage::Format_RGB32).save(broken, "JPEG");
    EXPECT_EQ(loader.request(7, broken).state, State::Pending);
    ASSERT_TRUE(WaitFor([&] { return ready.count() == 1; }));
    // A cell of 800 decodes at edge 800, so 1600 by 800 pixels are halved to 800 by 400.
    EXPECT_EQ(ready.at(0).at(1).value<QImage>().size(), QSize(800, 400));
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(ThumbnailLoaderTest, RecordChoiceWaitsForThePreviewWithoutMarkingIt) {
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.png");
    QImage(400, 200, QImage::Format_RGB32).save(photo, "PNG");
    PicInfo record;
    record.pictureID = 3;
    record.pictureStatus = PictureStatusOK;
    record.filePathString = photo;

    ThumbnailLoader loader(cache, &queue, 2);
    loader.setCellGeometry(60, 10);
    QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
    const ThumbnailChoice waiting = loader.thumbnailFor(record, true, dir.path());
    EXPECT_TRUE(waiting.pending);
    // While a decode is pending the file icon stands in. Marking the record now would ask the host
    // to render a picture whose preview may well arrive.
    EXPECT_FALSE(waiting.markForHostRendering);
    EXPECT_EQ(waiting.source, ThumbnailSource::FileIcon);
    ASSERT_TRUE(WaitFor([&] { return ready.count() == 1; }));

    const ThumbnailChoice shown = loader.thumbnailFor(record, true, dir.path());
    EXPECT_FALSE(shown.pending);
    EXPECT_EQ(shown.source, ThumbnailSource::Preview);
    // A cell of 60 decodes at the 64 step, so 400 by 200 pixels become 64 by 32.
    EXPECT_EQ(shown.image.size(), QSize(64, 32));
}

TEST_F(ThumbnailLoaderTest, ALoaderGoneBeforeItsDecodesFinishDeliversNothing) {
    decoder.gated = true;
    auto* loader = new ThumbnailLoader(cache, &queue, 2);
    loader->setDecoder(decoder.function());
    bool delivered = false;
    QObject::connect(loader, &ThumbnailLoader::thumbnailReady, [&] { delivered = true; });
    (void)loader->request(1, QStringLiteral("/p1"));
    (void)loader->request(2, QStringLiteral("/p2"));
    // Both decodes must be held at the gate before the loader goes, so that they finish without
    // it.
    ASSERT_TRUE(WaitFor([&] { return decoder.running == 2; }));
    // The permits come only afterwards, so a destructor that waited for its decodes would hang
    // here.
    delete loader;
    decoder.gate.release(2);
    queue.waitUntilIdle();
    // Results on their way to the main thread would arrive only through the event loop, so it gets
    // a turn before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}

TEST(ThumbnailSizes, CellEdgeDecodeStepAndCacheBudget) {
    // list row 32 on a 2× screen; grid row 240 (square 205); the gallery takes the full preview.
    EXPECT_EQ(thumbnailCellEdge(0, 32, 240, 2.0), 64);
    EXPECT_EQ(thumbnailCellEdge(1, 32, 240, 1.0), 205);
    EXPECT_EQ(thumbnailCellEdge(2, 32, 240, 1.0), 800);
    struct Step {
        int cell, edge;
    };
    // Rounds a cell up to the next step: 64 stays 64 and 65 becomes 128. Above the 512 step comes
    // the full preview of 800, which is also the limit, so 1600 gives 800.
    for (const Step& s : {Step{1, 64}, Step{64, 64}, Step{65, 128}, Step{205, 256}, Step{765, 800}, Step{1600, 800}})
        EXPECT_EQ(thumbnailDecodeEdge(s.cell), s.edge) << s.cell;

    EXPECT_EQ(thumbnailCacheBudget(30, 64), qint64(16) << 20);  // never below the floor
    // Between the two bounds the budget follows the formula: 512 × 512 × 4 bytes is 1 MiB, and 12
    // × 4 of those make 48 MiB. The case above comes to under 2 MiB and is raised to 16, the one
    // below to nearly 4 GB and is cut to 512 MiB.
    EXPECT_EQ(thumbnailCacheBudget(12, 512), qint64(512) * 512 * 4 * 12 * 4);
    EXPECT_EQ(thumbnailCacheBudget(400, 800), qint64(512) << 20);  // nor above the old fixed bound

    ImageCache cache;
    ThumbnailLoader loader(cache);
    loader.setCellGeometry(200, 12);
    EXPECT_EQ(cache.maxBytes(), thumbnailCacheBudget(12, 256));
    {
        // Loaders sharing one cache each claim their share; a loader that goes gives its share back.
        ThumbnailLoader other(cache);
        other.setCellGeometry(64, 30);
        // Both shares sit at the floor, since 12 rows at edge 256 come to 12 MiB and 30 at edge 64
        // to less than 2. The sum is thus 32 MiB, and it drops back to 16 when the inner loader is
        // destroyed.
        EXPECT_EQ(cache.maxBytes(), thumbnailCacheBudget(12, 256) + thumbnailCacheBudget(30, 64));
    }
    EXPECT_EQ(cache.maxBytes(), thumbnailCacheBudget(12, 256));
}

}  // namespace
