#pragma once

// One picture file to a new name in its own folder, and its box to the file
// under that name. Shared by the rename batch and the in-place rename.
//
// - Never replaces an existing item: a name that is taken fails with 516,
//   even when the plan expected an earlier rename to free it.
// - A name that differs from the old one only in letter case goes through a
//   hidden temporary name where the folder is (or may be) case-insensitive.
// - When the box cannot be relinked, the file gets its old name back, so no
//   box is left pointing at a name that no longer exists.

#include "platform/FolderCase.h"
#include "platform/Result.h"

#include <QString>

#include <functional>

// Result codes besides 0 and the file system's errno values.
inline constexpr long kRenameNoNewName = -15000;
inline constexpr long kRenameFileExists = 516;
inline constexpr long kRenameNotPermitted = 513;

// How a folder tells names apart; asked only for a case-only rename.
using FolderCaseLookup = std::function<FolderCase(const QString& folder)>;
// Relinks a picture to a path on the main thread; the caller decides how to
// get there (directly, or through its job).
using RelinkStep = std::function<Result<QString>(long pictureID, const QString& newPath)>;

// A file under its new name, its box relinked there.
struct RenamedFile {
    QString newPath;
    QString relinkNote;  // the relink's note, shown on the row
};

// One row's result, for the tools list (main thread): the picture and its
// rename step.
struct RenameRowResult {
    long pictureID = 0;
    Result<RenamedFile> step;

    // RenameRunStatus: renamed or failed.
    long runStatus() const;
    // `rename_relinkErrorMessage`: the relink's note on success, "%@ (%ld)"
    // on failure ("Rename failed" when the failure has no message).
    QString rowMessage() const;
};

// Whether a new name can be a file name here; a refused name fails (EINVAL)
// with the refusal's text. The name is taken as it is.
Result<void> CheckFileName(const QString& name);

// Renames the item at `fromPath` to `toPath` (same folder) without replacing.
// A failure's code is the errno value. Its message is empty when the item
// kept its old name, or the path of the hidden name a case-only rename left
// it under when it could neither finish nor go back.
Result<void> RenameInFolder(const QString& fromPath, const QString& toPath, const FolderCaseLookup& folderCase);

// The code and text of a failed rename of `oldName` to `newName`.
Failure RenameFailure(int error, const QString& oldName, const QString& newName);

// Renames the file of picture `pictureID` at `filePath` to `newName` and
// relinks the picture; the relink's failure renames the file back. The
// relink step runs once, after the file has its new name. Callers ask
// platform/FileStepGuard first, of the file under the name the plan saw (a
// batch's parked file has a hidden name of the batch's own).
Result<RenamedFile> RenameAndRelink(long pictureID, const QString& filePath, const QString& newName,
                                    const FolderCaseLookup& folderCase, const RelinkStep& relink);

// The probe of platform/FolderCase: the default lookup.
FolderCaseLookup ProbingFolderCaseLookup();
