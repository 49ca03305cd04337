// The installer and the host as programs, on an account that has never run
// either: nothing under $HOME but what they make themselves.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace {

// Relative to the home folder. RunProgram removes XDG_DATA_HOME, so the default data folder below
// HOME applies.
const QString kUserXTensions = QStringLiteral(".local/share/Quark/QuarkXPress 2027/XTensions");

TEST(FreshAccount, InstallThenTheHostListsTheCommandFromTheUsersFolder) {
    QTemporaryDir home;
    const ProgramRun install =
        RunProgram(QStringLiteral(INSTALLER_EXE), home.path(),
                   {"--print-text", "product1InstallButton", "--click", "product1InstallButton", "--print-text",
                    "product1InstallButton", "--print-text", "product1MessageTextField", "--quit"});
    // A program that fails to start or runs too long keeps exit code -1, so the test stops here
    // for those too.
    ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();
    // The options act in the order given: the same button reads Install before the click and
    // Update after it.
    EXPECT_EQ(install.out,
              "product1InstallButton: Install\n"
              "product1InstallButton: Update\n"
              "product1MessageTextField: You have the latest version installed\n");
    const QFileInfo folder(QDir(home.path()).filePath(kUserXTensions));
    // Only the two write bits are compared: neither the group nor others may write to a folder
    // from which the host loads code.
    EXPECT_EQ(folder.permissions() & (QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());

    // An empty host folder: the command can only come from what was installed.
    QTemporaryDir emptyHostFolder;
    // Both programs get the same home, which is all that links the install to the host.
    const ProgramRun host =
        RunProgram(QStringLiteral(XTHOST_EXE), home.path(),
                   {"--xtensions", emptyHostFolder.path(), "--project", QStringLiteral(SAMPLE_PROJECT), "--menus"});
    ASSERT_EQ(host.exitCode, 0) << host.err.toStdString();
    EXPECT_TRUE(host.out.contains(QStringLiteral("Norvel Lumora… [enabled]"))) << host.out.toStdString();
}

TEST(FreshAccount, ADrivenUpdateRefreshesInPlaceOfRelaunching) {
    QTemporaryDir home;
    // An Info.json with an older version is enough to make this count as an installed copy.
    const QString old = QDir(home.path()).filePath(kUserXTensions + "/Norvel Lumora 2027.xnt/Contents");
    ASSERT_TRUE(QDir().mkpath(old));
    QFile info(old + "/Info.json");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(R"({"version":"17.0.0"})");
    // Closing writes out the buffered text before the other process reads the file.
    info.close();

    // One process both clicks and prints, so the window has to show the new state without being
    // started again.
    const ProgramRun update =
        RunProgram(QStringLiteral(INSTALLER_EXE), home.path(),
                   {"--click", "product1InstallButton", "--print-text", "product1MessageTextField", "--quit"});
    ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
    EXPECT_EQ(update.out, "product1MessageTextField: You have the latest version installed\n");
}

TEST(FreshAccount, TheHostMakesTheUsersXTensionsFolderAtStart) {
    QTemporaryDir home;
    const ProgramRun host = RunProgram(QStringLiteral(XTHOST_EXE), home.path(), {"--quit"});
    ASSERT_EQ(host.exitCode, 0) << host.err.toStdString();
    EXPECT_TRUE(QFileInfo(QDir(home.path()).filePath(kUserXTensions)).isDir());
}

TEST(FreshAccount, HostOnlyOptionsAreRefusedByTheInstaller) {
    QTemporaryDir home;
    const ProgramRun run = RunProgram(QStringLiteral(INSTALLER_EXE), home.path(), {"--menus"});
    // A timeout also gives a nonzero code, but with empty error text, so the next check tells a
    // refusal from it.
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("menus"))) << run.err.toStdString();
}

}  // namespace
