#pragma once

// Renaming one picture's file by editing its name in the tools table: the
// checks of the typed name, the question before an extension changes, and
// the rename itself (rename, relink, save), undone when the relink fails.
// No interface here: the texts come back for the window to show.

#include "core/PicInfo.h"
#include "tools/batch/DocumentSaver.h"
#include "tools/relink/PictureRelinker.h"
#include "tools/rename/RenameFileStep.h"

#include <QList>
#include <QString>

#include <optional>

// The caution shown when editing may not start (`renameConsentAgreed` off).
QString InPlaceRenameConsentCaution();

// Whether tools row `row` may be edited: in the rename tool, within the
// list, a picture that is OK or modified, and, when `selectedRows` is given,
// the one selected row.
bool CanRenamePictureInPlace(qint64 toolsType, long row, long rowCount, long pictureStatus,
                             const std::optional<QList<long>>& selectedRows);

// The alert asked before a name's extension changes.
struct ExtensionChangeQuestion {
    QString message;
    QString informativeText;
    QString confirmButton;  // the first button: go on with the rename
    QString cancelButton;   // keeps editing with the typed text
};

// The question when the extensions of `originalName` and `typedName` (its
// blanks at both ends dropped, as the rename drops them) differ without
// regard to case; none otherwise.
std::optional<ExtensionChangeQuestion> ExtensionChangeQuestionFor(const QString& originalName,
                                                                  const QString& typedName);

// What the in-place rename did with a name it accepted.
struct InPlaceRenameDone {
    struct Attempt {
        // Renamed and relinked, or why not (the file kept its name).
        Result<RenamedFile> file;
        // The document save that follows either way.
        Result<void> save;
    };
    // None when the name is the file's own: nothing was done.
    std::optional<Attempt> attempt;
};

// Main thread: renames the file of tools row `row` to `typedName` (blanks
// and line ends at both ends dropped), relinks its picture and saves the
// document. A case-only change is attempted (through a hidden name where
// the folder is case-insensitive). A name that cannot be used fails with
// EINVAL and its refusal (the bubble), and nothing else happens; so does a
// file the tools leave alone (platform/FileStepGuard), with EPERM.
Result<InPlaceRenameDone> RenameOnePictureInPlace(const PicInfo& row, const QString& typedName,
                                                  PictureRelinker& relinker, DocumentSaver& saver,
                                                  const FolderCaseLookup& folderCase = {});
