// The installer as a user meets it. On a real display with a window manager
// its window refreshes at every activation, and a host chosen by hand
// survives that; the App Store chooser shows its guidance whole.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "CannotRunHere.h"
#include "RealDisplay.h"

namespace {

TEST(InstallerOnADisplay, AHostChosenByHandSurvivesTheWindowsReactivation) {
    RealDisplay display;
    if (!display.available()) CANNOT_RUN_HERE() << display.whyNot().toStdString();

    // No host where the installer looks; one elsewhere, chosen by hand.
    QTemporaryDir home;
    ASSERT_TRUE(QDir().mkpath(home.filePath("Applications")));
    const QString host = home.filePath("Elsewhere/QuarkXPress 2027.app");
    ASSERT_TRUE(QDir().mkpath(host + "/Contents"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMORA_STAGE_DIR "/Applications/QuarkXPress 2027.app/Contents/Info.json"),
                            host + "/Contents/Info.json"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LUMORA_INSTALLER_APPLICATIONS", home.filePath("Applications"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    const QProcessEnvironment shown = display.environment();
    for (const QString& name : shown.keys()) env.insert(name, shown.value(name));
    QProcess installer;
    installer.setProcessEnvironment(env);
    const QString chosen = home.filePath("chosen.png");
    installer.start(QStringLiteral(INSTALLER_EXE),
                    {"--wait", "500", "--click", "application1SelectButton", "--choose-file", host, "--wait", "1000",
                     "--grab", chosen, "--wait", "2500", "--print-text", "application1PathControl", "--print-state",
                     "product1InstallButton", "--quit"});
    ASSERT_TRUE(WaitForFile(chosen)) << "the installer never chose the host";
    // The window loses the focus to another and gets it back, as when the user
    // goes elsewhere and returns.
    ASSERT_TRUE(display.xdotool({"search", "--sync", "--onlyvisible", "--name", "Lumora Installer", "windowminimize"}));
    ASSERT_TRUE(display.xdotool({"search", "--onlyvisible", "--name", "Lumora Installer", "windowactivate"}) ||
                display.xdotool({"search", "--name", "Lumora Installer", "windowmap", "windowactivate"}));

    ASSERT_TRUE(installer.waitForFinished(60000));
    const QString out = QString::fromUtf8(installer.readAllStandardOutput());
    ASSERT_EQ(installer.exitCode(), 0) << installer.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("application1PathControl: " + host)) << out.toStdString();
    EXPECT_TRUE(out.contains("product1InstallButton: shown, enabled")) << out.toStdString();
}

// The App Store chooser's guidance is several lines: shown whole inside the
// chooser, not cut down to a window title.
TEST(InstallerChooser, TheAppStoreChooserShowsItsGuidanceWhole) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    QProcess installer;
    installer.setProcessEnvironment(env);
    installer.start(QStringLiteral(INSTALLER_EXE),
                    {"--wait", "300", "--click", "appleStoreQuarkVersionButton", "--wait", "300", "--print-text",
                     "chooserMessageTextField", "--close", "--quit"});
    ASSERT_TRUE(installer.waitForFinished(60000));
    const QString out = QString::fromUtf8(installer.readAllStandardOutput());
    EXPECT_TRUE(out.contains("*** FOR APP STORE VERSION OF QUARKXPRESS ONLY ***")) << out.toStdString();
    EXPECT_TRUE(
        out.contains("It will automatically open in: QuarkXPress 2027.app \u2192 Contents \u2192 Plugins "
                     "\u2192 XTensions"))
        << out.toStdString();
}

}  // namespace
