// The installer as a program, run again as an update relaunches it, and the
// host loading what the App Store path installed.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace {

const QString kStagedHost = QStringLiteral(LUMORA_STAGE_DIR "/Applications/QuarkXPress 2027.app");

// A copy of the staged host bundle at `bundle`: its information, program and resources.
bool CopyHostBundle(const QString& bundle) {
    for (const QString& folder : {QStringLiteral("Contents/Linux/Resources"), QStringLiteral("Contents/Plugins")})
        if (!QDir().mkpath(bundle + "/" + folder)) return false;
    for (const char* file : {"Contents/Info.json", "Contents/Linux/xthost"})
        if (!QFile::copy(kStagedHost + "/" + file, bundle + "/" + file)) return false;
    return true;
}

// Update with a host chosen by hand, then start again as the relaunch does:
// the new process shows that host and the version it just installed.
TEST(InstallerProgram, AHostChosenByHandOutlivesTheRelaunchOfAnUpdate) {
    QTemporaryDir home;
    const QString chosen = home.filePath("Elsewhere/QuarkXPress 2027.app");
    ASSERT_TRUE(QDir().mkpath(chosen + "/Contents"));
    ASSERT_TRUE(QFile::copy(kStagedHost + "/Contents/Info.json", chosen + "/Contents/Info.json"));
    // An older copy to update.
    const QString installed = home.filePath(".local/share/Quark/QuarkXPress 2027/XTensions/Norvel Lumora 2027.xnt");
    ASSERT_TRUE(QDir().mkpath(installed + "/Contents"));
    QFile info(installed + "/Contents/Info.json");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(R"({"version": "17.2.0"})");
    info.close();

    const ProgramRun update =
        RunProgram(QStringLiteral(INSTALLER_EXE), home.path(),
                   {"--click", "application1SelectButton", "--choose-file", chosen, "--print-text",
                    "product1InstallButton", "--click", "product1InstallButton", "--quit"});
    ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
    EXPECT_EQ(update.out, "product1InstallButton: Update\n");

    const ProgramRun relaunched =
        RunProgram(QStringLiteral(INSTALLER_EXE), home.path(),
                   {"--print-text", "application1PathControl", "--print-text", "product1MessageTextField", "--quit"});
    ASSERT_EQ(relaunched.exitCode, 0) << relaunched.err.toStdString();
    EXPECT_EQ(relaunched.out, "application1PathControl: " + chosen +
                                  "\nproduct1MessageTextField: You have the latest version installed\n");
}

// The App Store path reports an install only into a host's own XTensions
// folder (the chooser starts there once that host is chosen), and the host
// loads the plug-in from there.
TEST(InstallerProgram, TheAppStorePathInstallsWhereTheHostLoadsIt) {
    QTemporaryDir home;
    const QString host = home.filePath("Store/QuarkXPress 2027.app");
    ASSERT_TRUE(CopyHostBundle(host));
    const QString xtensions = host + "/Contents/Plugins/XTensions";
    ASSERT_TRUE(QDir().mkpath(xtensions));

    const ProgramRun install = RunProgram(QStringLiteral(INSTALLER_EXE), home.path(),
                                          {"--click", "application1SelectButton", "--choose-file", host, "--click",
                                           "appleStoreQuarkVersionButton", "--choose-file", xtensions, "--wait", "300",
                                           "--print-text", "qt_msgbox_label", "--click", "alertFirstButton", "--quit"});
    ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();
    EXPECT_EQ(install.out, "qt_msgbox_label: Installation Complete\n");

    // Nothing in the user's folder or next to the program: the command comes
    // from the bundle's own folder.
    QTemporaryDir emptyFolder;
    const ProgramRun listed =
        RunProgram(host + "/Contents/Linux/xthost", home.path(),
                   {"--xtensions", emptyFolder.path(), "--project", QStringLiteral(SAMPLE_PROJECT), "--menus"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains("Norvel Lumora\u2026")) << listed.out.toStdString();
}

}  // namespace
