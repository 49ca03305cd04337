// The plug-in's window under a real X display with a window manager, keys
// pressed as a user presses them: Return and Escape in its text fields do the
// field's work and never close the window.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "CannotRunHere.h"
#include "RealDisplay.h"

namespace {

struct FieldKeys {
    const char* what;
    QStringList reachField;  // actions after opening the window up to the field
    QString field;
    QString text;        // typed into the field before the keys
    QStringList keys;    // xdotool key names, pressed in order
    QStringList prints;  // actions printing what is checked
    QStringList expected;
};

class WindowKeys : public testing::TestWithParam<FieldKeys> {};

TEST_P(WindowKeys, ReturnAndEscapeInAFieldKeepTheWindowOpen) {
    const FieldKeys& c = GetParam();
    RealDisplay display;
    if (!display.available()) CANNOT_RUN_HERE() << display.whyNot().toStdString();

    QTemporaryDir home;
    // The missing picture's file turns up in a folder beside the project.
    const QString folder = home.filePath("Sample Copy");
    ASSERT_TRUE(QDir().mkpath(folder + "/Found"));
    const QString project = folder + "/Sample Copy.json";
    ASSERT_TRUE(QFile::copy(kSampleProject, project));
    QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::copy(QFileInfo(kSampleProject).absolutePath() + "/Links/Brochure CMYK.tif",
                            folder + "/Found/Lost Picture.tif"));

    // The grab says the field has the focus; the keys come while the host waits.
    const QString ready = home.filePath("ready.png");
    QStringList arguments{"--project", project, "--invoke", "Norvel Lumora…", "--wait", "500"};
    arguments += c.reachField;
    arguments += QStringList{"--set-text", c.field + "=" + c.text, "--grab", ready, "--wait", "4000"};
    arguments += c.prints;
    arguments += QStringList{"--print-state", "doneButton", "--click", "doneButton", "--quit"};
    QProcess host;
    StartHost(host, home, display, arguments);
    ASSERT_TRUE(WaitForFile(ready)) << "the window never came up";
    for (const QString& key : c.keys) ASSERT_TRUE(display.xdotool({"key", "--delay", "100", key})) << key.toStdString();

    const HostRun run = FinishHost(host);
    ASSERT_EQ(run.exitCode, 0) << c.what << "\n" << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("doneButton: shown")) << c.what << "\n" << run.out.toStdString();
    for (const QString& line : c.expected)
        EXPECT_TRUE(run.out.contains(line)) << c.what << ": " << line.toStdString() << "\n" << run.out.toStdString();
}

const QStringList kOpenToolsSteps{"--click", "toolsModeButton", "--wait", "400"};

INSTANTIATE_TEST_SUITE_P(Fields, WindowKeys,
                         testing::Values(
                             // The "b" reaches the field; Escape ends the editing: the "x" typed after it goes nowhere.
                             FieldKeys{"find field",
                                       {},
                                       "findInListTextField",
                                       "ar",
                                       {"b", "Return", "Escape", "x"},
                                       {"--print-text", "findInListTextField"},
                                       {"findInListTextField: arb"}},
                             // Return in the search field starts the search.
                             FieldKeys{"search field",
                                       kOpenToolsSteps + QStringList{"--click", "toolsSearchSegment", "--wait", "200",
                                                                     "--click", "findOneImageButton", "--click",
                                                                     "searchDocumentFolderButton"},
                                       "searchTextField",
                                       "lost picture",
                                       {"Return"},
                                       {"--print-text", "searchRemarksTextField"},
                                       {"searchRemarksTextField: Found 1 file(s)"}},
                             FieldKeys{"rename field",
                                       kOpenToolsSteps + QStringList{"--click", "toolsRenameSegment", "--wait", "200",
                                                                     "--click", "replaceTextButton"},
                                       "replaceTextField1",
                                       "ar",
                                       {"b", "Return", "Escape", "x"},
                                       {"--print-text", "replaceTextField1"},
                                       {"replaceTextField1: arb"}}),
                         [](const testing::TestParamInfo<FieldKeys>& info) {
                             QString name = QString::fromLatin1(info.param.what);
                             name.remove(QLatin1Char(' '));
                             return name.toStdString();
                         });

}  // namespace
