// End to end: every box of the project follows a file the tools move or
// rename, whichever row stands for the file and whichever layout holds the
// box; a preset that holds another mode of a tool switches to it; a swap
// scan can be cancelled while it runs. Each run works on a scratch copy of
// the sample project, saves it and reads the saved project back.
#include "HostRun.h"
#include "ScratchProject.h"
#include "ToolsSteps.h"

#include <gtest/gtest.h>

namespace {

// Every line the host printed for that widget, without its name.
QStringList PrintedTexts(const HostRun& run, const QString& name) {
    QStringList texts;
    for (const QString& line : run.out.split(u'\n'))
        if (line.startsWith(name + QStringLiteral(": "))) texts << line.mid(name.size() + 2);
    return texts;
}

bool IsFile(const QString& path) {
    return QFileInfo(path).isFile();
}

// No box of the saved project points at nothing where it pointed at a file
// before; each box whose file moved links it in its new place.
void ExpectEveryBoxFollowed(const QList<LinkedBox>& before, const QList<LinkedBox>& after,
                            const std::function<QString(const QString&)>& newPlace) {
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(
            QStringLiteral("box %1 of layout %2: %3").arg(i).arg(before[i].layout).arg(before[i].path).toStdString());
        if (before[i].source == QStringLiteral("disk") && IsFile(before[i].path)) {
            EXPECT_TRUE(IsFile(after[i].path)) << after[i].path.toStdString();
        }
        EXPECT_EQ(after[i].path, newPlace(before[i].path));
    }
}

TEST(BoxFollowsFile, PageFilteredMoveTakesTheFilesBoxesOnOtherPagesAndLayouts) {
    QTemporaryDir home;
    ScratchProject scratch;
    QTemporaryDir destination;
    const QList<LinkedBox> before = LinkedBoxes(scratch.project);
    QStringList arguments = OpenToolsTab(scratch, "toolsLinkSegment");
    // Page 4 only: the portrait is listed through its pasteboard box there,
    // though its first box is on page 1; the logo's first box is on the
    // master page, and the Web layout links it too.
    arguments += QStringList{
        "--click", "moveButton", "--click",      "selectFolderButton",       "--choose-file", destination.path(),
        "--wait",  "300",        "--click",      "toolsPagesSettingsButton", "--choose",      "toolsFromPagePopUp=3",
        "--wait",  "300",        "--print-text", "relinkAllReadyCount",      "--click",       "relinkAllButton",
        "--wait",  "3000",       "--print-text", "relinkingStatusTextField"};
    arguments += SaveAndQuit();
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PrintedText(run, "relinkingStatusTextField"), QStringLiteral("Relinking completed"))
        << run.out.toStdString();

    const QStringList moved = QDir(destination.path()).entryList(QDir::Files);
    EXPECT_TRUE(moved.contains(QStringLiteral("Portrait RGB.tif"))) << moved.join(u',').toStdString();
    EXPECT_TRUE(moved.contains(QStringLiteral("Logo.png"))) << moved.join(u',').toStdString();
    ExpectEveryBoxFollowed(before, LinkedBoxes(scratch.project), [&](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        return moved.contains(name) && QFileInfo(path).absolutePath() == scratch.links ? destination.filePath(name)
                                                                                       : path;
    });
}

TEST(BoxFollowsFile, MoveAllTakesTheOtherLayoutsAlong) {
    QTemporaryDir home;
    ScratchProject scratch;
    QTemporaryDir destination;
    const QList<LinkedBox> before = LinkedBoxes(scratch.project);
    QStringList arguments = OpenToolsTab(scratch, "toolsLinkSegment");
    arguments += QStringList{"--click",       "moveButton",
                             "--click",       "selectFolderButton",
                             "--choose-file", destination.path(),
                             "--wait",        "300",
                             "--click",       "relinkAllButton",
                             "--wait",        "3000",
                             "--print-text",  "relinkingStatusTextField"};
    arguments += SaveAndQuit();
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PrintedText(run, "relinkingStatusTextField"), QStringLiteral("Relinking completed"))
        << run.out.toStdString();
    const QStringList moved = QDir(destination.path()).entryList(QDir::Files);
    EXPECT_EQ(moved.size(), 9) << moved.join(u',').toStdString();
    ExpectEveryBoxFollowed(before, LinkedBoxes(scratch.project), [&](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        return moved.contains(name) ? destination.filePath(name) : path;
    });
    // The Web layout's three boxes among them.
    int webBoxesMoved = 0;
    for (const LinkedBox& box : LinkedBoxes(scratch.project))
        webBoxesMoved += box.layout == 1 && box.path.startsWith(destination.path());
    EXPECT_EQ(webBoxesMoved, 3);
}

TEST(BoxFollowsFile, APresetHoldingMoveSwitchesCopyToMove) {
    QTemporaryDir home;
    ScratchProject scratch;
    QTemporaryDir destination;
    const auto sourcesBefore = FolderChecksums(scratch.links);
    QStringList arguments = OpenToolsTab(scratch, "toolsLinkSegment");
    // A preset saved with Move and the folder, then Copy chosen by hand.
    arguments += QStringList{"--click", "moveButton", "--click", "selectFolderButton", "--choose-file",
                             destination.path(), "--wait", "300", "--click", "presetsSettingsButton", "--wait", "200",
                             "--click", "addPresetButton", "--click", "presetsPopoverCloseButton", "--click",
                             "copyButton", "--wait", "300", "--print-text", "relinkAllButton",
                             // Applying the preset is choosing Move.
                             "--click", "presetsSettingsButton", "--wait", "200", "--select", "presetsTableView:0",
                             "--select", "presetsTableView:1", "--click", "presetsPopoverCloseButton", "--wait", "500",
                             "--print-text", "relinkAllButton", "--print-text", "relinkAllReadyCount", "--click",
                             "relinkAllButton", "--wait", "3000", "--print-text", "relinkingStatusTextField"};
    arguments += SaveAndQuit();
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PrintedTexts(run, "relinkAllButton"), (QStringList{"Copy & Relink All", "Move & Relink All"}))
        << run.out.toStdString();
    EXPECT_EQ(PrintedText(run, "relinkAllReadyCount"), QStringLiteral("9 pictures to move"));
    EXPECT_EQ(PrintedText(run, "relinkingStatusTextField"), QStringLiteral("Relinking completed"));
    // Moved, not copied: the files left the links folder whole.
    const auto moved = FolderChecksums(destination.path());
    EXPECT_EQ(moved.size(), 9);
    for (auto it = moved.begin(); it != moved.end(); ++it) {
        EXPECT_EQ(it.value(), sourcesBefore.value(it.key())) << it.key().toStdString();
        EXPECT_FALSE(IsFile(scratch.links + u'/' + it.key())) << it.key().toStdString();
    }
}

TEST(BoxFollowsFile, ApplyingASearchPresetRedrawsThePanel) {
    QTemporaryDir home;
    ScratchProject scratch;
    QStringList arguments = OpenToolsTab(scratch, "toolsSearchSegment");
    arguments += QStringList{"--print-state", "onlyImageFilesButton",
                             "--click",       "presetsSettingsButton",
                             "--wait",        "200",
                             "--click",       "addPresetButton",
                             "--click",       "presetsPopoverCloseButton",
                             "--click",       "onlyImageFilesButton",
                             "--print-state", "onlyImageFilesButton",
                             "--click",       "presetsSettingsButton",
                             "--wait",        "200",
                             "--select",      "presetsTableView:0",
                             "--select",      "presetsTableView:1",
                             "--click",       "presetsPopoverCloseButton",
                             "--wait",        "300",
                             "--print-state", "onlyImageFilesButton",
                             "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList states = PrintedTexts(run, "onlyImageFilesButton");
    ASSERT_EQ(states.size(), 3) << run.out.toStdString();
    EXPECT_NE(states[1], states[0]);
    EXPECT_EQ(states[2], states[0]);
}

TEST(BoxFollowsFile, ASwapScanIsCancelledWhileItRuns) {
    QTemporaryDir home;
    ScratchProject scratch;
    // A tree large enough that the scan is still walking when Cancel comes.
    QTemporaryDir tree;
    for (int folder = 0; folder < 300; ++folder) {
        const QString path = tree.filePath(QStringLiteral("d%1").arg(folder));
        ASSERT_TRUE(QDir().mkpath(path));
        for (int file = 0; file < 200; ++file)
            QFile(path + QStringLiteral("/f%1.dat").arg(file)).open(QIODevice::WriteOnly);
    }
    QStringList arguments = OpenToolsTab(scratch, "toolsSwapSegment");
    arguments += QStringList{"--click",       "customFolderButton",
                             "--click",       "chooseCustomFolderButton",
                             "--choose-file", tree.path(),
                             "--wait",        "300",
                             "--click",       "scanSwapFolderButton",
                             "--print-state", "scanSwapFolderButton",
                             "--print-text",  "scanSwapFolderButton",
                             "--print-text",  "scanStatusText",
                             "--click",       "scanSwapFolderButton",
                             "--wait",        "1500",
                             "--print-text",  "scanStatusText",
                             "--print-text",  "scanSwapFolderButton",
                             "--print-state", "toolsLinkSegment",
                             "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // While it runs: Cancel, live; then canceled and back to Scan Folder.
    EXPECT_EQ(PrintedTexts(run, "scanSwapFolderButton"), (QStringList{"shown, enabled", "Cancel", "Scan Folder"}))
        << run.out.toStdString();
    EXPECT_EQ(PrintedTexts(run, "scanStatusText"), (QStringList{"Scanning\u2026", "\U00100184 Canceled"}))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("toolsLinkSegment: shown, enabled"))) << run.out.toStdString();
}

}  // namespace
