/*
 * Composes paths from the environment, the user's standard folders and the executable's folder,
 * without creating them or checking that they exist. An unknown data or payload folder gives an
 * empty result, which callers must test before using it as a path.
 */
#include "InstallerLocations.h"

#include "InstallerNames.h"

#include <QDir>
#include <QStandardPaths>

namespace installer {

InstallerLocations InstallerLocations::forInstalledProgram(const QString& executableFolder) {
    InstallerLocations where;
    const QString fromEnvironment = qEnvironmentVariable("LUMORA_INSTALLER_APPLICATIONS");
    // SkipEmptyParts makes "/a::/b" two roots. A value of colons alone gives none, and the
    // defaults are not used then.
    if (!fromEnvironment.isEmpty()) {
        where.applicationRoots = fromEnvironment.split(u':', Qt::SkipEmptyParts);
    } else {
        where.applicationRoots = {QDir(executableFolder).filePath(QStringLiteral("Applications")),
                                  QDir::home().filePath(QStringLiteral("Applications")), QStringLiteral("/opt")};
    }
    where.dataRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    where.payloadFolder = QDir(executableFolder).filePath(kPayloadFolderName);
    const QString settings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Left empty otherwise, which makes readChosenHost return nothing and storeChosenHost return
    // false.
    if (!settings.isEmpty())
        where.chosenHostFile = QDir(settings).filePath(QStringLiteral("Lumora Installer/Chosen Host"));
    return where;
}

QString hostSupportFolder(const InstallerLocations& where) {
    if (where.dataRoot.isEmpty()) return {};
    return QDir(where.dataRoot).filePath(kHostVendorFolder + u'/' + kHostDisplayName);
}

QString installationFolder(const InstallerLocations& where) {
    const QString support = hostSupportFolder(where);
    return support.isEmpty() ? QString() : QDir(support).filePath(kXTensionsFolderName);
}

QString carriedBundlePath(const InstallerLocations& where) {
    // Without this test an empty folder would give a path relative to the current directory.
    if (where.payloadFolder.isEmpty()) return {};
    return QDir(where.payloadFolder).filePath(kProductBundleName);
}

}  // namespace installer
