/*
 * Decides whether a path lies in a trash folder by comparing path text once symbolic links are
 * resolved on both sides. isPathInTrash gets its candidates from trashDirectoriesFor, which finds
 * the volume through the volumeTopDir callback and lists just the folders that exist at that
 * moment. No result is kept between calls, so a trash folder created later is found by the next
 * call.
 */
#include "platform/Trash.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The path with symbolic links resolved as far as it exists, so a trash
// folder reached through a link is still recognised.
QString resolvedPath(const QString& path) {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString existing = clean;
    QString rest;
    // Moves missing trailing names into `rest` until something exists. With /a/link pointing to /b
    // and no x below it, /a/link/x/y leaves rest as "x/y" and gives /b/x/y.
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        const QString parent = info.path();
        if (parent == existing) break;
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString base = canonical.isEmpty() ? existing : canonical;
    // cleanPath drops the doubled slash that appears when the base is the root.
    return rest.isEmpty() ? base : QDir::cleanPath(base + QLatin1Char('/') + rest);
}

QString deepestExistingFolder(const QString& resolved) {
    QString dir = resolved;
    // Climbs from a file or a missing name to a directory, since volumeTopDir expects an existing
    // path; the root is its own parent and ends the loop.
    while (!QFileInfo(dir).isDir()) {
        const QString parent = QFileInfo(dir).path();
        if (parent == dir) break;
        dir = parent;
    }
    return dir;
}

// $topdir/.Trash is usable only as a real directory with the sticky bit;
// anything else could be planted by another user.
bool isSharedTrashUsable(const QString& sharedTrash) {
    struct stat st {};
    // lstat examines a link itself, where stat would follow it and accept a link to a directory.
    if (::lstat(QFile::encodeName(sharedTrash).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
}

bool isExistingDir(const QString& path) {
    const QFileInfo info(path);
    return info.isDir();
}

bool encloses(const QString& folder, const QString& path) {
    // The added slash keeps /t/Trash from matching /t/Trash-old/a, or itself.
    return path.startsWith(folder + QLatin1Char('/'));
}

}  // namespace

TrashLocations TrashLocations::forCurrentUser() {
    TrashLocations where;
    where.homeTrash =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Trash"));
    where.volumeTopDir = [](const QString& existingPath) { return QStorageInfo(existingPath).rootPath(); };
    where.uid = ::getuid();
    return where;
}

QStringList trashDirectoriesFor(const QString& path, const TrashLocations& where) {
    QStringList folders;
    if (!where.homeTrash.isEmpty() && isExistingDir(where.homeTrash)) folders << resolvedPath(where.homeTrash);

    // Without a callback, or with an empty answer from it, the home trash is the sole candidate.
    const QString top = where.volumeTopDir ? where.volumeTopDir(deepestExistingFolder(resolvedPath(path))) : QString();
    if (top.isEmpty()) return folders;

    const QString uid = QString::number(where.uid);
    const QString sharedTrash = QDir(top).filePath(QStringLiteral(".Trash"));
    const QString sharedUserTrash = QDir(sharedTrash).filePath(uid);
    if (isSharedTrashUsable(sharedTrash) && isExistingDir(sharedUserTrash)) folders << resolvedPath(sharedUserTrash);
    const QString userTrash = QDir(top).filePath(QStringLiteral(".Trash-") + uid);
    if (isExistingDir(userTrash)) folders << resolvedPath(userTrash);
    return folders;
}

bool isPathInTrash(const QString& path, const TrashLocations& where) {
    if (path.isEmpty()) return false;
    const QString resolved = resolvedPath(path);
    for (const QString& folder : trashDirectoriesFor(path, where)) {
        if (encloses(folder, resolved)) return true;
    }
    return false;
}

}  // namespace platform
