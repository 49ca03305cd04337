/*
 * Renames one picture's file from a name typed in its row. The first functions decide whether the
 * row may be edited and whether a changed extension needs a question; the last checks the name,
 * renames, relinks and saves the document.
 */
#include "tools/rename/InPlaceRename.h"

#include "platform/FileStepGuard.h"
#include "tools/match/NameTextMatch.h"
#include "tools/rename/RenameTool.h"

#include <cerrno>

QString InPlaceRenameConsentCaution() {
    return QStringLiteral("Please select the “I Agree” checkbox at the bottom of the window before renaming.");
}

bool CanRenamePictureInPlace(qint64 toolsType, long row, long rowCount, long pictureStatus,
                             const std::optional<QList<long>>& selectedRows) {
    if (toolsType != toolsTypeValue(ToolTypeRename) || row < 0 || row >= rowCount) return false;
    // With a selection given, it must be exactly this row; without one, the selection does not
    // matter.
    if (selectedRows && *selectedRows != QList<long>{row}) return false;
    return pictureStatus == PictureStatusOK || pictureStatus == PictureStatusModified;
}

std::optional<ExtensionChangeQuestion> ExtensionChangeQuestionFor(const QString& originalName,
                                                                  const QString& typedName) {
    const QString before = pathExtension(originalName);
    // The name as it will be used: blanks typed at either end are dropped.
    const QString after = pathExtension(typedName.trimmed());
    // Case is ignored, so going from "a.TIF" to "b.tif" asks nothing, while "a.tif" to "a.jpg"
    // does.
    if (before.compare(after, Qt::CaseInsensitive) == 0) return std::nullopt;
    const auto shown = [](const QString& extension) {
        return extension.isEmpty() ? QStringLiteral("(none)") : extension;
    };
    return ExtensionChangeQuestion{
        QStringLiteral("Change File Extension?"),
        QStringLiteral("Are you sure you want to change the file extension from “.%1” to “.%2”?")
            .arg(shown(before), shown(after)),
        QStringLiteral("Change Extension"), QStringLiteral("Cancel")};
}

// A failure returned directly comes from the checks before the rename. Once the rename is tried
// the value is an Attempt, whose file and save results can each have failed, so callers must look
// at both.
Result<InPlaceRenameDone> RenameOnePictureInPlace(const PicInfo& row, const QString& typedName,
                                                  PictureRelinker& relinker, DocumentSaver& saver,
                                                  const FolderCaseLookup& folderCase) {
    const QString name = typedName.trimmed();
    if (const Result<void> named = CheckFileName(name); !named) return named.failure();
    // An unchanged name gives a result with no attempt: nothing is renamed, relinked or saved.
    if (name == row.fileNameString) return InPlaceRenameDone{};
    if (const Result<void> allowed = platform::CheckFileStep(row.filePathString); !allowed) return allowed.failure();

    Result<RenamedFile> file =
        RenameAndRelink(row.pictureID, row.filePathString, name, folderCase ? folderCase : ProbingFolderCaseLookup(),
                        [&relinker](long id, const QString& path) { return relinker.relinkMovedPicture(id, path); });
    // Saved after a failure too: the rollback left the layout as it was.
    Result<void> save = saver.saveFrontDocument();
    return InPlaceRenameDone{InPlaceRenameDone::Attempt{std::move(file), std::move(save)}};
}
