/*
 * Carries out what the user asks for, talking through UserDialogs and Desktop and leaving the file
 * work to createFolders, placeBundle and removeBundle. install and remove return an AfterAction
 * that tells the window whether its picture of the disk may be out of date; installing into a
 * host's own folder reports its outcome itself. Checks that change nothing on disk come first, so
 * a refusal there leaves everything as it was. The paths of the installed copy and the host come
 * in as arguments and are not remembered between calls.
 */
#include "InstallerActions.h"

#include "BundleInfo.h"
#include "BundleInstall.h"
#include "InstallerNames.h"

#include <QDir>
#include <QFileInfo>

namespace installer {

namespace {

const QString kAppStoreMessage = QStringLiteral(
    "\n                *** FOR APP STORE VERSION OF QUARKXPRESS ONLY ***\n\n"
    "Please select the \u201cXTensions\u201d folder inside your QuarkXPress 2027 application.\n\n"
    "It will automatically open in: QuarkXPress 2027.app \u2192 Contents \u2192 Plugins \u2192 XTensions");

const QString kManualInstallation = QStringLiteral(
    "The system prevented the installer from copying the XTension automatically.\n\n"
    "Two file manager windows have been opened for you:\n\n"
    "\u2022 One showing the XTension file:\n  \u201c%1\u201d\n\n"
    "\u2022 One showing QuarkXPress\u2019s \u201cXTensions\u201d folder.\n\n"
    "\u2192 Please drag the XTension file from the first window into the XTensions folder shown in the "
    "second window. (The file manager may ask for your password \u2014 this is normal.)\n\n"
    "\u2192 Relaunch QuarkXPress when finished.");

// The XTensions folder inside a host bundle (Contents/Plugins/XTensions): the
// one place outside the user's folder that a host loads plug-ins from.
bool isHostsOwnXTensionsFolder(const QString& folder) {
    // cleanPath drops a trailing slash, which would leave fileName empty. For
    // /opt/Host.app/Contents/Plugins/XTensions the last three names are compared from the end, and
    // isPackage then tests /opt/Host.app.
    const QFileInfo xtensions(QDir::cleanPath(folder));
    const QFileInfo plugins(xtensions.path());
    const QFileInfo contents(plugins.path());
    return xtensions.fileName() == kXTensionsFolderName && plugins.fileName() == QLatin1String("Plugins") &&
           contents.fileName() == QLatin1String("Contents") && isPackage(contents.path());
}

bool folderIsWritable(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

}  // namespace

InstallerActions::InstallerActions(InstallerLocations where, UserDialogs& dialogs, Desktop& desktop)
    : where_(std::move(where)), dialogs_(dialogs), desktop_(desktop) {}

void InstallerActions::fail(const QString& message, const QString& informative) {
    dialogs_.beep();
    dialogs_.alert(notice(message, informative));
}

QString InstallerActions::installErrorText(const QString& error) const {
    return QStringLiteral("Error: %1. If problem persists, please contact Norvel Software: %2")
        .arg(error, kMakerAddress);
}

QString InstallerActions::chooseApplication() {
    // value(0) gives an empty string when there are no roots, where first() would need one.
    const QString start = where_.applicationRoots.value(0);
    const QString chosen = dialogs_.chooseApplication(start, QStringLiteral("Select QuarkXPress 2027 application:"));
    if (chosen.isEmpty()) return {};

    const QString name = QFileInfo(chosen).fileName();
    if (name.contains(QLatin1String("QuarkXPress"))) {
        // A bundle without a readable or recognised version yields 0, so it is questioned like a
        // wrong one and the alert shows 0.x.x.
        const int major = hostMajorVersion(chosen);
        if (major == kRequiredHostMajor) return chosen;
        dialogs_.beep();
        // The result of alert is read as true for the first button. Here that is Cancel, in the
        // alert further down it is Continue Anyway, so the two results are used the opposite way
        // round.
        const bool cancelled = dialogs_.alert(
            {AlertStyle::Critical, QStringLiteral("QuarkXPress version %1.x.x required.").arg(kRequiredHostMajor),
             QStringLiteral("You selected: QuarkXPress %1.x.x").arg(major), QStringLiteral("Cancel"),
             QStringLiteral("Continue Anyway")});
        return cancelled ? QString() : chosen;
    }
    dialogs_.beep();
    const bool accepted =
        dialogs_.alert({AlertStyle::Critical, QStringLiteral("Application does not seem to be QuarkXPress."), QString(),
                        QStringLiteral("Continue Anyway"), QStringLiteral("Cancel")});
    return accepted ? chosen : QString();
}

// The order matters: both paths are settled before createFolders touches the disk, and placeBundle
// needs the destination folder to exist. The argument is the copy to replace; an empty one makes
// this a first installation.
AfterAction InstallerActions::install(const QString& installedProductPath) {
    const QString destination = installationFolder(where_);
    if (destination.isEmpty()) {
        fail(QStringLiteral("Cannot find installation path."),
             QStringLiteral("Please contact Norvel Software %1 for more information").arg(kMakerAddress));
        return AfterAction::Nothing;
    }
    const QString source = carriedBundlePath(where_);
    if (source.isEmpty() || !isPackage(source)) {
        fail(QStringLiteral("Cannot find product inside installer."), QString());
        return AfterAction::Refresh;  // nothing was touched
    }

    // Nothing else makes the user's XTensions folder on this system before
    // the host's first start, and a fresh account must still be able to install.
    if (const std::error_code error = createFolders(toPath(destination))) {
        fail(QStringLiteral("An error occurred while installing."), installErrorText(errorText(error)));
        return AfterAction::Refresh;
    }
    const PlacementResult result = placeBundle({source, destination, installedProductPath});
    switch (result.failure) {
        case PlacementFailure::None:
            break;
        case PlacementFailure::PreviousCopyStuck:
            fail(QStringLiteral("Cannot remove previous version."), installErrorText(errorText(result.error)));
            // The old copy could not be moved and still has its name, so what the window shows
            // still holds.
            return AfterAction::Nothing;
        case PlacementFailure::CopyFailed:
            fail(QStringLiteral("An error occurred while installing."), installErrorText(errorText(result.error)));
            return AfterAction::Refresh;  // the previous copy, if any, is still in place
    }
    // Replacing a copy asks for a fresh installer process, a first installation only for a new
    // scan.
    return installedProductPath.isEmpty() ? AfterAction::Refresh : AfterAction::Relaunch;
}

AfterAction InstallerActions::remove(const QString& installedProductPath) {
    if (const std::error_code error = removeBundle(installedProductPath)) {
        fail(QStringLiteral("Cannot remove previous version."), QStringLiteral("Error: %1").arg(errorText(error)));
    }
    // Also after a failure, since removeBundle can fail once the bundle has already left its name.
    return AfterAction::Refresh;
}

// Each check that fails shows its own alert and returns, going from the chosen folder to the
// payload to write access, so nothing is copied until all have passed. Cancelling the chooser is
// silent.
void InstallerActions::installIntoAppStoreHost(const QString& applicationPath) {
    // Without a known host the chooser starts where the host would be looked for.
    const QString start = applicationPath.isEmpty()
                              ? where_.applicationRoots.value(0)
                              : QDir(applicationPath).filePath(QStringLiteral("Contents/Plugins/XTensions"));
    const QString chosen = dialogs_.chooseFolder(start, QStringLiteral("Select XTensions folder"), kAppStoreMessage);
    if (chosen.isEmpty()) return;

    // Only there does the host load what is copied: elsewhere the install
    // would be reported complete and never take effect.
    if (!isHostsOwnXTensionsFolder(chosen)) {
        return fail(QStringLiteral("Incorrect Folder"),
                    QStringLiteral("Please select the XTensions folder located inside QuarkXPress.\n"
                                   "The installation cannot continue."));
    }
    if (where_.payloadFolder.isEmpty() || !QFileInfo(where_.payloadFolder).isDir()) {
        return fail(QStringLiteral("Cannot find product inside installer."),
                    QStringLiteral("The installation file could not be found."));
    }
    // The result cannot be empty here, since the payload folder was checked just above.
    const QString source = carriedBundlePath(where_);
    if (!QFileInfo::exists(source)) {
        return fail(QStringLiteral("Cannot find XTension"),
                    QStringLiteral("The XTension file was not found in the installer package."));
    }
    if (!folderIsWritable(chosen)) {
        return fail(QStringLiteral("Permission Denied"),
                    QStringLiteral("The system did not allow access to the selected XTensions folder."));
    }

    // No previous copy is named, so a bundle of the same name already in the folder is not
    // replaced: the rename fails and the manual way below follows.
    if (placeBundle({source, chosen, QString()}).ok()) {
        dialogs_.alert(
            notice(QStringLiteral("Installation Complete"),
                   QStringLiteral("The XTension has been successfully installed.\nYou can now launch QuarkXPress.")));
        return;
    }
    // The message speaks of a first and a second window, so the payload folder is opened before
    // the target.
    desktop_.openFolder(where_.payloadFolder);
    desktop_.openFolder(chosen);
    fail(QStringLiteral("Manual Installation Required"), kManualInstallation.arg(kProductBundleName));
}

}  // namespace installer
