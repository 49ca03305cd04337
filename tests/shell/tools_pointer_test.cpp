// The tools tab under a real X display with a window manager, the pointer
// and the keys moved and pressed as a user does: resting on a found file's
// icon shows its picture and facts; the name editor keeps the keyboard after
// the extension question is answered "Cancel".
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "CannotRunHere.h"
#include "RealDisplay.h"

namespace {

const QString kWindow = QStringLiteral("^Norvel Lumora$");

// On a real display, a copy of the sample whose missing picture turns up
// twice under one name: a CMYK TIFF in "Found" and an RGB one in "Other".
class ToolsPointer : public testing::Test {
protected:
    void SetUp() override {
        if (!display.available()) CANNOT_RUN_HERE() << display.whyNot().toStdString();
        const QString folder = home.filePath("Sample Copy");
        ASSERT_TRUE(QDir().mkpath(folder + "/Found"));
        ASSERT_TRUE(QDir().mkpath(folder + "/Other"));
        project = folder + "/Sample Copy.json";
        ASSERT_TRUE(QFile::copy(kSampleProject, project));
        QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
        const QString links = QFileInfo(kSampleProject).absolutePath() + "/Links/";
        ASSERT_TRUE(QFile::copy(links + "Brochure CMYK.tif", folder + "/Found/Lost Picture.tif"));
        ASSERT_TRUE(QFile::copy(links + "Portrait RGB.tif", folder + "/Other/Lost Picture.tif"));
        ready = home.filePath("ready.png");
    }

    RealDisplay display;
    QTemporaryDir home;
    QString project, ready;  // the grab the host writes once the keys or the pointer may come
};

TEST_F(ToolsPointer, RestingOnAFoundFilesIconShowsItsPictureAndFacts) {
    // The results are sorted by folder: the CMYK one in "Found" first.
    const QStringList arguments{"--project",    project,
                                "--invoke",     "Norvel Lumora…",
                                "--wait",       "500",
                                "--click",      "toolsModeButton",
                                "--wait",       "400",
                                "--click",      "toolsSearchSegment",
                                "--click",      "findOneImageButton",
                                "--click",      "searchDocumentFolderButton",
                                "--set-text",   "searchTextField=Lost Picture",
                                "--click",      "searchButton",
                                "--wait",       "1500",
                                "--print-view", "searchTableView",
                                "--grab",       ready,
                                "--wait",       "4000",
                                "--print-text", "thumbnailPopoverName",
                                "--print-text", "thumbnailPopoverFacts",
                                "--click",      "doneButton",
                                "--quit"};
    QProcess host;
    StartHost(host, home, display, arguments);
    ASSERT_TRUE(WaitForFile(ready)) << "the window never came up";
    // Onto the first result's icon, left of its name, below the search field.
    for (const char* at : {"200 600", "46 190"}) {
        const QStringList where = QString::fromLatin1(at).split(' ');
        ASSERT_TRUE(display.xdotool({"search", "--sync", "--onlyvisible", "--name", kWindow, "mousemove", "--window",
                                     "%1", where[0], where[1]}));
    }
    const HostRun run = FinishHost(host);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("searchTableView[0]: * Lost Picture.tif\\nIn \"Found\"")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("thumbnailPopoverName: Lost Picture.tif")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("thumbnailPopoverFacts: TIF | CMYK | ")) << run.out.toStdString();
}

TEST_F(ToolsPointer, TheNameEditorKeepsTheKeyboardAfterTheExtensionQuestion) {
    // Row 1 is Harbour.jpg; F2 opens its name with "Harbour" selected.
    const QStringList arguments{"--project",    project,
                                "--invoke",     "Norvel Lumora…",
                                "--wait",       "500",
                                "--click",      "toolsModeButton",
                                "--wait",       "400",
                                "--click",      "toolsRenameSegment",
                                "--wait",       "200",
                                "--click",      "renameConsentButton",
                                "--select",     "toolsTableView:1",
                                "--press",      "toolsTableView=F2",
                                "--grab",       ready,
                                "--wait",       "6000",
                                "--print-text", "toolsFileNameEditor",
                                "--print-view", "toolsTableView:0",
                                "--click",      "doneButton",
                                "--quit"};
    QProcess host;
    StartHost(host, home, display, arguments);
    ASSERT_TRUE(WaitForFile(ready)) << "the window never came up";
    // A new extension, Return: the question; Escape answers "Cancel". Then
    // the keys must reach the field again: End, then a letter.
    for (const QStringList& keys :
         {QStringList{"End", "BackSpace", "BackSpace", "BackSpace", "p", "n", "g", "Return"}, QStringList{"Escape"},
          QStringList{"End", "BackSpace", "BackSpace", "BackSpace", "j", "p", "g", "space", "2"}}) {
        QThread::msleep(700);
        for (const QString& key : keys)
            ASSERT_TRUE(display.xdotool({"key", "--delay", "60", key})) << key.toStdString();
    }
    const HostRun run = FinishHost(host);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("toolsFileNameEditor: Harbour.jpg 2")) << run.out.toStdString();
    // Nothing was renamed.
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(kSampleProject).absolutePath() + "/Links/Harbour.jpg"));
}

}  // namespace
