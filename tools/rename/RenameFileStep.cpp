#include "tools/rename/RenameFileStep.h"

#include "tools/batch/FileTransferSteps.h"
#include "tools/batch/RenamePaths.h"
#include "tools/batch/ToolsBatchState.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

QString systemErrorText(int error) {
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(error, buffer, sizeof buffer));
}

bool differOnlyInCase(const QString& a, const QString& b) {
    return a != b && a.compare(b, Qt::CaseInsensitive) == 0;
}

// A case-only rename on a case-insensitive folder: the new name already
// finds the file itself, so it leaves by a hidden name and comes back under
// the new one, or back under its old one when that fails.
int renameThroughHiddenName(const QByteArray& from, const QByteArray& to, const QByteArray& folder, QString* keptAs) {
    QByteArray aside;
    if (const int error = MoveAsideInFolder(from, folder, &aside)) return error;
    const int error = RenameWithoutReplacing(aside, to);
    if (error == 0) return 0;
    if (RenameWithoutReplacing(aside, from) != 0 && keptAs) *keptAs = QFile::decodeName(aside);
    return error;
}

}  // namespace

QString FileNameRefusal(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("Name cannot be empty");
    if (name.contains(QLatin1Char('/'))) return QStringLiteral("Name cannot contain '/'");
    if (name.startsWith(QLatin1Char('.'))) return QStringLiteral("Name cannot start with '.'");
    if (name.contains(QChar(u'\0'))) return QStringLiteral("Name cannot contain a NUL character");
    if (NameHasControlCharacter(name))
        return QStringLiteral("Name cannot contain a line feed, a tab or another control character");
    if (name.endsWith(QLatin1Char('.'))) return QStringLiteral("Name cannot end with '.'");
    if (name.back().isSpace()) return QStringLiteral("Name cannot end with a space");
    if (NameIsTooLong(name)) return QStringLiteral("Name is too long: a file name can have at most 255 bytes");
    return {};
}

int RenameInFolder(const QString& fromPath, const QString& toPath, const FolderCaseLookup& folderCase,
                   QString* keptAs) {
    const QByteArray from = QFile::encodeName(fromPath);
    const QByteArray to = QFile::encodeName(toPath);
    if (differOnlyInCase(QFileInfo(fromPath).fileName(), QFileInfo(toPath).fileName())) {
        const QString folder = FolderOfPath(fromPath);
        const FolderCase answer = folderCase ? folderCase(folder) : ProbeFolderCase(folder);
        if (answer != FolderCase::Sensitive)
            return renameThroughHiddenName(from, to, QFile::encodeName(folder), keptAs);
    }
    return RenameWithoutReplacing(from, to);
}

RenameStepOutcome RenameFailure(int error, const QString& oldName, const QString& newName) {
    if (error == EEXIST || error == ENOTEMPTY)
        return {
            kRenameFileExists, QStringLiteral("A file named “%1” already exists in the same folder.").arg(newName), {}};
    if (error == EACCES || error == EPERM)
        return {kRenameNotPermitted,
                QStringLiteral("Could not rename “%1”. The file may be locked or you may not have permission to "
                               "modify it.")
                    .arg(oldName),
                {}};
    return {error, systemErrorText(error), {}};
}

RenameStepOutcome RenameAndRelink(long pictureID, const QString& filePath, const QString& newName,
                                  const FolderCaseLookup& folderCase, const RelinkStep& relink) {
    if (newName.isEmpty()) return {kRenameNoNewName, QStringLiteral("Error: no name to rename"), {}};
    if (const QString refusal = FileNameRefusal(newName); !refusal.isEmpty()) return {EINVAL, refusal, {}};
    const QString newPath = PathInFolder(FolderOfPath(filePath), newName);

    QString keptAs;
    if (const int error = RenameInFolder(filePath, newPath, folderCase, &keptAs)) {
        RenameStepOutcome failed = RenameFailure(error, QFileInfo(filePath).fileName(), newName);
        failed.newPath = newPath;
        if (!keptAs.isEmpty()) failed.message += QStringLiteral(" The file is kept as “%1”.").arg(keptAs);
        return failed;
    }

    const Result<QString> linked = relink(pictureID, newPath);
    if (linked) return {0, linked.value(), newPath};

    // The box still names the old file: give the file its old name back.
    RenameStepOutcome failed{linked.code(), linked.message(), newPath};
    if (failed.code == 0) failed.code = -1;
    keptAs.clear();
    if (const int error = RenameInFolder(newPath, filePath, folderCase, &keptAs))
        failed.message += QStringLiteral(" The file keeps the name “%1” (%2).")
                              .arg(keptAs.isEmpty() ? newName : QFileInfo(keptAs).fileName(), systemErrorText(error));
    return failed;
}

FolderCaseLookup ProbingFolderCaseLookup() {
    return [](const QString& folder) { return ProbeFolderCase(folder); };
}

QString RenameRowFailureText(const QString& message, long code) {
    return RowFailureText(message.isEmpty() ? QStringLiteral("Rename failed") : message, code);
}
