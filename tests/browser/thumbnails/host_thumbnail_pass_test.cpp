/*
 * Tests the pass that has the host render thumbnails for pictures lacking a usable preview, and
 * the functions that name the files and record the outcome. The pass takes picture IDs from
 * schedule, works through them in short slices on the event loop, pauses while the user is busy
 * and signals its end; the tests therefore pump events until a signal count is reached. The file
 * functions run directly on lists of records with a scripted exporter, and the last fixture
 * exports real boxes through the plug-in's host.
 */
#include "browser/export/HostThumbnailExport.h"
#include "browser/thumbnails/HostThumbnailPass.h"
#include "plugin/MainXT.h"

#include "PluginFixture.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

class HostThumbnailPassTest : public ::testing::Test {
protected:
    void SetUp() override { lumora_test::App(); }
    // Filled by the export callbacks in the order of the calls. It belongs to the fixture and so
    // outlives each pass, which is a local of its test.
    QList<long> exported;
};

TEST_F(HostThumbnailPassTest, ExportsInShortSlicesThatLetTheEventLoopRun) {
    HostThumbnailPass pass([this](long id) {
        exported << id;
        // Blocks the thread as a rendering by the host would, so the event loop gets no turn
        // during an export.
        QThread::msleep(20);
    });
    pass.setUserBusyTest([] { return false; });
    // A zero-delay ticker stands for the user's events: it must get turns
    // between the exports, never after more than one slice of them.
    int ticks = 0;
    // Holds the tick count at the moment of each export; equal neighbours were exported in one
    // slice. Comparing entry i with entry i - 2 proves that no three exports in a row went without
    // a tick.
    QList<int> tickAtExport;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    QObject::connect(&pass, &HostThumbnailPass::pictureExported, [&] { tickAtExport << ticks; });
    QSignalSpy finished(&pass, &HostThumbnailPass::passFinished);
    QSignalSpy busy(&pass, &HostThumbnailPass::busyChanged);
    ticker.start();

    pass.schedule({1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(exported, (QList<long>{1, 2, 3, 4, 5, 6, 7, 8}));
    // 20 ms each in slices of 50 ms: at most two exports between ticks.
    for (int i = 2; i < tickAtExport.size(); ++i) EXPECT_GT(tickAtExport[i], tickAtExport[i - 2]) << i;
    // On once at the start and off once at the end: the gaps between slices must not show as
    // changes of the busy state.
    ASSERT_EQ(busy.count(), 2);
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    EXPECT_FALSE(busy.at(1).at(0).toBool());
}

TEST_F(HostThumbnailPassTest, EachPictureIsTriedOncePerRebuild) {
    HostThumbnailPass pass([this](long id) { exported << id; });
    pass.setUserBusyTest([] { return false; });
    QSignalSpy finished(&pass, &HostThumbnailPass::passFinished);

    // The 2 given twice is exported once.
    pass.schedule({1, 2, 2});
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    // Drawn again while the host could not render them: not exported again.
    pass.schedule({1, 2, 3});
    // 1 and 2 were tried in the first pass, so only 3 is exported, yet the pass still reports its
    // end.
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 2; }));
    EXPECT_EQ(exported, (QList<long>{1, 2, 3}));

    pass.forgetPicture(2);  // relinked: worth another try
    // Only 2 was forgotten, so 1 is passed over and the list grows by a single 2.
    pass.schedule({1, 2});
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 3; }));
    // Forgets all earlier attempts, so 1 is exported a second time and the full record reads 1, 2,
    // 3, 2, 1.
    pass.startNewRebuild();
    pass.schedule({1});
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 4; }));
    EXPECT_EQ(exported, (QList<long>{1, 2, 3, 2, 1}));
}

TEST_F(HostThumbnailPassTest, HeldButtonOrAClickPausesUntilTheUserIsQuiet) {
    HostThumbnailPass pass([this](long id) { exported << id; });
    bool buttonDown = true;
    pass.setUserBusyTest([&] { return buttonDown; });
    pass.setResumeDelay(30);
    QSignalSpy finished(&pass, &HostThumbnailPass::passFinished);

    pass.schedule({1, 2});
    // Well beyond the resume delay of 30 ms, so the delay alone does not start the exports while
    // the button is held. The pass counts as running even though it is paused.
    QTest::qWait(100);
    EXPECT_TRUE(exported.isEmpty());
    EXPECT_TRUE(pass.isRunning());
    buttonDown = false;
    // Nothing is scheduled again: the pass notices by itself that the button is up and carries on
    // with its queue.
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(exported, (QList<long>{1, 2}));

    // A click on the watched window pauses a running pass after the picture in hand.
    QObject window;
    pass.watchUserInput(&window);
    QObject::connect(&pass, &HostThumbnailPass::pictureExported, [&](long id) {
        if (id != 3) return;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers at once, inside the signal of picture 3, so the pause is in force
        // before the pass can take picture 4.
        QCoreApplication::sendEvent(&window, &press);
    });
    pass.schedule({3, 4});
    ASSERT_TRUE(WaitFor([&] { return exported.size() == 3; }));
    // Has to be read within the resume delay, while 4 is still waiting in the queue.
    EXPECT_EQ(pass.queuedCount(), 1);
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 2; }));
    EXPECT_EQ(exported, (QList<long>{1, 2, 3, 4}));
}

TEST_F(HostThumbnailPassTest, ARebuildDuringThePassStopsItWithoutFinishing) {
    // The callback is built before the pass it must call exists, so it goes through a pointer that
    // is set before anything is scheduled.
    HostThumbnailPass* passPointer = nullptr;
    HostThumbnailPass pass([&](long id) {
        exported << id;
        // Called from inside the pass's own export callback: the pass must bear losing its queue
        // while it is at work on a picture.
        if (id == 2) passPointer->startNewRebuild();
    });
    passPointer = &pass;
    pass.setUserBusyTest([] { return false; });
    QSignalSpy finished(&pass, &HostThumbnailPass::passFinished);
    QSignalSpy busy(&pass, &HostThumbnailPass::busyChanged);
    pass.schedule({1, 2, 3});
    ASSERT_TRUE(WaitFor([&] { return busy.count() == 2; }));
    // Leaves time for a wrongly kept picture 3 to be exported, or for a late end signal, before
    // both are ruled out.
    QTest::qWait(20);
    EXPECT_EQ(exported, (QList<long>{1, 2}));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(pass.isRunning());
}

// ---- Files and records ---------------------------------------------------------

PicInfo picture(long id, long box, long status, long thumbnailType = ThumbnailStateHostRenderWanted) {
    PicInfo record;
    record.pictureID = id;
    record.theboxid = box;
    record.pictureStatus = status;
    record.thumbnailType = thumbnailType;
    return record;
}

// A paint asks for a picture before the pass reaches it, and the request
// arrives after the pass recorded its outcome: the outcome stays, or the
// picture, tried once, would never show its rendering.
TEST(HostThumbnailFiles, ALateMarkKeepsTheRecordedOutcome) {
    const struct {
        long before, after;
    } cases[] = {
        {ThumbnailStateNormalPreview, ThumbnailStateHostRenderWanted},
        {ThumbnailStateHostRenderWanted, ThumbnailStateHostRenderWanted},
        {ThumbnailStateHostRenderReady, ThumbnailStateHostRenderReady},
        {ThumbnailStateHostRenderFailed, ThumbnailStateHostRenderFailed},
    };
    for (const auto& c : cases) {
        DisplayPictureList display = {picture(7, 70, PictureStatusMissing, c.before),
                                      picture(8, 80, PictureStatusMissing, ThumbnailStateNormalPreview)};
        // Only the listed picture may change; picture 8, which is not in the list, must keep its
        // normal preview state.
        markWantingHostThumbnails(display, 2, {7});
        EXPECT_EQ(display[0].thumbnailType, c.after) << "before " << c.before;
        EXPECT_EQ(display[1].thumbnailType, ThumbnailStateNormalPreview);
    }
}

TEST(HostThumbnailFiles, EveryBoxOfThePictureIsRenderedAndRecordedInAllLists) {
    // The number in the name is the record's index plus one, so index 4 gives 5. The prefix
    // depends on the status: "nodisk" where there is no file on disk, "thumbnail" otherwise.
    EXPECT_EQ(hostThumbnailFileName(4, PictureStatusNoDiskFile), "nodisk_5.png");
    EXPECT_EQ(hostThumbnailFileName(4, PictureStatusMissing), "thumbnail_5.png");

    QTemporaryDir dir;
    // Picture 7 has two boxes, at indexes 0 and 2 with different statuses, so its files become
    // thumbnail_1.png and nodisk_3.png. Picture 8 does not ask for a rendering.
    std::vector<PicInfo> full = {picture(7, 70, PictureStatusMissing), picture(8, 80, PictureStatusOK, 0),
                                 picture(7, 71, PictureStatusNoDiskFile), picture(9, 90, PictureStatusEmbedded)};
    DisplayPictureList display = {full[1], full[0], full[3]};
    std::vector<PicInfo> tools = {full[0], full[0]};
    const HostThumbnailLists lists{full, 4, display, 3, tools, 2};
    // The IDs come in display order, which is 8, 7, 9 here, with 8 left out because it wants no
    // rendering.
    EXPECT_EQ(picturesWantingHostThumbnails(display, 3), (QList<long>{7, 9}));
    EXPECT_EQ(picturesWantingHostThumbnails(display, 99), (QList<long>{7, 9}));  // count past the list

    QStringList asked;
    const BoxExporter exporter = [&](long box, const QString& path) -> Result<void> {
        asked << QStringLiteral("%1 %2").arg(box).arg(QFileInfo(path).fileName());
        // The box of picture 9 fails, to show that a failure is recorded on that picture alone and
        // that its box is asked for just once.
        if (box == 90) return Failure{-1, QStringLiteral("the host could not render it")};
        QFile file(path);
        return file.open(QIODevice::WriteOnly) ? Success() : Result<void>(Failure{-2, path});
    };
    exportHostThumbnailsForPicture(7, lists, dir.path(), exporter);
    exportHostThumbnailsForPicture(9, lists, dir.path(), exporter);
    EXPECT_EQ(asked, (QStringList{"70 thumbnail_1.png", "71 nodisk_3.png", "90 thumbnail_4.png"}));
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("nodisk_3.png")));

    EXPECT_EQ(full[0].thumbnailType, ThumbnailStateHostRenderReady);
    EXPECT_EQ(full[0].thumbnailFileNameString, "thumbnail_1.png");
    EXPECT_EQ(full[2].thumbnailFileNameString, "nodisk_3.png");
    EXPECT_EQ(full[3].thumbnailType, ThumbnailStateHostRenderFailed);
    EXPECT_EQ(full[1].thumbnailType, 0);
    // The display and tools entries take the last record of their picture.
    EXPECT_EQ(display[1].thumbnailFileNameString, "nodisk_3.png");
    // The failure of box 90 in the full list is carried over to the picture's entry in the display
    // list.
    EXPECT_EQ(display[2].thumbnailType, ThumbnailStateHostRenderFailed);
    EXPECT_EQ(tools[1].thumbnailType, ThumbnailStateHostRenderReady);

    // Without a thumbnail folder the host is not asked and the picture fails.
    asked.clear();
    exportHostThumbnailsForPicture(8, lists, QString(), exporter);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(full[1].thumbnailType, ThumbnailStateHostRenderFailed);
}

// The host's own export through the plug-in's handles.
class HostBoxExport : public lumora_test::PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        ASSERT_EQ(host().activate(&LumoraActivate), 0);
        // Box 20 is a picture box whose file does not exist, which is the case host rendering is
        // for; box 21 holds text and must be refused.
        const QString json = QStringLiteral(R"({"format":"xthost-project","version":1,"name":"P","layouts":[{"name":"L",
          "spreads":[{"pages":1,"boxes":[
            {"id":20,"kind":"picture","page":1,"bounds":[0,0,50,50],"picture":{"path":"/nowhere/gone.jpg","bounds":[0,0,8,8]}},
            {"id":21,"kind":"text","page":1,"bounds":[0,0,50,50]}]}]}]})");
        QString error;
        ASSERT_TRUE(host().openProjectFromJson(json.toUtf8(), QString(), &error)) << error.toStdString();
    }
    QTemporaryDir dir;
};

TEST_F(HostBoxExport, WritesThePngOrSaysWhyNot) {
    const QString png = QDir(dir.path()).filePath("thumbnail_1.png");
    const Result<void> done = exportBoxThumbnail(HostFunctions(), 20, png);
    ASSERT_TRUE(done.ok()) << done.message().toStdString();
    // Reading the file back proves that a decodable image was written, not merely that a file was
    // created.
    EXPECT_FALSE(QImage(png).isNull());

    EXPECT_FALSE(exportBoxThumbnail(HostFunctions(), 21, QDir(dir.path()).filePath("text.png")).ok());
    EXPECT_FALSE(exportBoxThumbnail(HostFunctions(), 20, QDir(dir.path()).filePath("no/such/folder/x.png")).ok());
    // The box is the one that exported well above, so this failure comes from the filter lookup
    // alone. No file may be left behind.
    host().injectFailure("filters.findExportFilter", 1);
    EXPECT_FALSE(exportBoxThumbnail(HostFunctions(), 20, QDir(dir.path()).filePath("thumbnail_2.png")).ok());
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("thumbnail_2.png")));
}

}  // namespace
