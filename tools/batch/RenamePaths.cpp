/*
 * Answers questions about paths and names for the file tools, partly from the file system and
 * partly from the text alone. The tests differ in how they treat symbolic links: sameness follows
 * them, while existence and the freeing of a path look at the directory entry itself.
 */
#include "tools/batch/RenamePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

fs::path toFsPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

}  // namespace

bool PathsAreTheSame(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    std::error_code error;
    const bool same = fs::equivalent(toFsPath(a), toFsPath(b), error);
    if (!error) return same;
    // At least one of them does not exist: only the text can tell.
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

bool FileExistsAtPath(const QString& path) {
    if (path.isEmpty()) return false;
    std::error_code error;
    // symlink_status does not follow the link, so a dangling one still counts as an item.
    return fs::exists(fs::symlink_status(toFsPath(path), error));
}

bool RenamingAwayFreesPath(const QString& movedPath, const QString& target) {
    if (movedPath.isEmpty() || target.isEmpty()) return false;
    struct stat moved {};
    struct stat existing {};
    if (::lstat(QFile::encodeName(movedPath).constData(), &moved) != 0) return false;
    if (::lstat(QFile::encodeName(target).constData(), &existing) != 0) return false;
    // Renaming a.tif to A.tif on a case-insensitive volume finds one inode with one link, so the
    // target becomes free. With two hard links the count is 2 and the other name would stay, so
    // the answer is false.
    return moved.st_dev == existing.st_dev && moved.st_ino == existing.st_ino && existing.st_nlink == 1;
}

QString FolderOfPath(const QString& path) {
    return QFileInfo(path).path();
}

QString PathInFolder(const QString& folder, const QString& name) {
    // The root already ends in a slash: "/" and "a.tif" give "/a.tif", not "//a.tif".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool NameHasControlCharacter(const QString& name) {
    return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool NameIsTooLong(const QString& name) {
    // The longest name the Linux file systems take, in bytes of its encoding.
    constexpr qsizetype kMaxNameBytes = 255;
    // Bytes count, not characters: in UTF-8, 128 two-byte letters make 256 bytes and are too long.
    return QFile::encodeName(name).size() > kMaxNameBytes;
}
