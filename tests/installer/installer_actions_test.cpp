/*
 * Runs the install, remove and choose actions against the sandbox and checks what they return,
 * which alert they raise, whether it came with a beep, and what is on disk afterwards. A test sets
 * the dialogs' answers and the locations first, then calls one action. AfterAction tells the
 * caller how to go on: a fresh install asks for a refresh, a replaced copy for a relaunch.
 */
#include "InstallerActions.h"
#include "InstallerSandbox.h"

namespace installer::testing {
namespace {

class Actions : public InstallerSandbox {
protected:
    // Built anew for each call, so a change a test makes to `where` counts from the next action
    // on.
    InstallerActions actions() { return InstallerActions(where, dialogs, desktop); }
    const RecordedAlert& onlyAlert() const {
        // EXPECT, because ASSERT cannot be used in a function that returns a value. With several
        // alerts the last is returned, and the test has failed anyway.
        EXPECT_EQ(dialogs.alerts.size(), 1u);
        // Static, because the returned reference has to outlive the call. It lets a test without
        // an alert go on and fail on its comparisons rather than crash.
        static const RecordedAlert none{false, {}};
        return dialogs.alerts.empty() ? none : dialogs.alerts.back();
    }
};

TEST_F(Actions, InstallOnAFreshAccountCreatesTheMissingFolders) {
    // A fresh account has no data folder at all, an older one the host's
    // support folder without XTensions.
    for (const bool supportExists : {false, true}) {
        SCOPED_TRACE(supportExists ? "support folder exists" : "nothing exists");
        // Undoes the first round's install, so that the second starts with at most the support
        // folder.
        QDir(path("data")).removeRecursively();
        if (supportExists) QDir().mkpath(support());
        dialogs.alerts.clear();

        // An empty path means there is no copy to replace.
        EXPECT_EQ(actions().install(QString()), AfterAction::Refresh);
        EXPECT_TRUE(dialogs.alerts.empty());
        EXPECT_EQ(readFile(installedAt() + "/Contents/Linux/library.so"), "new library");
        const auto mode = QFileInfo(xtensions()).permissions();
        // Qt also reports bits for the current user, so the mask keeps just owner, group and
        // others. What remains has to be rwxr-xr-x, or 0755.
        EXPECT_EQ(mode & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                      QFile::ReadOther | QFile::ExeOther);
    }
}

TEST_F(Actions, AFileWhereTheXTensionsFolderBelongsReportsTheSystemsError) {
    // A plain file takes the folder's name, so the folder cannot be made. The install has to
    // report this and leave the file alone.
    writeFile(xtensions(), "not a folder");
    EXPECT_EQ(actions().install(QString()), AfterAction::Refresh);
    const RecordedAlert& shown = onlyAlert();
    EXPECT_TRUE(shown.beeped);
    EXPECT_EQ(shown.alert.message, "An error occurred while installing.");
    // 17 is EEXIST on Linux. A failed install adds the contact sentence, which a failed removal
    // leaves out.
    EXPECT_EQ(shown.alert.informative,
              "Error: File exists (17). If problem persists, please contact Norvel Software: " + kMakerAddress);
    EXPECT_EQ(readFile(xtensions()), "not a folder");
}

TEST_F(Actions, FreshInstallCopiesTheCarriedBundleAndRefreshes) {
    // Here the folder already exists, so the install has nothing to create before it copies.
    QDir().mkpath(xtensions());
    EXPECT_EQ(actions().install(QString()), AfterAction::Refresh);
    EXPECT_TRUE(dialogs.alerts.empty());
    EXPECT_EQ(readFile(installedAt() + "/Contents/Linux/library.so"), "new library");
}

TEST_F(Actions, UpdateOverAnOlderCopyReplacesItAndRelaunches) {
    const QString old = makeBundle(installedAt(), QStringLiteral("17.1.0"), "old library");
    // The path of the old copy makes this an update, and success then asks for a relaunch instead
    // of a refresh.
    EXPECT_EQ(actions().install(old), AfterAction::Relaunch);
    EXPECT_TRUE(dialogs.alerts.empty());
    EXPECT_EQ(readFile(installedAt() + "/Contents/Linux/library.so"), "new library");
}

TEST_F(Actions, UpdateOfACopyThatVanishedCannotRemoveIt) {
    QDir().mkpath(xtensions());
    // A previous copy is named but is not there. The install has to stop at that instead of going
    // on as a fresh one.
    EXPECT_EQ(actions().install(installedAt()), AfterAction::Nothing);
    EXPECT_EQ(onlyAlert().alert.message, "Cannot remove previous version.");
    EXPECT_FALSE(QFileInfo::exists(installedAt())) << "nothing installed behind the user's back";
}

TEST_F(Actions, MissingPlaceOrPayloadEndsTheInstallBeforeAnyChange) {
    struct Case {
        const char* name;
        QString dataRoot;
        QString payload;
        QString message;
        AfterAction next;
    } cases[] = {
        {"no data folder", "", "ForQuark2027", "Cannot find installation path.", AfterAction::Nothing},
        {"no payload", "data", "", "Cannot find product inside installer.", AfterAction::Refresh},
        {"payload without the bundle", "data", "elsewhere", "Cannot find product inside installer.",
         AfterAction::Refresh},
    };
    // Made before the loop, because installedAt() follows where.dataRoot, which the cases change.
    const QString old = makeBundle(installedAt(), QStringLiteral("17.1.0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.alerts.clear();
        where.dataRoot = c.dataRoot.isEmpty() ? QString() : path(c.dataRoot);
        where.payloadFolder = c.payload.isEmpty() ? QString() : path(c.payload);
        // The old copy is named each time, so removing it before the place and the payload are
        // checked would show in the last check of the round.
        EXPECT_EQ(actions().install(old), c.next);
        EXPECT_EQ(onlyAlert().alert.message, c.message);
        EXPECT_TRUE(QFileInfo::exists(old + "/Contents/Info.json"));
    }
    // The list is cleared in each round, so this is the last case's alert: a missing product comes
    // without further text.
    EXPECT_EQ(dialogs.alerts.back().alert.informative, "");
}

TEST_F(Actions, RemovingACopyAlreadyDeletedByHandReportsAndRefreshes) {
    // The message is the one an update gives for a vanished copy, but here the answer is Refresh,
    // so that the caller can show that the copy is gone.
    EXPECT_EQ(actions().remove(installedAt()), AfterAction::Refresh);
    const RecordedAlert& shown = onlyAlert();
    EXPECT_TRUE(shown.beeped);
    EXPECT_EQ(shown.alert.message, "Cannot remove previous version.");
    EXPECT_EQ(shown.alert.informative, "Error: No such file or directory (2)");
}

TEST_F(Actions, ChoosingTheHostByHandCautionsOnTheWrongApplication) {
    struct Case {
        const char* bundle;
        const char* version;
        // What the first button means depends on the alert. For a wrong version it turns the
        // choice down: 21.0.2 with true gives an empty path, with false the chosen one. For a
        // wrong name it accepts: Preview.app with true is returned, with false it is not.
        bool pressFirst;
        QString message;  // empty: no caution
        // Only the major version is shown, so 21.0.2 reads as 21.x.x.
        QString informative;
        bool accepted;
    } cases[] = {
        {"QuarkXPress 2027.app", "23.1", true, "", "", true},
        {"QuarkXPress 2025.app", "21.0.2", true, "QuarkXPress version 23.x.x required.",
         "You selected: QuarkXPress 21.x.x", false},
        {"QuarkXPress 2025.app", "21.0.2", false, "QuarkXPress version 23.x.x required.",
         "You selected: QuarkXPress 21.x.x", true},
        {"Preview.app", "23.0", true, "Application does not seem to be QuarkXPress.", "", true},
        {"Preview.app", "23.0", false, "Application does not seem to be QuarkXPress.", "", false},
    };
    for (const Case& c : cases) {
        // The same bundle appears with both answers, so the trace has to name the button as well.
        SCOPED_TRACE(c.bundle + std::string(c.pressFirst ? " first" : " second"));
        dialogs.alerts.clear();
        dialogs.pressFirst = c.pressFirst;
        dialogs.chosenApplication = makeBundle(path(c.bundle), QString::fromLatin1(c.version));
        EXPECT_EQ(actions().chooseApplication(), c.accepted ? dialogs.chosenApplication : QString());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.alerts.empty());
            continue;
        }
        ASSERT_EQ(dialogs.alerts.size(), 1u);
        EXPECT_EQ(dialogs.alerts[0].alert.style, AlertStyle::Critical);
        EXPECT_EQ(dialogs.alerts[0].alert.message, c.message);
        EXPECT_EQ(dialogs.alerts[0].alert.informative, c.informative);
    }
}

TEST_F(Actions, CancellingTheHostChooserChangesNothing) {
    // No application was set in the dialogs, so the chooser returns an empty path as if cancelled.
    EXPECT_TRUE(actions().chooseApplication().isEmpty());
    EXPECT_TRUE(dialogs.alerts.empty());
}

class AppStoreHost : public Actions {
protected:
    // This folder lies inside the host's bundle, unlike xtensions(), which is in the user's data
    // folder.
    QString appStoreXTensions() const { return path("Applications/QuarkXPress 2027.app/Contents/Plugins/XTensions"); }
};

TEST_F(AppStoreHost, CopiesIntoTheChosenXTensionsFolder) {
    QDir().mkpath(appStoreXTensions());
    dialogs.chosenFolder = appStoreXTensions();
    actions().installIntoAppStoreHost(makeHost());
    // With the host known, the chooser opens at that host's own XTensions folder.
    EXPECT_EQ(dialogs.folderChooserStart, appStoreXTensions());
    const RecordedAlert& shown = onlyAlert();
    // A completed install is announced without a beep, while the failures below come with one.
    EXPECT_FALSE(shown.beeped);
    EXPECT_EQ(shown.alert.message, "Installation Complete");
    EXPECT_TRUE(QFileInfo::exists(appStoreXTensions() + "/" + kProductBundleName + "/Contents/Info.json"));
}

TEST_F(AppStoreHost, ChecksEndTheActionWithTheirAlert) {
    struct Case {
        const char* name;
        QString chosen;
        // "missing" is a folder that is never made, "Applications" one that exists without the
        // product. The two get different messages.
        QString payload;
        QString message;
    } cases[] = {
        {"folder not named XTensions", "Applications/QuarkXPress 2027.app/Contents/Plugins", "ForQuark2027",
         "Incorrect Folder"},
        // The host would never load what went there, so no install is claimed.
        {"an XTensions folder outside a host", "elsewhere/XTensions", "ForQuark2027", "Incorrect Folder"},
        {"an XTensions folder elsewhere in the host", "Applications/QuarkXPress 2027.app/Contents/XTensions",
         "ForQuark2027", "Incorrect Folder"},
        {"no payload folder", "Applications/QuarkXPress 2027.app/Contents/Plugins/XTensions", "missing",
         "Cannot find product inside installer."},
        {"payload without the bundle", "Applications/QuarkXPress 2027.app/Contents/Plugins/XTensions", "Applications",
         "Cannot find XTension"},
        {"chosen folder missing", "Applications/Other.app/Contents/Plugins/XTensions", "ForQuark2027",
         "Permission Denied"},
    };
    makeHost();
    // Other.app has its information but no Plugins/XTensions folder. Its path therefore has the
    // accepted form, and the last case fails only because the folder is not there.
    makeBundle(path("Applications/Other.app"), QStringLiteral("23.0.0"));
    QDir().mkpath(appStoreXTensions());
    QDir().mkpath(path("elsewhere/XTensions"));
    QDir().mkpath(path("Applications/QuarkXPress 2027.app/Contents/XTensions"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.alerts.clear();
        dialogs.chosenFolder = path(c.chosen);
        where.payloadFolder = path(c.payload);
        // No host is passed, so the verdict rests on the chosen folder's own path.
        actions().installIntoAppStoreHost(QString());
        EXPECT_TRUE(onlyAlert().beeped);
        EXPECT_EQ(onlyAlert().alert.message, c.message);
    }
    // One look after all the cases is enough: a copy made by any of them into this folder would
    // still be here.
    EXPECT_TRUE(QDir(appStoreXTensions()).isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(AppStoreHost, ExistingCopyThereLeadsToManualInstallation) {
    // Even a lone Info.json under the product's name counts as a copy already there, and it has to
    // stay unchanged.
    writeFile(appStoreXTensions() + "/" + kProductBundleName + "/Contents/Info.json", "{\"version\":\"17.0\"}");
    dialogs.chosenFolder = appStoreXTensions();
    actions().installIntoAppStoreHost(makeHost());
    // Both folders are opened, the source first and then the destination, so the user can replace
    // the copy by hand.
    EXPECT_EQ(desktop.opened, (QStringList{where.payloadFolder, appStoreXTensions()}));
    const RecordedAlert& shown = onlyAlert();
    EXPECT_TRUE(shown.beeped);
    EXPECT_EQ(shown.alert.message, "Manual Installation Required");
    EXPECT_TRUE(shown.alert.informative.contains("\u201cNorvel Lumora 2027.xnt\u201d"));
    EXPECT_EQ(readFile(appStoreXTensions() + "/" + kProductBundleName + "/Contents/Info.json"),
              "{\"version\":\"17.0\"}");
}

TEST_F(AppStoreHost, CancelDoesNothing) {
    // The host is valid but no folder was set, so the chooser returns an empty path and the action
    // has to end without an alert.
    actions().installIntoAppStoreHost(makeHost());
    EXPECT_TRUE(dialogs.alerts.empty());
}

}  // namespace
}  // namespace installer::testing
