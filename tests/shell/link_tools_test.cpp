// End to end: the copy, rename and swap tools of the tools tab on a scratch
// copy of the sample project, driven through the staged host; the project
// is saved and read back, and the files are checked on disk.
//
// Until the host's relink operation replaces its stub, every relink fails:
// the cases then check that nothing was lost or left half done and skip
// what needs a working relink.
#include "HostRun.h"
#include "ScratchProject.h"

#include <gtest/gtest.h>

namespace {

QStringList OpenToolsTab(const ScratchProject& scratch, const QString& segment) {
    return {"--project",       scratch.project, "--invoke", "Norvel Lumora…", "--wait", "400",    "--click",
            "toolsModeButton", "--wait",        "400",      "--click",        segment,  "--wait", "300"};
}

QStringList SaveAndQuit() {
    return {"--click", "doneButton", "--wait", "200", "--invoke", "Save", "--quit"};
}

bool EveryRelinkFailed(const HostRun& run) {
    return PrintedText(run, "relinkingStatusTextField").startsWith(QStringLiteral("Relinking failed"));
}

constexpr auto kStubNote = "the host's relink operation is still the stub that fails every relink";

TEST(LinkTools, CopyAndRelinkAllPutsEveryPictureIntoTheNewFolder) {
    QTemporaryDir home;
    ScratchProject scratch;
    QTemporaryDir destination;
    const auto sourcesBefore = FolderChecksums(scratch.links);
    const QStringList boxesBefore = BoxPaths(scratch.project);
    QStringList arguments = OpenToolsTab(scratch, "toolsLinkSegment");
    arguments +=
        QStringList{"--click",       "copyButton",       "--wait", "200",  "--click",      "selectFolderButton",
                    "--choose-file", destination.path(), "--wait", "400",  "--print-text", "relinkAllReadyCount",
                    "--click",       "relinkAllButton",  "--wait", "3000", "--print-text", "relinkingStatusTextField"};
    arguments += SaveAndQuit();
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(PrintedText(run, "relinkAllReadyCount"), QStringLiteral("9 pictures to copy")) << run.out.toStdString();

    // A copy never touches its sources.
    EXPECT_EQ(FolderChecksums(scratch.links), sourcesBefore);
    const QStringList boxes = BoxPaths(scratch.project);
    if (EveryRelinkFailed(run)) {
        // The boxes as they were; a copy whose relink failed stays beside them,
        // whole.
        EXPECT_EQ(boxes, boxesBefore);
        const auto copies = FolderChecksums(destination.path());
        for (auto copy = copies.begin(); copy != copies.end(); ++copy)
            EXPECT_EQ(copy.value(), sourcesBefore.value(copy.key())) << copy.key().toStdString();
        GTEST_SKIP() << kStubNote;
    }
    EXPECT_TRUE(PrintedText(run, "relinkingStatusTextField").startsWith(QStringLiteral("Relinking completed")));
    for (int i = 0; i < boxes.size(); ++i) {
        if (!boxesBefore[i].startsWith(scratch.links)) continue;  // missing or not on disk: not copied
        const QString name = QFileInfo(boxesBefore[i]).fileName();
        EXPECT_EQ(boxes[i], destination.filePath(name));
        EXPECT_EQ(Checksum(boxes[i]), sourcesBefore.value(name)) << name.toStdString();
    }
}

TEST(LinkTools, RenameOnePictureThroughThePanel) {
    QTemporaryDir home;
    ScratchProject scratch;
    const auto before = FolderChecksums(scratch.links);
    const QStringList boxesBefore = BoxPaths(scratch.project);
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

    // The rename saved the layout itself.
    const QStringList boxes = BoxPaths(scratch.project);
    if (EveryRelinkFailed(run)) {
        // The rename was rolled back: the files and the boxes as they were.
        EXPECT_EQ(FolderChecksums(scratch.links), before);
        EXPECT_EQ(boxes, boxesBefore);
        GTEST_SKIP() << kStubNote;
    }
    auto expected = before;
    expected.insert(QStringLiteral("Haven.jpg"), expected.take(QStringLiteral("Harbour.jpg")));
    EXPECT_EQ(FolderChecksums(scratch.links), expected);
    for (int i = 0; i < boxes.size(); ++i) {
        QString wanted = boxesBefore[i];
        wanted.replace(QStringLiteral("/Harbour.jpg"), QStringLiteral("/Haven.jpg"));
        EXPECT_EQ(boxes[i], wanted);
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
    const QStringList boxesBefore = BoxPaths(scratch.project);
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
    // A swap relinks; it changes no file.
    EXPECT_EQ(FolderChecksums(scratch.links), before);
    const QStringList boxes = BoxPaths(scratch.project);
    if (EveryRelinkFailed(run)) {
        EXPECT_EQ(boxes, boxesBefore);
        GTEST_SKIP() << kStubNote;
    }
    for (int i = 0; i < boxes.size(); ++i) {
        const QString name = QFileInfo(boxesBefore[i]).fileName();
        const bool swapped = name == QStringLiteral("Harbour.jpg") || name == QStringLiteral("Logo.png");
        EXPECT_EQ(boxes[i], swapped ? alternates.filePath(name) : boxesBefore[i]);
    }
}

}  // namespace
