// End to end: batches of many pictures that are quit in the middle, killed
// outright, or left unsaved, in a project of two layouts that both place
// every picture, then the project opened again. Every box of both layouts
// must end on its own picture's file, no picture may be lost, and the alert
// must count the boxes it relinked.
//
// Each kill case takes one fixed moment; LUMORA_KILL_RUNS=n kills it at n
// random moments instead (LUMORA_KILL_SEED repeats a run, and
// LUMORA_KILL_PICTURES sets the pictures), for the long check by hand:
//     LUMORA_KILL_RUNS=3 LUMORA_KILL_PICTURES=300 build/tests/shell/shell_tests --gtest_filter='*BatchKills*'
#include "BatchProject.h"
#include "HostRun.h"
#include "ScratchProject.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <sys/stat.h>

namespace {

constexpr char kOlderPicture[] = "an older picture of that name";

// How long a quit in the middle of a batch may take. The promise is the
// uninstrumented program's; the sanitizers make each step several times
// slower, and a loaded machine slower still.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(LUMORA_TEST_SANITIZED)
constexpr int kQuitLimitMs = 15000;
#else
constexpr int kQuitLimitMs = 5150;
#endif

QStringList OpenBatchTools(const BatchProject& batch, const QString& segment, int layout = 0) {
    QStringList arguments = {"--project", batch.project, "--invoke", "Norvel Lumora…", "--wait", "600"};
    // The batch runs on another layout than the one in front when the
    // project opens again.
    if (layout > 0) arguments += {"--choose", QStringLiteral("documentsPopUp=%1").arg(layout + 1), "--wait", "600"};
    return arguments + QStringList{"--click", "toolsModeButton", "--wait", "600", "--click", segment, "--wait", "300"};
}

QStringList StartMoveTo(const QString& destination) {
    return {"--click",       "moveButton", "--wait", "200", "--click", "selectFolderButton",
            "--choose-file", destination,  "--wait", "600", "--click", "relinkAllButton"};
}

QStringList StartCopyReplacingIn(const QString& destination) {
    return {"--click", "copyButton",         "--wait",        "200",       "--click", "replaceExistingFilesButton",
            "--click", "selectFolderButton", "--choose-file", destination, "--wait",  "600",
            "--click", "relinkAllButton"};
}

// Starts a rename batch that replaces `text` in every name with `with`.
QStringList StartRenameReplacing(const QString& text, const QString& with) {
    return {"--click",    "replaceTextButton",
            "--set-text", "replaceTextField1=" + text,
            "--set-text", "replaceWithTextField1=" + with,
            "--wait",     "300",
            "--click",    "renameConsentButton",
            "--click",    "relinkAllButton"};
}

// Every a in a name becomes aa: the file "3aaa.png" takes the name of
// "3aaaaaa.png" once that one has moved on (chains, the boxes listed last
// first).
QStringList StartChainRename() {
    return StartRenameReplacing(QStringLiteral("a"), QStringLiteral("aa"));
}

// Picture i: a number and up to 30 a's, so that chains of hundreds of
// pictures keep short names.
QString ChainName(int i) {
    return QString::number((i - 1) / 30 + 1) + QString((i - 1) % 30 + 1, QLatin1Char('a')) + QStringLiteral(".png");
}

// Starts the host with `arguments` and kills it (SIGKILL) once `progress`
// reaches `moment`, and `after` ms later.
void KillAt(const QTemporaryDir& home, const QStringList& arguments, const std::function<int()>& progress, int moment,
            int after = 0) {
    QProcess host;
    host.setProcessEnvironment(HostEnvironment(home));
    host.start(QStringLiteral(XTHOST_EXE), arguments);
    EXPECT_TRUE(host.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (host.state() == QProcess::Running && clock.elapsed() < 60000) {
        if (progress() >= moment) break;
        host.waitForFinished(2);
    }
    if (after > 0) host.waitForFinished(after);
    host.kill();
    host.waitForFinished();
}

bool JournalLeft(const QTemporaryDir& home) {
    return !QDir(home.filePath("data/com.norvelsoftware.XTension.Lumora/Batch Journals"))
                .entryList(QDir::Files)
                .isEmpty();
}

// Opens the project and Lumora again: a journal left is restored and
// reported in one alert, which is answered; the restore saves the layout.
// The alert must count the boxes whose saved link it changed, and name none
// it could not relink. `relinked` receives that count.
HostRun Reopen(const QTemporaryDir& home, const BatchProject& batch, bool expectAlert, int* relinked = nullptr) {
    const QMap<QString, QString> before = batch.savedLinks();
    QStringList arguments = {"--project", batch.project, "--invoke", "Norvel Lumora…", "--wait", "3000"};
    if (expectAlert)
        arguments += {"--print-text", "qt_msgbox_label",  "--print-text", "qt_msgbox_informativelabel",
                      "--click",      "alertFirstButton", "--wait",       "300"};
    arguments += {"--click", "doneButton", "--wait", "200", "--quit"};
    const HostRun run = RunHost(home, arguments);
    const QMap<QString, QString> after = batch.savedLinks();
    int changed = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it) changed += before.value(it.key()) != it.value();
    if (relinked) *relinked = changed;
    if (changed > 0) {
        const QString counted = changed == 1 ? QStringLiteral("relinked 1 picture box to")
                                             : QStringLiteral("relinked %1 picture boxes to").arg(changed);
        EXPECT_TRUE(run.out.contains(counted)) << changed << " boxes changed: " << run.out.toStdString();
    }
    EXPECT_FALSE(run.out.contains("could not be relinked")) << run.out.toStdString();
    return run;
}

int FilesIn(const QString& folder) {
    return static_cast<int>(QDir(folder).entryList(QDir::Files).size());
}

int EnvironmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The moments (progress counts) a batch of `count` is killed at: `fixed`,
// or LUMORA_KILL_RUNS random ones.
QList<int> KillMoments(int count, const QList<int>& fixed) {
    const int runs = EnvironmentNumber("LUMORA_KILL_RUNS", 0);
    if (runs == 0) return fixed;
    const auto seed =
        static_cast<quint32>(EnvironmentNumber("LUMORA_KILL_SEED", int(QDateTime::currentSecsSinceEpoch())));
    std::printf("kill moments seeded %u\n", seed);
    QRandomGenerator random(seed);
    QList<int> moments;
    for (int i = 0; i < runs; ++i) moments << 1 + int(random.bounded(count - 1));
    return moments;
}

// Kills the batch `start` begins at each moment of its progress, opens the
// project again and checks every box of both layouts.
void KillAndReopen(int pictures, const std::function<QString(int)>& nameOf, const QList<int>& fixedMoments,
                   const std::function<QStringList(BatchProject&, const QString& destination)>& start,
                   const std::function<int(BatchProject&, const QString& destination)>& progress,
                   const std::function<void(BatchProject&, const QString& destination)>& prepare = {}) {
    const int count = EnvironmentNumber("LUMORA_KILL_PICTURES", pictures);
    for (const int moment : KillMoments(count, fixedMoments)) {
        SCOPED_TRACE(moment);
        QTemporaryDir home;
        QTemporaryDir destination;
        BatchProject batch(count, nameOf);
        if (prepare) prepare(batch, destination.path());
        KillAt(
            home, start(batch, destination.path()), [&] { return progress(batch, destination.path()); }, moment);
        // Killed mid-batch: the journal of the unsaved steps is there.
        ASSERT_TRUE(JournalLeft(home));
        int relinked = 0;
        const HostRun run = Reopen(home, batch, true, &relinked);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
        std::printf("killed at %d of %d: %d boxes relinked when the project opened again\n", moment, count, relinked);
        EXPECT_FALSE(JournalLeft(home)) << run.out.toStdString();
        batch.expectEveryBoxOnItsOwnFile({batch.links, destination.path()});
    }
}

}  // namespace

TEST(BatchInterruption, QuitDuringARenameBatchEndsPromptlyAndSavesWhatWasRenamed) {
    QTemporaryDir home;
    // Enough files that the batch is still running when the quit comes: a
    // rename step takes well under a millisecond.
    constexpr int kFiles = 2000;
    BatchProject batch(kFiles, [](int i) { return QStringLiteral("img-%1.png").arg(i, 4, 10, QLatin1Char('0')); });
    QStringList arguments = OpenBatchTools(batch, "toolsRenameSegment");
    arguments += StartRenameReplacing(QStringLiteral("img"), QStringLiteral("pic"));
    // Quit asks about the unsaved relinks: Don't Save, and the batch's own
    // end saves what it renamed.
    arguments += {"--wait", "150", "--unsaved-changes", "discard", "--invoke", "Quit"};
    QProcess host;
    host.setProcessEnvironment(HostEnvironment(home));
    host.start(QStringLiteral(XTHOST_EXE), arguments);
    ASSERT_TRUE(host.waitForStarted());
    // From the first renamed file on: the quit comes 150 ms later and must
    // end the program within 5 s (kQuitLimitMs), never hang.
    QElapsedTimer clock;
    clock.start();
    while (host.state() == QProcess::Running && !QDir(batch.links).entryList({"pic-*"}).size() &&
           clock.elapsed() < 60000)
        host.waitForFinished(2);
    clock.restart();
    const bool ended = host.waitForFinished(kQuitLimitMs);
    if (!ended) host.kill();
    host.waitForFinished();
    ASSERT_TRUE(ended) << "the host did not quit";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_LT(clock.elapsed(), kQuitLimitMs);
    // The rename saved the layout itself.
    // The quit came in the middle of the batch, which stopped at a file boundary.
    const auto renamed = QDir(batch.links).entryList({"pic-*"}).size();
    EXPECT_GT(renamed, 0);
    EXPECT_LT(renamed, kFiles);
    batch.expectEveryBoxOnItsOwnFile({batch.links});
    EXPECT_FALSE(JournalLeft(home));
}

namespace {

// One batch killed at one moment of its progress; the project of two layouts
// opened again.
struct KillCase {
    const char* name;
    int pictures;
    int moment;
    std::function<QString(int)> nameOf;
    std::function<QStringList(BatchProject&, const QString& destination)> start;
    std::function<int(BatchProject&, const QString& destination)> progress;
    std::function<void(BatchProject&, const QString& destination)> prepare = {};
};

class BatchKills : public ::testing::TestWithParam<KillCase> {};

TEST_P(BatchKills, EveryBoxOfEveryLayoutEndsOnItsOwnPicture) {
    const KillCase& c = GetParam();
    KillAndReopen(c.pictures, c.nameOf, {c.moment}, c.start, c.progress, c.prepare);
}

QString PhotoName(int i) {
    return QStringLiteral("photo %1.png").arg(i);
}

QString ImgName(int i) {
    return QStringLiteral("img-%1.png").arg(i, 4, 10, QLatin1Char('0'));
}

QStringList Move(BatchProject& batch, const QString& destination) {
    return OpenBatchTools(batch, "toolsLinkSegment") + StartMoveTo(destination) +
           QStringList{"--wait", "60000", "--quit"};
}

int Moved(BatchProject&, const QString& destination) {
    return FilesIn(destination);
}

// The destination holds older pictures of the same names, which no box links.
void PutOlderPicturesIn(BatchProject& batch, const QString& destination) {
    for (const QString& name : QDir(batch.links).entryList(QDir::Files)) {
        QFile older(QDir(destination).filePath(name));
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write(kOlderPicture);
    }
}

QStringList CopyReplacing(BatchProject& batch, const QString& destination) {
    return OpenBatchTools(batch, "toolsLinkSegment") + StartCopyReplacingIn(destination) +
           QStringList{"--wait", "60000", "--quit"};
}

int Replaced(BatchProject&, const QString& destination) {
    int copied = 0;
    for (const QFileInfo& file : QDir(destination).entryInfoList(QDir::Files))
        copied += file.size() != qint64(sizeof kOlderPicture) - 1;
    return copied;
}

// The chain runs on the second layout; the first is in front when the
// project opens again.
QStringList Chain(BatchProject& batch, const QString&) {
    return OpenBatchTools(batch, "toolsRenameSegment", 1) + StartChainRename() +
           QStringList{"--wait", "60000", "--quit"};
}

int ChainedSoFar(BatchProject& batch, const QString&) {
    int renamed = 0;
    // A chain's name of picture i holds picture i until the chain reaches it.
    for (int i = 1; i <= batch.sums.size(); ++i)
        renamed += Checksum(batch.links + QLatin1Char('/') + ChainName(i)) != batch.sums.value(i);
    return renamed;
}

QStringList Rename(BatchProject& batch, const QString&) {
    return OpenBatchTools(batch, "toolsRenameSegment") +
           StartRenameReplacing(QStringLiteral("img"), QStringLiteral("pic")) +
           QStringList{"--wait", "60000", "--quit"};
}

int Renamed(BatchProject& batch, const QString&) {
    return static_cast<int>(QDir(batch.links).entryList({"pic-*"}).size());
}

// Early and late in each batch (enough pictures that a kill lands mid-batch
// also under the sanitizers on two cores).
INSTANTIATE_TEST_SUITE_P(
    Batches, BatchKills,
    ::testing::Values(KillCase{"MoveEarly", 100, 5, PhotoName, Move, Moved},
                      KillCase{"MoveLate", 100, 95, PhotoName, Move, Moved},
                      KillCase{"CopyReplacingEarly", 80, 10, PhotoName, CopyReplacing, Replaced, PutOlderPicturesIn},
                      KillCase{"CopyReplacingLate", 80, 70, PhotoName, CopyReplacing, Replaced, PutOlderPicturesIn},
                      KillCase{"RenameChainEarly", 60, 3, ChainName, Chain, ChainedSoFar},
                      KillCase{"RenameChainLate", 60, 45, ChainName, Chain, ChainedSoFar},
                      KillCase{"RenameEarly", 100, 20, ImgName, Rename, Renamed},
                      KillCase{"RenameLate", 100, 90, ImgName, Rename, Renamed}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

// A move that ends without a save (Quit, Done and then Quit, the window's
// close box, a kill once it finished): the project opens again with every
// box of both layouts on its file, and the user is told.
struct UnsavedCase {
    const char* name;
    QStringList ending;
    bool killOnceDone = false;
};

class BatchUnsaved : public ::testing::TestWithParam<UnsavedCase> {};

TEST_P(BatchUnsaved, AMoveIsRepairedWhenTheProjectOpensAgain) {
    constexpr int kPictures = 40;
    const UnsavedCase& c = GetParam();
    QTemporaryDir home;
    QTemporaryDir destination;
    BatchProject batch(kPictures, PhotoName);
    const QStringList arguments =
        OpenBatchTools(batch, "toolsLinkSegment") + StartMoveTo(destination.path()) + c.ending;
    if (c.killOnceDone) {
        KillAt(
            home, arguments, [&] { return FilesIn(destination.path()); }, kPictures, 700);
    } else {
        const HostRun run = RunHost(home, arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    }
    ASSERT_TRUE(JournalLeft(home));
    const HostRun run = Reopen(home, batch, true);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QRegularExpression("relinked \\d+ picture box"))) << run.out.toStdString();
    EXPECT_FALSE(JournalLeft(home));
    batch.expectEveryBoxOnItsOwnFile({batch.links, destination.path()});
}

INSTANTIATE_TEST_SUITE_P(
    Endings, BatchUnsaved,
    ::testing::Values(
        UnsavedCase{"QuitWithoutSaving", {"--wait", "300", "--unsaved-changes", "discard", "--invoke", "Quit"}},
        UnsavedCase{"DoneThenQuit", {"--wait", "300", "--click", "doneButton", "--wait", "2000", "--quit"}},
        UnsavedCase{"CloseBox", {"--wait", "300", "--close", "--wait", "2000", "--quit"}},
        UnsavedCase{"KilledOnceDone", {"--wait", "60000", "--quit"}, true}),
    [](const ::testing::TestParamInfo<UnsavedCase>& info) { return std::string(info.param.name); });

}  // namespace

TEST(BatchInterruption, DoneDuringARenameBatchStopsItAtAFileAndSaves) {
    QTemporaryDir home;
    // Enough files that the batch is still running when the quit comes: a
    // rename step takes well under a millisecond.
    constexpr int kFiles = 2000;
    BatchProject batch(kFiles, [](int i) { return QStringLiteral("img-%1.png").arg(i, 4, 10, QLatin1Char('0')); });
    QStringList arguments = OpenBatchTools(batch, "toolsRenameSegment");
    arguments += StartRenameReplacing(QStringLiteral("img"), QStringLiteral("pic"));
    arguments += {"--wait", "100", "--click", "doneButton", "--wait", "3000", "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Done stopped the batch: far fewer than all were renamed in 3 s.
    const auto renamed = QDir(batch.links).entryList({"pic-*"}).size();
    EXPECT_GT(renamed, 0);
    EXPECT_LT(renamed, kFiles);
    batch.expectEveryBoxOnItsOwnFile({batch.links});
}

// A file an interrupted replacement set aside is put back when the window
// opens, and the user is told once.
TEST(BatchInterruption, ALeftoverOfAnInterruptedReplaceIsPutBackAndReported) {
    QTemporaryDir home;
    BatchProject batch(3, [](int i) { return QStringLiteral("photo %1.png").arg(i); });
    const QString hidden = batch.links + QStringLiteral("/.lumora-k3x9-photo 2.png.old");
    ASSERT_TRUE(QFile::rename(batch.links + QStringLiteral("/photo 2.png"), hidden));
    const HostRun run =
        RunHost(home, {"--project", batch.project, "--invoke", "Norvel Lumora…", "--wait", "1500", "--print-text",
                       "qt_msgbox_label", "--print-text", "qt_msgbox_informativelabel", "--click", "alertFirstButton",
                       "--wait", "200", "--click", "doneButton", "--wait", "200", "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_EQ(PrintedText(run, "qt_msgbox_label"), QStringLiteral("Lumora tidied up after an interrupted transfer."));
    EXPECT_TRUE(run.out.contains("Put back \"photo 2.png\"")) << run.out.toStdString();
    EXPECT_FALSE(QFile::exists(hidden));
    batch.expectEveryBoxOnItsOwnFile({batch.links});
}

// A settings file with one unreadable value, a FIFO or a link to a device
// in its place: the window opens at once, says so in one alert, and the
// file as it was is kept aside, never written over.
// A settings file with one unreadable group, a FIFO or a link to a device
// in its place: the window opens at once, says so in one alert, and the
// file as it was is kept aside, never written over.
TEST(BadSettings, AreSetAsideAndToldOnce) {
    const QByteArray damaged =
        R"({"format":"lumora-user-defaults","version":1,"values":{)"
        R"("OpenWithApps":{"type":"arraY","value":[]},"Preferences":{"type":"dictionary","value":{}}}})";
    struct Case {
        const char* label;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"one wrong tag",
         [&](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(damaged);
         }},
        {"FIFO", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"link to /dev/zero", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir home;
        ScratchProject scratch;
        QDir().mkpath(home.filePath("config"));
        const QString settings = home.filePath("config/com.norvelsoftware.XTension.Lumora18.Bundle.json");
        c.make(settings);
        const HostRun run = RunHost(home, {"--project", scratch.project, "--invoke", "Norvel Lumora…", "--wait", "800",
                                           "--print-text", "qt_msgbox_label", "--click", "alertFirstButton", "--wait",
                                           "200", "--click", "doneButton", "--wait", "200", "--quit"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
        // What could be read was kept: only the group was left out.
        EXPECT_EQ(PrintedText(run, "qt_msgbox_label"),
                  QLatin1String(c.label) == QLatin1String("one wrong tag")
                      ? QStringLiteral("Some of your Lumora settings could not be read and were left out.")
                      : QStringLiteral("Your Lumora settings could not be read and were reset to their defaults."));
        const QStringList aside =
            QDir(home.filePath("config")).entryList({"*.unreadable-*"}, QDir::Files | QDir::System | QDir::Hidden);
        ASSERT_EQ(aside.size(), 1);
        if (QLatin1String(c.label) == QLatin1String("one wrong tag")) {
            QFile kept(home.filePath("config/" + aside.first()));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), damaged);
        }
        // Done wrote fresh settings beside it.
        EXPECT_TRUE(QFileInfo(settings).isFile());
    }
}
