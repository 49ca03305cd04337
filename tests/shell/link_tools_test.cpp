// End to end: the copy, rename and swap tools of the tools tab on a scratch
// copy of the sample project, driven through the staged host; the project
// is saved and read back, and the files are checked on disk. A copy or a
// swap relinks the boxes the tools list; the other layouts keep their links.
#include "HostRun.h"
#include "ScratchProject.h"
#include "ToolsSteps.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkTools, CopyAndRelinkAllPutsEveryPictureIntoTheNewFolder) {
    QTemporaryDir home;
    ScratchProject scratch;
    QTemporaryDir destination;
    const auto sourcesBefore = FolderChecksums(scratch.links);
    const QList<LinkedBox> boxesBefore = LinkedBoxes(scratch.project);
    QStringList arguments = OpenToolsTab(scratch, "toolsLinkSegment");
    arguments +=
        QStringList{"--click",       "copyButton",       "--wait", "200",  "--click",      "selectFolderButton",
                    "--choose-file", destination.path(), "--wait", "400",  "--print-text", "relinkAllReadyCount",
                    "--click",       "relinkAllButton",  "--wait", "3000", "--print-text", "relinkingStatusTextField"};
    arguments += SaveAndQuit();
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PrintedText(run, "relinkAllReadyCount"), QStringLiteral("9 pictures to copy")) << run.out.toStdString();
    EXPECT_EQ(PrintedText(run, "relinkingStatusTextField"), QStringLiteral("Relinking completed"));

    // A copy never touches its sources.
    EXPECT_EQ(FolderChecksums(scratch.links), sourcesBefore);
    // Each listed picture with a file on disk links its whole copy; missing and
    // embedded pictures, and the boxes the tools do not list, as they were.
    const QList<LinkedBox> boxes = LinkedBoxes(scratch.project);
    ASSERT_EQ(boxes.size(), boxesBefore.size());
    QMap<QString, QByteArray> copiesWanted;
    for (int i = 0; i < boxes.size(); ++i) {
        const QString name = QFileInfo(boxesBefore[i].path).fileName();
        const bool copied = ReachedByTheTools(boxesBefore[i]) && boxesBefore[i].source == QStringLiteral("disk") &&
                            sourcesBefore.contains(name);
        if (copied) copiesWanted.insert(name, sourcesBefore.value(name));
        EXPECT_EQ(boxes[i].path, copied ? destination.filePath(name) : boxesBefore[i].path) << i;
    }
    EXPECT_EQ(copiesWanted.size(), 9);
    EXPECT_EQ(FolderChecksums(destination.path()), copiesWanted);
}

TEST(LinkTools, RenameOnePictureThroughThePanel) {
    QTemporaryDir home;
    ScratchProject scratch;
    const auto before = FolderChecksums(scratch.links);
    const QList<LinkedBox> boxesBefore = LinkedBoxes(scratch.project);
    QStringList arguments = OpenToolsTab(scratch, "toolsRenameSegment");
    arguments += QStringList{"--click",      "replaceTextButton",
                             "--set-text",   "replaceTextField1=Harbour",
                             "--set-text",   "replaceWithTextField1=Haven",
                             "--wait",       "200",
                             "--print-text", "relinkAllReadyCount",
                             "--click",      "renameConsentButton",
                             "--click",      "relinkAllButton",
                             "--wait",       "2000",
                             "--print-text", "relinkingStatusTextField",
                             "--click",      "doneButton",
                             "--wait",       "200",
                             "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PrintedText(run, "relinkAllReadyCount"), QStringLiteral("1 picture to rename")) << run.out.toStdString();

    EXPECT_EQ(PrintedText(run, "relinkingStatusTextField"), QStringLiteral("Relinking completed"));

    auto expected = before;
    expected.insert(QStringLiteral("Haven.jpg"), expected.take(QStringLiteral("Harbour.jpg")));
    EXPECT_EQ(FolderChecksums(scratch.links), expected);
    // The rename saved the project itself: its boxes of the file, the
    // shadow copy with its box, and the other layout's box follow the new
    // name, which no box may lose.
    const QList<LinkedBox> boxes = LinkedBoxes(scratch.project);
    ASSERT_EQ(boxes.size(), boxesBefore.size());
    for (int i = 0; i < boxes.size(); ++i) {
        QString wanted = boxesBefore[i].path;
        wanted.replace(QStringLiteral("/Harbour.jpg"), QStringLiteral("/Haven.jpg"));
        EXPECT_EQ(boxes[i].path, wanted) << i;
    }
}

TEST(LinkTools, RenameWithoutConsentChangesNothing) {
    QTemporaryDir home;
    ScratchProject scratch;
    const auto before = FolderChecksums(scratch.links);
    const QByteArray projectBefore = Checksum(scratch.project);
    QStringList arguments = OpenToolsTab(scratch, "toolsRenameSegment");
    arguments += QStringList{"--click",      "replaceTextButton",
                             "--set-text",   "replaceTextField1=Harbour",
                             "--set-text",   "replaceWithTextField1=Haven",
                             "--wait",       "200",
                             "--click",      "relinkAllButton",
                             "--wait",       "500",
                             "--print-text", "relinkAllButton",
                             "--click",      "doneButton",
                             "--wait",       "200",
                             "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // No batch ran: the button still offers to start one.
    EXPECT_EQ(PrintedText(run, "relinkAllButton"), QStringLiteral("Rename & Relink All")) << run.out.toStdString();
    EXPECT_EQ(FolderChecksums(scratch.links), before);
    EXPECT_EQ(Checksum(scratch.project), projectBefore);
}

TEST(LinkTools, SwapAgainstAFolderOfAlternates) {
    QTemporaryDir home;
    ScratchProject scratch;
    QTemporaryDir alternates;
    // Alternates of two pictures, same names, other content.
    for (const char* name : {"Harbour.jpg", "Logo.png"}) {
        QFile file(alternates.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("alternate of ") + name);
    }
    const auto before = FolderChecksums(scratch.links);
    const QList<LinkedBox> boxesBefore = LinkedBoxes(scratch.project);
    QStringList arguments = OpenToolsTab(scratch, "toolsSwapSegment");
    arguments += QStringList{"--click",       "customFolderButton",      "--click",      "chooseCustomFolderButton",
                             "--choose-file", alternates.path(),         "--wait",       "300",
                             "--click",       "scanSwapFolderButton",    "--wait",       "1500",
                             "--print-text",  "scanStatusText",          "--print-text", "relinkAllReadyCount",
                             "--click",       "relinkAllButton",         "--wait",       "2000",
                             "--print-text",  "relinkingStatusTextField"};
    arguments += SaveAndQuit();
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PrintedText(run, "scanStatusText"), QStringLiteral("\U00100185 Completed")) << run.out.toStdString();
    EXPECT_EQ(PrintedText(run, "relinkAllReadyCount"), QStringLiteral("2 pictures to swap"));
    EXPECT_EQ(PrintedText(run, "relinkingStatusTextField"), QStringLiteral("Relinking completed"));
    // A swap relinks; it changes no file.
    EXPECT_EQ(FolderChecksums(scratch.links), before);
    const QList<LinkedBox> boxes = LinkedBoxes(scratch.project);
    ASSERT_EQ(boxes.size(), boxesBefore.size());
    for (int i = 0; i < boxes.size(); ++i) {
        const QString name = QFileInfo(boxesBefore[i].path).fileName();
        const bool swapped = ReachedByTheTools(boxesBefore[i]) &&
                             (name == QStringLiteral("Harbour.jpg") || name == QStringLiteral("Logo.png"));
        EXPECT_EQ(boxes[i].path, swapped ? alternates.filePath(name) : boxesBefore[i].path) << i;
    }
}

}  // namespace
