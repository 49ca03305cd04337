// End to end: batches of many pictures that are quit in the middle or killed
// outright, then the project opened again. Every box must end on its own
// picture's file and no picture may be lost.
#include "HostRun.h"
#include "ScratchProject.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

// A project of one page whose boxes each link their own small picture file.
struct BatchProject {
    QTemporaryDir dir;
    QString project;
    QString links;
    QMap<long, QByteArray> sums;  // box id → its picture's checksum

    BatchProject(int count, const std::function<QString(int)>& nameOf) {
        links = dir.filePath(QStringLiteral("Links"));
        QDir().mkpath(links);
        QJsonArray boxes;
        for (int i = 1; i <= count; ++i) {
            const QString path = links + QLatin1Char('/') + nameOf(i);
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(QColor::fromRgb(i % 256, (i / 256) * 40, 90));
            EXPECT_TRUE(image.save(path, "PNG"));
            const long id = 1000 + i;
            sums.insert(id, Checksum(path));
            // Last first: rows that free a name come before the rows taking it.
            boxes.prepend(QJsonObject{{"id", static_cast<double>(id)},
                                      {"kind", "picture"},
                                      {"page", 1},
                                      {"bounds", QJsonArray{0, 0, 20, 20}},
                                      {"picture", QJsonObject{{"path", path}, {"bounds", QJsonArray{0, 0, 8, 8}}}}});
        }
        const QJsonObject layout{{"name", "Pictures"},
                                 {"spreads", QJsonArray{QJsonObject{{"pages", 1}, {"boxes", boxes}}}}};
        project = dir.filePath(QStringLiteral("Batch.json"));
        QFile file(project);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"format", "xthost-project"},
                                             {"version", 1},
                                             {"name", "Batch"},
                                             {"layouts", QJsonArray{layout}}})
                       .toJson());
    }

    // Every box as saved links a file holding its own picture, and every
    // picture is still somewhere in `folders`.
    void expectEveryBoxOnItsOwnFile(const QStringList& folders) const {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonArray boxes =
            QJsonDocument::fromJson(file.readAll()).object()["layouts"][0]["spreads"][0]["boxes"].toArray();
        ASSERT_EQ(boxes.size(), sums.size());
        int wrong = 0;
        for (const QJsonValue& box : boxes) {
            const long id = static_cast<long>(box["id"].toDouble());
            const QString path = box["picture"]["path"].toString();
            if (Checksum(path) != sums.value(id) && ++wrong <= 5)
                ADD_FAILURE() << "box " << id << " links " << path.toStdString()
                              << (QFileInfo::exists(path) ? " (another picture)" : " (missing)");
        }
        EXPECT_EQ(wrong, 0);
        QSet<QByteArray> present;
        for (const QString& folder : folders)
            for (const QByteArray& sum : FolderChecksums(folder)) present.insert(sum);
        for (const QByteArray& sum : sums) EXPECT_TRUE(present.contains(sum)) << "a picture was lost";
    }
};

QStringList OpenBatchTools(const BatchProject& batch, const QString& segment) {
    return {"--project",       batch.project, "--invoke", "Norvel Lumora…", "--wait", "600",    "--click",
            "toolsModeButton", "--wait",      "600",      "--click",        segment,  "--wait", "300"};
}

QStringList StartMoveTo(const QString& destination) {
    return {"--click",       "moveButton", "--wait", "200", "--click", "selectFolderButton",
            "--choose-file", destination,  "--wait", "600", "--click", "relinkAllButton"};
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

// Every a in a name becomes aa: the file of box k takes the name of box
// 2k's file once that one has moved on (chains, the boxes listed last first).
QStringList StartChainRename() {
    return StartRenameReplacing(QStringLiteral("a"), QStringLiteral("aa"));
}

QString ChainName(int i) {
    return QString(i, QLatin1Char('a')) + QStringLiteral(".png");
}

// Starts the host with `arguments` and kills it (SIGKILL) once `progress`
// reaches `moment`.
void KillAt(const QTemporaryDir& home, const QStringList& arguments, const std::function<int()>& progress, int moment) {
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
HostRun Reopen(const QTemporaryDir& home, const BatchProject& batch, bool expectAlert) {
    QStringList arguments = {"--project", batch.project, "--invoke", "Norvel Lumora…", "--wait", "3000"};
    if (expectAlert)
        arguments += {"--print-text", "qt_msgbox_label",  "--print-text", "qt_msgbox_informativelabel",
                      "--click",      "alertFirstButton", "--wait",       "300"};
    arguments += {"--click", "doneButton", "--wait", "200", "--quit"};
    return RunHost(home, arguments);
}

int FilesIn(const QString& folder) {
    return static_cast<int>(QDir(folder).entryList(QDir::Files).size());
}

// How many files of the folder no longer hold the picture their name had.
int RenamedSoFar(const BatchProject& batch, const QMap<QString, QByteArray>& before) {
    int changed = 0;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (Checksum(batch.links + QLatin1Char('/') + it.key()) != it.value()) ++changed;
    return changed;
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
    // end the program within 5 s, never hang.
    QElapsedTimer clock;
    clock.start();
    while (host.state() == QProcess::Running && !QDir(batch.links).entryList({"pic-*"}).size() &&
           clock.elapsed() < 60000)
        host.waitForFinished(2);
    clock.restart();
    const bool ended = host.waitForFinished(5150);
    if (!ended) host.kill();
    host.waitForFinished();
    ASSERT_TRUE(ended) << "the host did not quit";
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_LT(clock.elapsed(), 5150);
    // The rename saved the layout itself.
    // The quit came in the middle of the batch, which stopped at a file boundary.
    const auto renamed = QDir(batch.links).entryList({"pic-*"}).size();
    EXPECT_GT(renamed, 0);
    EXPECT_LT(renamed, kFiles);
    batch.expectEveryBoxOnItsOwnFile({batch.links});
    EXPECT_FALSE(JournalLeft(home));
}

TEST(BatchInterruption, AKilledMoveBatchIsRestoredWhenTheProjectOpensAgain) {
    // Early, half-way and late in a batch of 150 (enough that a kill lands
    // mid-batch also under the sanitizers on two cores).
    for (const int moment : {5, 75, 140}) {
        SCOPED_TRACE(moment);
        QTemporaryDir home;
        QTemporaryDir destination;
        BatchProject batch(150, [](int i) { return QStringLiteral("photo %1.png").arg(i); });
        QStringList arguments = OpenBatchTools(batch, "toolsLinkSegment") + StartMoveTo(destination.path());
        arguments += {"--wait", "60000", "--quit"};
        KillAt(
            home, arguments, [&] { return FilesIn(destination.path()); }, moment);
        const bool journal = JournalLeft(home);
        const HostRun run = Reopen(home, batch, journal);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
        if (journal) {
            EXPECT_TRUE(run.out.contains("A batch of the tools was interrupted.")) << run.out.toStdString();
            EXPECT_FALSE(JournalLeft(home));
        }
        batch.expectEveryBoxOnItsOwnFile({batch.links, destination.path()});
    }
}

TEST(BatchInterruption, AKilledRenameChainIsRestoredWhenTheProjectOpensAgain) {
    for (const int moment : {3, 30, 70}) {
        SCOPED_TRACE(moment);
        QTemporaryDir home;
        BatchProject batch(100, ChainName);
        const QMap<QString, QByteArray> before = FolderChecksums(batch.links);
        QStringList arguments = OpenBatchTools(batch, "toolsRenameSegment") + StartChainRename();
        arguments += {"--wait", "60000", "--quit"};
        KillAt(
            home, arguments, [&] { return RenamedSoFar(batch, before); }, moment);
        const bool journal = JournalLeft(home);
        const HostRun run = Reopen(home, batch, journal);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
        if (journal) {
            EXPECT_TRUE(run.out.contains("A batch of the tools was interrupted.")) << run.out.toStdString();
            EXPECT_FALSE(JournalLeft(home));
        }
        batch.expectEveryBoxOnItsOwnFile({batch.links});
    }
}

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
        EXPECT_EQ(PrintedText(run, "qt_msgbox_label"),
                  QStringLiteral("Your Lumora settings could not be read and were reset to their defaults."));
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
