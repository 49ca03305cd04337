/*
 * Moves one file to a new name in its folder, has the caller's relink step point the box there,
 * and undoes the move when that step fails. RenameAndRelink() sets the order: name check, rename,
 * relink, and on failure a rename back through the same RenameInFolder(). The lower steps report
 * errno values, with a path as the message when a file is left under a hidden name;
 * RenameFailure() turns the code of a failed first rename into the text for the row. Nothing is
 * kept between calls.
 */
#include "tools/rename/RenameFileStep.h"

#include "tools/batch/FileTransferSteps.h"
#include "tools/batch/RenamePaths.h"
#include "tools/batch/ToolsBatchState.h"
#include "tools/rename/RenamePlan.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

// This is the strerror_r that returns the text: the pointer may lead to a fixed string instead of
// `buffer`, so the returned value is what gets read.
QString systemErrorText(int error) {
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

// "Cat.jpg" and "cat.jpg" count, two identical names do not.
bool differOnlyInCase(const QString& a, const QString& b) {
    return a != b && a.compare(b, Qt::CaseInsensitive) == 0;
}

// A case-only rename on a case-insensitive folder: the new name already
// finds the file itself, so it leaves by a hidden name and comes back under
// the new one, or back under its old one when that fails.
Result<void> renameThroughHiddenName(const QByteArray& from, const QByteArray& to, const QByteArray& folder) {
    QByteArray aside;
    if (const int error = MoveAsideInFolder(from, folder, &aside)) return Failure{error, {}};
    // Where the folder is case-sensitive after all, another item may really hold the new name;
    // this step then fails instead of replacing it, and the file goes back.
    const int error = RenameWithoutReplacing(aside, to);
    if (error == 0) return Success();
    // The first error is reported even when the way back fails too, since it is the reason; the
    // message then tells where the file stands.
    if (RenameWithoutReplacing(aside, from) != 0) return Failure{error, QFile::decodeName(aside)};
    return Failure{error, {}};
}

Result<void> renamedWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (const int error = RenameWithoutReplacing(from, to)) return Failure{error, {}};
    return Success();
}

}  // namespace

Result<void> CheckFileName(const QString& name) {
    const auto refused = [](const char* why) { return Failure{EINVAL, QString::fromUtf8(why)}; };
    if (name.isEmpty()) return refused("Name cannot be empty");
    if (name.contains(QLatin1Char('/'))) return refused("Name cannot contain '/'");
    // This covers "." and ".." as well, which stand for folders.
    if (name.startsWith(QLatin1Char('.'))) return refused("Name cannot start with '.'");
    if (name.contains(QChar(u'\0'))) return refused("Name cannot contain a NUL character");
    if (NameHasControlCharacter(name))
        return refused("Name cannot contain a line feed, a tab or another control character");
    if (name.endsWith(QLatin1Char('.'))) return refused("Name cannot end with '.'");
    // back() needs at least one character, so the empty name has to be refused before this line.
    if (name.back().isSpace()) return refused("Name cannot end with a space");
    if (NameIsTooLong(name)) return refused("Name is too long: a file name can have at most 255 bytes");
    return Success();
}

Result<void> RenameInFolder(const QString& fromPath, const QString& toPath, const FolderCaseLookup& folderCase) {
    const QByteArray from = QFile::encodeName(fromPath);
    const QByteArray to = QFile::encodeName(toPath);
    if (differOnlyInCase(QFileInfo(fromPath).fileName(), QFileInfo(toPath).fileName())) {
        const QString folder = FolderOfPath(fromPath);
        const FolderCase answer = folderCase ? folderCase(folder) : ProbeFolderCase(folder);
        // Any answer but Sensitive takes the detour: it works on a case-sensitive folder too, at
        // the cost of a second rename.
        if (answer != FolderCase::Sensitive) return renameThroughHiddenName(from, to, QFile::encodeName(folder));
    }
    return renamedWithoutReplacing(from, to);
}

// Taken names and missing permission get codes of their own, 516 and 513; any other errno value is
// passed on unchanged with the system's text.
Failure RenameFailure(int error, const QString& oldName, const QString& newName) {
    if (error == EEXIST || error == ENOTEMPTY)
        return {kRenameFileExists, QStringLiteral("A file named “%1” already exists in the same folder.").arg(newName)};
    if (error == EACCES || error == EPERM)
        return {kRenameNotPermitted,
                QStringLiteral("Could not rename “%1”. The file may be locked or you may not have permission to "
                               "modify it.")
                    .arg(oldName)};
    return {error, systemErrorText(error)};
}

Result<RenamedFile> RenameAndRelink(long pictureID, const QString& filePath, const QString& newName,
                                    const FolderCaseLookup& folderCase, const RelinkStep& relink) {
    if (newName.isEmpty()) return Failure{kRenameNoNewName, QStringLiteral("Error: no name to rename")};
    if (const Result<void> named = CheckFileName(newName); !named) return named.failure();
    const QString newPath = PathInFolder(FolderOfPath(filePath), newName);

    if (const Result<void> moved = RenameInFolder(filePath, newPath, folderCase); !moved) {
        Failure failed = RenameFailure(static_cast<int>(moved.code()), QFileInfo(filePath).fileName(), newName);
        // The message of a failed RenameInFolder() is a path, not a text for the user: it is set
        // only when the file is stuck under its hidden name.
        if (const QString keptAs = moved.message(); !keptAs.isEmpty())
            failed.message += QStringLiteral(" The file is kept as “%1”.").arg(keptAs);
        return failed;
    }

    // From here on the file has its new name, so a failure must try the way back. A relink failure
    // with code 0 is reported as -1, so that it cannot read as success.
    const Result<QString> linked = relink(pictureID, newPath);
    if (linked) return RenamedFile{newPath, linked.value()};

    // The box still names the old file: give the file its old name back.
    Failure failed{linked.code() ? linked.code() : -1, linked.message()};
    if (const Result<void> back = RenameInFolder(newPath, filePath, folderCase); !back) {
        // Empty means that the file still has `newName`; otherwise a case-only return stopped
        // halfway, and the hidden name is shown.
        const QString keptAs = back.message();
        failed.message += QStringLiteral(" The file keeps the name “%1” (%2).")
                              .arg(keptAs.isEmpty() ? newName : QFileInfo(keptAs).fileName(),
                                   systemErrorText(static_cast<int>(back.code())));
    }
    // The relink's code is returned whether or not the file got its old name back; only the text
    // tells the two apart.
    return failed;
}

FolderCaseLookup ProbingFolderCaseLookup() {
    return [](const QString& folder) { return ProbeFolderCase(folder); };
}

long RenameRowResult::runStatus() const {
    return step ? RenameRunRenamed : RenameRunFailed;
}

QString RenameRowResult::rowMessage() const {
    if (step) return step->relinkNote;
    const QString reason = step.message().isEmpty() ? QStringLiteral("Rename failed") : step.message();
    return RowFailureText(reason, step.code());
}
