// The info panel in the plug-in's window over the sample project, driven
// through the host: selection, facts, the show/hide toggle and printout.
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "HostRun.h"
#include "StoredPreference.h"
#include "core/settings/SettingsKeys.h"

namespace {

const QString kInvoke = QStringLiteral("Norvel Lumora…");

// The host's line for a box, as its project view prints it.
QString BoxLine(const QString& out, int occurrence, int box) {
    const QStringList views = out.split(QStringLiteral("projectView: "));
    if (views.size() <= occurrence) return {};
    const QRegularExpression line(QStringLiteral("box %1 [^\n]*").arg(box));
    return line.match(views[occurrence]).captured(0);
}

TEST(InfoPanel, FollowsTheSelectionAndShowsThePicturesFacts) {
    QTemporaryDir home;
    QStringList arguments{"--project", kSampleProject, "--invoke",       kInvoke,     "--wait",
                          "400",       "--print-text", "selectionLabel", "--select",  "listTableView:Harbour.jpg",
                          "--wait",    "300",          "--print-text",   "nameNoEdit"};
    for (const char* theme : {"light", "dark"}) {
        if (QLatin1String(theme) == QLatin1String("dark"))
            arguments << "--dark"
                      << "--wait"
                      << "200";
        arguments << "--grab" << home.filePath(QStringLiteral("panel-%1.png").arg(theme));
    }
    arguments << "--select"
              << "listTableView:+Map LZW.tif"
              << "--print-text"
              << "selectionLabel"
              << "--click"
              << "doneButton"
              << "--wait"
              << "100"
              << "--quit";
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("selectionLabel: No Selection")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("nameNoEdit: Harbour.jpg")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("selectionLabel: Multiple Selection")) << run.out.toStdString();
    for (const char* theme : {"light", "dark"}) {
        const QImage image(home.filePath(QStringLiteral("panel-%1.png").arg(theme)));
        ASSERT_FALSE(image.isNull()) << theme;
        EXPECT_EQ(image.width(), 1098) << theme;
    }
}

TEST(InfoPanel, TheToggleIsKeptInTheSettingsAcrossOpenings) {
    QTemporaryDir home;
    HostRun run =
        RunHost(home, {"--project", kSampleProject, "--invoke", kInvoke, "--wait", "300", "--click", "leftPanelButton",
                       "--wait", "400", "--click", "doneButton", "--wait", "100", "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(StoredPreference(home, SettingsKey::showTools), QJsonValue(false));

    // Opened again the panel starts hidden, so the toggle shows it.
    run = RunHost(home, {"--project", kSampleProject, "--invoke", kInvoke, "--wait", "300", "--click",
                         "leftPanelButton", "--wait", "400", "--click", "doneButton", "--wait", "100", "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(StoredPreference(home, SettingsKey::showTools), QJsonValue(true));
}

TEST(InfoPanel, PrintoutSwitchIsOneUndoStepInTheHost) {
    QTemporaryDir home;
    const HostRun run = RunHost(home, {"--project",    kSampleProject,
                                       "--invoke",     kInvoke,
                                       "--wait",       "400",
                                       "--select",     "listTableView:Harbour.jpg",
                                       "--select",     "listTableView:+Map LZW.tif",
                                       "--wait",       "200",
                                       "--choose",     "printoutPopUp=Suppress Printout",
                                       "--wait",       "200",
                                       "--click",      "doneButton",
                                       "--wait",       "100",
                                       "--print-text", "projectView",
                                       "--invoke",     "Undo",
                                       "--print-text", "projectView",
                                       "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::string out = run.out.toStdString();
    EXPECT_TRUE(BoxLine(run.out, 1, 101).endsWith("no print")) << out;
    EXPECT_TRUE(BoxLine(run.out, 1, 121).endsWith("no print")) << out;
    EXPECT_FALSE(BoxLine(run.out, 2, 101).contains("no print")) << out;
    EXPECT_FALSE(BoxLine(run.out, 2, 121).contains("no print")) << out;
    // The EPS that never printed stays so.
    EXPECT_TRUE(BoxLine(run.out, 2, 122).endsWith("no print")) << out;
}

// Each new selection fills the panel anew; the units pull-down reached by its
// name is the one shown, and its choice shows in it at once.
TEST(InfoPanel, TheDimensionsUnitsChoiceActsOnTheShownPullDown) {
    QTemporaryDir home;
    const HostRun run = RunHost(home, {"--project",    kSampleProject,
                                       "--invoke",     kInvoke,
                                       "--wait",       "300",
                                       "--select",     "listTableView:Harbour.jpg",
                                       "--wait",       "200",
                                       "--select",     "listTableView:Portrait RGB.tif",
                                       "--wait",       "200",
                                       "--print-text", "dimensionsPopUp",
                                       "--choose",     "dimensionsPopUp=Millimeters",
                                       "--wait",       "200",
                                       "--print-text", "dimensionsPopUp",
                                       "--click",      "doneButton",
                                       "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList shown = run.out.split('\n').filter(QStringLiteral("dimensionsPopUp: "));
    ASSERT_EQ(shown.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(shown[0].endsWith(" in")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].endsWith(" mm")) << shown[1].toStdString();
}

}  // namespace
