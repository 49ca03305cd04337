#include "tools/FileTransfer.h"

#include "tools/FileTransferSteps.h"
#include "tools/RenamePaths.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

QString systemErrorText(int error) {
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

FileTransferResult failure(long code, const QString& message, const QString& newPath = {}) {
    return {code, message, newPath};
}

FileTransferResult failureFromErrno(int error, const QString& newPath) {
    if (error == EEXIST)
        return failure(kTransferFileExists, QStringLiteral("Error: file already exists in destination folder"),
                       newPath);
    return failure(error, systemErrorText(error), newPath);
}

// The checks shared by move and copy. On success `result.newPath` is the
// target; otherwise `result` is the refusal.
bool acceptTarget(const QString& filePath, const QString& folder, FileTransferResult* result) {
    const QString name = QFileInfo(filePath).fileName();
    // The target name is the source's own; one that could leave the folder
    // (empty, ".", "..") is refused.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || folder.isEmpty()) {
        *result = failure(EINVAL, systemErrorText(EINVAL));
        return false;
    }
    if (PathsAreTheSame(FolderOfPath(filePath), folder)) {
        *result = failure(kTransferSameFolder, QStringLiteral("Error: source and destination folders are the same"));
        return false;
    }
    *result = {0, {}, PathInFolder(folder, name)};
    return true;
}

// Copies, verifies and places the copy at `target` without replacing.
int placeCopy(const QByteArray& source, const QByteArray& folder, const QByteArray& target, CopiedFile* copied) {
    if (const int error = CopyToTemporaryFile(source, folder, copied)) return error;
    if (const int error = RenameWithoutReplacing(copied->temporaryPath, target)) {
        ::unlink(copied->temporaryPath.constData());
        return error;
    }
    SyncFolder(folder);
    return 0;
}

// A move that cannot be a rename: the source goes only once its complete
// copy is in place, and that copy is taken back if the source stays.
FileTransferResult moveByCopying(const QByteArray& source, const struct stat& sourceEntry, const QByteArray& folder,
                                 FileTransferResult accepted) {
    const QByteArray target = QFile::encodeName(accepted.newPath);
    CopiedFile copied;
    if (const int error = placeCopy(source, folder, target, &copied)) return failureFromErrno(error, accepted.newPath);

    const FileIdentityStamp entry{sourceEntry.st_dev, sourceEntry.st_ino};
    // A plain file must still be the one copied; a link is removed as a link.
    const bool copiedTheEntry = S_ISLNK(sourceEntry.st_mode) ||
                                (copied.copiedFrom.device == entry.device && copied.copiedFrom.inode == entry.inode);
    int error = copiedTheEntry ? RemoveIfStill(source, entry) : ESTALE;
    if (error) {
        RemoveIfStill(target, copied.copy);
        return failureFromErrno(error, accepted.newPath);
    }
    return accepted;
}

}  // namespace

FileTransferResult moveAFile(const QString& filePath, const QString& folder) {
    FileTransferResult result;
    if (!acceptTarget(filePath, folder, &result)) return result;
    const QByteArray source = QFile::encodeName(filePath);
    const QByteArray folderName = QFile::encodeName(folder);

    struct stat entry {};
    if (::lstat(source.constData(), &entry) != 0) return failureFromErrno(errno, result.newPath);
    if (S_ISDIR(entry.st_mode)) return failureFromErrno(EISDIR, result.newPath);
    // A moved symbolic link could dangle (a relative one surely would), so
    // its data moves instead and the linked file stays where it is.
    if (S_ISLNK(entry.st_mode)) return moveByCopying(source, entry, folderName, result);

    const int error = RenameWithoutReplacing(source, QFile::encodeName(result.newPath));
    if (error == EXDEV || error == EPERM) return moveByCopying(source, entry, folderName, result);
    if (error) return failureFromErrno(error, result.newPath);
    return result;
}

FileTransferResult copyAFile(const QString& filePath, const QString& folder, bool replaceExisting) {
    FileTransferResult result;
    if (!acceptTarget(filePath, folder, &result)) return result;
    const QByteArray source = QFile::encodeName(filePath);
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray target = QFile::encodeName(result.newPath);

    // Only a previous item that is not a folder (nor a link to one) is replaced.
    struct stat existing {};
    const bool targetTaken = FileExistsAtPath(result.newPath);
    const bool replaceable =
        targetTaken && replaceExisting && !(::stat(target.constData(), &existing) == 0 && S_ISDIR(existing.st_mode));
    // Refuse before copying a large file for nothing; placing never replaces anyway.
    if (targetTaken && !replaceable) return failureFromErrno(EEXIST, result.newPath);

    CopiedFile copied;
    if (const int error = CopyToTemporaryFile(source, folderName, &copied))
        return failureFromErrno(error, result.newPath);

    QByteArray aside;
    if (replaceable) {
        const int error = MoveAsideInFolder(target, folderName, &aside);
        if (error && error != ENOENT) {
            ::unlink(copied.temporaryPath.constData());
            return failure(kTransferCannotRemovePrevious,
                           QStringLiteral("Error: can't remove previous file at destination"), result.newPath);
        }
    }

    if (const int error = RenameWithoutReplacing(copied.temporaryPath, target)) {
        ::unlink(copied.temporaryPath.constData());
        FileTransferResult failed = failureFromErrno(error, result.newPath);
        if (!aside.isEmpty() && RenameWithoutReplacing(aside, target) != 0)
            failed.message += QStringLiteral(" (previous file kept as \"%1\")").arg(QFile::decodeName(aside));
        return failed;
    }
    SyncFolder(folderName);
    // The new file is in place; an old one that cannot be removed stays hidden
    // beside it rather than failing a finished copy.
    if (!aside.isEmpty()) ::unlink(aside.constData());
    return result;
}

FileTransferResult transferAFile(long linkManagementType, const QString& filePath, const QString& folder,
                                 bool replaceExisting) {
    switch (linkManagementType) {
        case 0:
            return moveAFile(filePath, folder);
        case 1:
        case 2:
            return copyAFile(filePath, folder, replaceExisting);
        default:
            return failure(EINVAL, systemErrorText(EINVAL));
    }
}
