/*
 * Runs the installer window on the sandbox and checks what it shows and does. A test arranges the
 * files, calls refresh(), then finds buttons and labels by their text, because the main button
 * changes between Install and Update. A relaunch is only counted; a second window built on the
 * same locations plays the new process, so what the first left on disk is what it has to go by.
 */
#include "InstallerSandbox.h"
#include "InstallerWindow.h"

#include <QLabel>
#include <QPushButton>

namespace installer::testing {
namespace {

// Gives null when no button has the text, hence the ASSERT_NE before a button's first use in
// several tests. Hidden buttons are found too.
QPushButton* buttonOf(const QWidget& window, const QString& text) {
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
        if (b->text() == text) return b;
    }
    return nullptr;
}

bool labelShownIn(const QWidget& window, const QString& text) {
    for (QLabel* l : window.findChildren<QLabel*>()) {
        // The tests never show the window, so isVisible() would be false for every label.
        // isHidden() tells whether the label itself was hidden.
        if (l->text() == text && !l->isHidden()) return true;
    }
    return false;
}

class Window : public InstallerSandbox {
protected:
    void SetUp() override {
        // Has to come first, because the window is built from the locations filled in there.
        InstallerSandbox::SetUp();
        window = std::make_unique<InstallerWindow>(where, dialogs, desktop);
        // Replaces the real process check before the first refresh. The lambda reads hostRunning
        // when called, so a test can still change it later.
        window->setRunningCheck([this](const QString&) { return hostRunning; });
        QObject::connect(window.get(), &InstallerWindow::relaunchRequested, [this] { ++relaunches; });
    }
    // Looked up at each use, because the same button may carry another text after a refresh or a
    // click.
    QPushButton* button(const QString& text) const { return buttonOf(*window, text); }
    bool labelShown(const QString& text) const { return labelShownIn(*window, text); }

    std::unique_ptr<InstallerWindow> window;
    bool hostRunning = false;
    int relaunches = 0;
};

TEST_F(Window, UpdateOverAnOlderCopyRelaunchesIntoTheLatestVersion) {
    makeHost();
    makeBundle(installedAt(), QStringLiteral("17.2.0"), "old library");
    // Set before the refresh, which is when the window works out whether to show the restart
    // notice.
    hostRunning = true;
    window->refresh();
    ASSERT_NE(button("Update"), nullptr);
    EXPECT_TRUE(button("Update")->isEnabled());
    EXPECT_TRUE(labelShown("Version: 17.2.0"));
    EXPECT_TRUE(labelShown("You must restart QuarkXPress 2027 after making changes"));

    // click() runs the connected code before it returns, so the relaunch count can be checked at
    // once, without an event loop.
    button("Update")->click();
    EXPECT_EQ(relaunches, 1);
    EXPECT_TRUE(dialogs.alerts.empty());

    InstallerWindow relaunched(where, dialogs, desktop);
    relaunched.setRunningCheck([](const QString&) { return false; });
    relaunched.refresh();
    EXPECT_TRUE(labelShownIn(relaunched, "You have the latest version installed"));
    EXPECT_TRUE(labelShownIn(relaunched, "Version: 18.0.0"));
    ASSERT_NE(buttonOf(relaunched, "Update"), nullptr);
    // The button keeps the text Update, but is disabled once the installed copy has the carried
    // version.
    EXPECT_FALSE(buttonOf(relaunched, "Update")->isEnabled());
}

TEST_F(Window, RemovingACopyDeletedByHandReportsThenOffersInstall) {
    makeHost();
    const QString old = makeBundle(installedAt(), QStringLiteral("17.2.0"));
    window->refresh();
    ASSERT_EQ(window->installedProductPath(), old);
    // Deleted after the refresh, so the window still believes the copy is there and leaves Remove
    // enabled.
    QDir(old).removeRecursively();

    button("Remove")->click();
    ASSERT_EQ(dialogs.alerts.size(), 1u);
    EXPECT_EQ(dialogs.alerts[0].alert.message, "Cannot remove previous version.");
    // Install appears without another refresh() from the test, so the failed removal has to
    // refresh the window itself.
    ASSERT_NE(button("Install"), nullptr);
    EXPECT_TRUE(button("Install")->isEnabled());
    EXPECT_FALSE(button("Remove")->isEnabled());
}

TEST_F(Window, WithoutAHostNothingCanBeDone) {
    // A copy is installed, yet without a host the window reports no product path and shows a
    // disabled Install.
    makeBundle(installedAt(), QStringLiteral("17.2.0"));
    window->refresh();
    EXPECT_TRUE(window->applicationPath().isEmpty());
    EXPECT_TRUE(window->installedProductPath().isEmpty());
    EXPECT_FALSE(button("Install")->isEnabled());
    EXPECT_FALSE(button("Remove")->isEnabled());
}

// The window refreshes at every activation, the closing of the chooser
// included: the chosen host stays while its bundle is there.
TEST_F(Window, HostChosenByHandSurvivesRefreshesUntilItsBundleGoes) {
    makeBundle(installedAt(), QStringLiteral("17.2.0"));
    // This folder is outside the application roots, so the search cannot find the host; only the
    // choice made by hand leads to it.
    dialogs.chosenApplication = makeBundle(path("elsewhere/QuarkXPress 2027.app"), QStringLiteral("23.0.0"));
    window->refresh();
    window->selectApplication();
    EXPECT_EQ(window->applicationPath(), dialogs.chosenApplication);
    EXPECT_EQ(window->installedProductPath(), installedAt());
    ASSERT_NE(button("Change..."), nullptr);

    // Searching the roots again finds nothing, and that must not replace the chosen host.
    window->refresh();
    EXPECT_EQ(window->applicationPath(), dialogs.chosenApplication);
    ASSERT_NE(button("Update"), nullptr);
    EXPECT_TRUE(button("Update")->isEnabled());

    QDir(dialogs.chosenApplication).removeRecursively();
    window->refresh();
    EXPECT_TRUE(window->applicationPath().isEmpty());
}

// An update relaunches the installer: the new process still knows the host
// chosen by hand, and so finds the copy it just installed.
TEST_F(Window, HostChosenByHandIsTheHostAfterTheRelaunchOfAnUpdate) {
    makeBundle(installedAt(), QStringLiteral("17.2.0"));
    dialogs.chosenApplication = makeBundle(path("elsewhere/QuarkXPress 2027.app"), QStringLiteral("23.0.0"));
    window->refresh();
    window->selectApplication();
    // The chosen host has to be on disk by now, because the second window shares no state with
    // this one.
    button("Update")->click();
    ASSERT_EQ(relaunches, 1);

    InstallerWindow relaunched(where, dialogs, desktop);
    relaunched.setRunningCheck([](const QString&) { return false; });
    relaunched.refresh();
    EXPECT_EQ(relaunched.applicationPath(), dialogs.chosenApplication);
    EXPECT_FALSE(labelShownIn(relaunched, "QuarkXPress 2027 was not found."));
    EXPECT_TRUE(labelShownIn(relaunched, "You have the latest version installed"));
    EXPECT_TRUE(labelShownIn(relaunched, "Version: 18.0.0"));

    // A stored host whose bundle went, or a stored text that is no host, is none.
    QDir(dialogs.chosenApplication).removeRecursively();
    // The stored path is still there, but its bundle is not, so a new window has to check the path
    // before using it.
    InstallerWindow gone(where, dialogs, desktop);
    gone.refresh();
    EXPECT_TRUE(gone.applicationPath().isEmpty());
    // Overwrites the stored choice. The name is right but the path is relative, so it must not be
    // taken as a host.
    writeFile(where.chosenHostFile, "relative/QuarkXPress 2027.app");
    InstallerWindow garbled(where, dialogs, desktop);
    garbled.refresh();
    EXPECT_TRUE(garbled.applicationPath().isEmpty());
}

}  // namespace
}  // namespace installer::testing
