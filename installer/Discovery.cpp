/*
 * Locates the host, an installed plug-in and running programs by reading directories and links,
 * and changes nothing on disk; a miss is an empty path or false.
 */
#include "Discovery.h"

#include "BundleInfo.h"
#include "InstallerNames.h"

#include <QDir>
#include <QFileInfo>

namespace installer {

QString findHost(const QStringList& applicationRoots) {
    for (const QString& root : applicationRoots) {
        const QString candidate = QDir(root).filePath(kHostBundleName);
        if (isPackage(candidate)) return QDir::cleanPath(candidate);
    }
    return {};
}

QString scanInstalledProduct(const QString& folder) {
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (isPackage(path)) {
            if (entry.fileName().startsWith(kProductPrefix)) return path;
            continue;
        }
        if (entry.isSymLink()) continue;
        const QString found = scanInstalledProduct(path);
        // The first hit at any depth ends the search, so a second matching copy is not reported.
        if (!found.isEmpty()) return found;
    }
    return {};
}

bool applicationIsRunning(const QString& bundlePath, const QString& procRoot) {
    // The exe links below hold resolved paths, so links in the bundle's path must be resolved
    // before comparing; a missing bundle gives an empty path.
    const QString bundle = QFileInfo(bundlePath).canonicalFilePath();
    if (bundle.isEmpty()) return false;
    // The slash keeps /opt/A.app from matching a program in /opt/A.app2.
    const QString inside = bundle + u'/';
    const QStringList processes = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : processes) {
        bool numeric = false;
        // Process folders have numeric names; entries such as /proc/sys are passed over.
        pid.toLongLong(&numeric);
        if (!numeric) continue;
        // Unreadable entries (other users' processes) give an empty target.
        const QString program = QFileInfo(procRoot + u'/' + pid + QStringLiteral("/exe")).symLinkTarget();
        if (program.startsWith(inside)) return true;
    }
    return false;
}

}  // namespace installer
