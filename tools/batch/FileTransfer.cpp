#include "tools/batch/FileTransfer.h"

#include "platform/FileStepGuard.h"
#include "tools/batch/FileTransferSteps.h"
#include "tools/batch/RenamePaths.h"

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

Failure failureFromErrno(int error) {
    if (error == EEXIST)
        return Failure{kTransferFileExists, QStringLiteral("Error: file already exists in destination folder")};
    // The copy step's word for a source that changed while it was read.
    if (error == EAGAIN) return Failure{EAGAIN, QStringLiteral("Error: the file changed while it was being copied")};
    return Failure{error, systemErrorText(error)};
}

void reach(const TransferStepHook& hook, TransferStep step) {
    if (hook) hook(step);
}

TransferredFile succeeded(const QString& newPath, const CopiedFile& copied) {
    TransferredFile placed{newPath, {}};
    if (copied.attributesDropped)
        placed.note = QStringLiteral(
            "The destination cannot keep the file's extended attributes (comments, "
            "origin); the copy has none.");
    return placed;
}

// The checks shared by move and copy: the target's path, or the refusal.
Result<QString> acceptTarget(const QString& filePath, const QString& folder) {
    const QString name = QFileInfo(filePath).fileName();
    // The target name is the source's own; one that could leave the folder
    // (empty, ".", "..") is refused.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || folder.isEmpty())
        return Failure{EINVAL, systemErrorText(EINVAL)};
    if (PathsAreTheSame(FolderOfPath(filePath), folder))
        return Failure{kTransferSameFolder, QStringLiteral("Error: source and destination folders are the same")};
    return PathInFolder(folder, name);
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

Failure changedWhileMoved() {
    return Failure{EAGAIN, QStringLiteral("Error: the file changed while it was being moved; the original and the "
                                          "copy were both kept")};
}

// The entry at `path` is the one `before` described, with the same size and
// modification time (its change time moves with a rename).
bool sameContentAs(const QByteArray& path, const struct stat& before) {
    struct stat now {};
    return ::lstat(path.constData(), &now) == 0 && now.st_dev == before.st_dev && now.st_ino == before.st_ino &&
           now.st_size == before.st_size && now.st_mtim.tv_sec == before.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

// A move that cannot be a rename: the source goes only once its complete
// copy is in place, and that copy is taken back if the source stays.
Result<TransferredFile> moveByCopying(const QByteArray& source, const struct stat& sourceEntry,
                                      const QByteArray& folder, const QString& newPath, const TransferStepHook& hook) {
    const QByteArray target = QFile::encodeName(newPath);
    CopiedFile copied;
    if (const int error = placeCopy(source, folder, target, &copied)) return failureFromErrno(error);
    reach(hook, TransferStep::CopyPlaced);

    // An edit made after the copy was read (or a file put in the source's
    // place) is not in the copy: removing the source would lose it.
    if (!PathUnchangedSince(source, sourceEntry)) return changedWhileMoved();

    const FileIdentityStamp entry{sourceEntry.st_dev, sourceEntry.st_ino};
    // A plain file must still be the one copied; a link is removed as a link.
    const bool copiedTheEntry = S_ISLNK(sourceEntry.st_mode) ||
                                (copied.copiedFrom.device == entry.device && copied.copiedFrom.inode == entry.inode);
    QByteArray aside;
    // The original leaves its name before it goes: a program that opens it
    // from now on finds nothing to write to. Checked once more there, it is
    // removed (an interruption leaves it set aside, which the leftover sweep
    // puts back).
    int error = copiedTheEntry
                    ? MoveAsideInFolder(source, QFile::encodeName(FolderOfPath(QFile::decodeName(source))), &aside)
                    : ESTALE;
    if (!error) reach(hook, TransferStep::SourceSetAside);
    if (!error && !sameContentAs(aside, sourceEntry)) {
        if (RenameWithoutReplacing(aside, source) != 0) {
            Failure kept = changedWhileMoved();
            kept.message += QStringLiteral(" (the original as \"%1\")").arg(QFile::decodeName(aside));
            return kept;
        }
        return changedWhileMoved();
    }
    if (!error) error = RemoveIfStill(aside, entry);
    if (error) {
        if (!aside.isEmpty()) RenameWithoutReplacing(aside, source);
        RemoveIfStill(target, copied.copy);
        return failureFromErrno(error);
    }
    SyncFolder(QFile::encodeName(FolderOfPath(QFile::decodeName(source))));
    return succeeded(newPath, copied);
}

// Puts the new file in place of the previous one in one step, then removes
// the previous one. Returns an errno value; ExchangeUnsupported() ones ask
// for the set-aside order instead.
int exchangeWithPrevious(const CopiedFile& copied, const QByteArray& target, const QByteArray& folder,
                         const TransferStepHook& hook) {
    if (const int error = ExchangeEntries(copied.temporaryPath, target)) return error;
    reach(hook, TransferStep::PreviousExchanged);
    SyncFolder(folder);
    // A folder that took the name since it was checked goes back untouched.
    struct stat previous {};
    if (::lstat(copied.temporaryPath.constData(), &previous) == 0 && S_ISDIR(previous.st_mode)) {
        if (ExchangeEntries(copied.temporaryPath, target) == 0) ::unlink(copied.temporaryPath.constData());
        return EEXIST;
    }
    // The new file is in place; an old one that cannot be removed stays hidden
    // beside it rather than failing a finished copy.
    ::unlink(copied.temporaryPath.constData());
    return 0;
}

// The order for file systems without an atomic exchange: the previous file
// is set aside under a name that records its own, then the new one placed.
Result<TransferredFile> replaceBySettingAside(const CopiedFile& copied, const QByteArray& target,
                                              const QByteArray& folder, const QString& newPath,
                                              const TransferStepHook& hook) {
    QByteArray aside;
    const int asideError = MoveAsideInFolder(target, folder, &aside);
    if (asideError && asideError != ENOENT) {
        ::unlink(copied.temporaryPath.constData());
        return Failure{kTransferCannotRemovePrevious,
                       QStringLiteral("Error: can't remove previous file at destination")};
    }
    if (!aside.isEmpty()) reach(hook, TransferStep::PreviousSetAside);

    if (const int error =
            RenameWithoutReplacing(copied.temporaryPath, target, [&] { reach(hook, TransferStep::NameClaimed); })) {
        ::unlink(copied.temporaryPath.constData());
        Failure failed = failureFromErrno(error);
        if (!aside.isEmpty() && RenameWithoutReplacing(aside, target) != 0)
            failed.message += QStringLiteral(" (previous file kept as \"%1\")").arg(QFile::decodeName(aside));
        return failed;
    }
    SyncFolder(folder);
    if (!aside.isEmpty()) ::unlink(aside.constData());
    return succeeded(newPath, copied);
}

}  // namespace

Result<TransferredFile> moveAFile(const QString& filePath, const QString& folder, const TransferStepHook& hook) {
    const Result<QString> accepted = acceptTarget(filePath, folder);
    if (!accepted) return accepted.failure();
    const QString& newPath = accepted.value();
    const QByteArray source = QFile::encodeName(filePath);
    const QByteArray folderName = QFile::encodeName(folder);

    struct stat entry {};
    if (::lstat(source.constData(), &entry) != 0) return failureFromErrno(errno);
    if (S_ISDIR(entry.st_mode)) return failureFromErrno(EISDIR);
    // A moved symbolic link could dangle (a relative one surely would), so
    // its data moves instead and the linked file stays where it is.
    if (S_ISLNK(entry.st_mode)) return moveByCopying(source, entry, folderName, newPath, hook);

    const int error =
        RenameWithoutReplacing(source, QFile::encodeName(newPath), [&] { reach(hook, TransferStep::NameClaimed); });
    if (error == EXDEV || error == EPERM) return moveByCopying(source, entry, folderName, newPath, hook);
    if (error) return failureFromErrno(error);
    return TransferredFile{newPath, {}};
}

Result<TransferredFile> copyAFile(const QString& filePath, const QString& folder, bool replaceExisting,
                                  const TransferStepHook& hook) {
    const Result<QString> accepted = acceptTarget(filePath, folder);
    if (!accepted) return accepted.failure();
    const QString& newPath = accepted.value();
    const QByteArray source = QFile::encodeName(filePath);
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray target = QFile::encodeName(newPath);

    // Only a previous item that is not a folder (nor a link to one) is replaced.
    struct stat existing {};
    const bool targetTaken = FileExistsAtPath(newPath);
    const bool replaceable =
        targetTaken && replaceExisting && !(::stat(target.constData(), &existing) == 0 && S_ISDIR(existing.st_mode));
    // Refuse before copying a large file for nothing; placing never replaces anyway.
    if (targetTaken && !replaceable) return failureFromErrno(EEXIST);

    CopiedFile copied;
    if (const int error = CopyToTemporaryFile(source, folderName, &copied)) return failureFromErrno(error);

    if (replaceable) {
        const int error = exchangeWithPrevious(copied, target, folderName, hook);
        if (!error) return succeeded(newPath, copied);
        if (ExchangeUnsupported(error)) return replaceBySettingAside(copied, target, folderName, newPath, hook);
        // ENOENT: the previous file went meanwhile, so there is nothing to replace.
        if (error != ENOENT) {
            ::unlink(copied.temporaryPath.constData());
            return failureFromErrno(error);
        }
    }
    if (const int error = RenameWithoutReplacing(copied.temporaryPath, target)) {
        ::unlink(copied.temporaryPath.constData());
        return failureFromErrno(error);
    }
    SyncFolder(folderName);
    return succeeded(newPath, copied);
}

Result<TransferredFile> transferAFile(long linkManagementType, const QString& filePath, const QString& folder,
                                      bool replaceExisting, const TransferStepHook& hook) {
    // What a project links is outside input: only picture files outside the
    // system's and the home's hidden folders move, into no such folder.
    if (const Result<void> file = platform::CheckFileStep(filePath); !file) return file.failure();
    if (const Result<void> into = platform::CheckDestinationFolder(folder); !into) return into.failure();
    switch (linkManagementType) {
        case 0:
            return moveAFile(filePath, folder, hook);
        case 1:
        case 2:
            return copyAFile(filePath, folder, replaceExisting, hook);
        default:
            return Failure{EINVAL, systemErrorText(EINVAL)};
    }
}
