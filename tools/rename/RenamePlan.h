#pragma once

// The rename tool's plan: for every row of the tools list, the proposed new
// file name (`renamedName`) and whether it may be renamed (`renameType`).
// Nothing here touches the disk beyond looking at what exists; the rename
// itself runs only on rows the plan left ready.
//
// A ready row's name is safe to use: not empty, no "/", ":", NUL or other
// control character, at most 255 bytes, not starting or ending with "." (so
// never "." or ".."), not the picture's own file (in a folder that ignores
// letter case, not a mere change of case either), not the planned name of an
// earlier ready row in the same folder (in any letter case), and not an
// existing item other than a file an earlier ready row renames away.
//
// Main thread only: it reads and writes the tools-list records directly.

#include "core/PicInfo.h"
#include "tools/rename/NewNameComposition.h"
#include "tools/rename/RenameFileStep.h"

#include <QHash>
#include <QString>

#include <vector>

// RenameRowStatus (`renameType`).
enum RenameRowStatus : long {
    RenameRowNoChange = 0,
    RenameRowReady = 1,
    RenameRowNoDiskFile = 2,
    RenameRowEmbeddedLink = 3,
    RenameRowMissingLink = 4,
    RenameRowRuledOut = 5,
    RenameRowFileReadError = 7,
    RenameRowEmptyName = 9,
    RenameRowDuplicateName = 10,
    RenameRowStartsWithDot = 11,
    RenameRowContainsColon = 12,
    RenameRowSameName = 13,
    RenameRowContainsSlash = 14,  // also a NUL character: neither can be in a file name
    RenameRowEndsWithDot = 15,
    RenameRowControlCharacter = 16,  // a line feed, a tab, any control character
    RenameRowNameTooLong = 17,       // over 255 bytes
    // Files the tools leave alone (platform/FileStepGuard).
    RenameRowNotAPictureFile = 18,
    RenameRowInSystemFolder = 19,
    RenameRowInHiddenFolder = 20,
};

// RenameRunStatus (`rename_relinkStatus`).
enum RenameRunStatus : long {
    RenameRunNotPlanned = 0,
    RenameRunPlanned = 1,
    RenameRunNoDiskFile = 2,
    RenameRunMissingImage = 3,
    RenameRunRenamed = 4,
    RenameRunFailed = 5,
};

// RenameKind (`renameKind`).
enum RenameKind : qint64 {
    RenameKindReplaceText = 0,
    RenameKindRemoveCharacters = 1,
    RenameKindApplyRules = 2,
};

// Replaces every occurrence of `find` in `original`, left to right; the
// inserted text is not searched again. With ignoreFileExtensions the
// extension is left alone. A null argument or an empty `find` gives
// `original` unchanged. `didChange` (optional) tells whether anything was
// replaced.
QString stringByReplacingOccurrencesOfString(const QString& find, const QString& replacement, const QString& original,
                                             bool ignoreCase, bool ignoreDiacriticals, bool ignoreFileExtensions,
                                             bool* didChange = nullptr);

class RenamePlan {
public:
    // `folderCase` tells whether a folder ignores letter case; without one
    // the folder is probed.
    explicit RenamePlan(NewNameComposer composer, FolderCaseLookup folderCase = {});
    // Main thread: the live settings and the inventory's document.
    static RenamePlan fromLiveSettings(const PreferenceAccess& settings, const PictureInventory& inventory);

    // Rewrites the plan of rows [0, count) (count held to rows.size()), in
    // list order; serial numbers advance along that order.
    void buildRenamePictureList(std::vector<PicInfo>& rows, long count) const;

    // True when `name` in `folder` would collide, for row `index`: with the
    // planned name of an earlier ready row, or with an existing item that no
    // earlier ready row renames away.
    bool checkFileDuplicationWithProposedName(const QString& name, const QString& folder, long index,
                                              const std::vector<PicInfo>& rows) const;

private:
    void planRules(PicInfo& row, qint64 kind, const SerialValues& serials) const;
    void checkProposedName(PicInfo& row, long index, const std::vector<PicInfo>& rows) const;
    bool onlyLetterCaseChangesInCaseBlindFolder(const PicInfo& row, const QString& folder) const;
    // `name` folded for comparing names in any letter case, kept per plan.
    QString comparableName(const QString& name) const;

    NewNameComposer composer_;
    FolderCaseLookup folderCase_;
    mutable QHash<QString, QString> comparableNames_;
};

// Main thread: plans the session's tools list with the live settings. The caller
// then redraws the tools table and recounts the ready rows.
void buildRenamePictureList(const PreferenceAccess& settings, PictureInventory& inventory);
