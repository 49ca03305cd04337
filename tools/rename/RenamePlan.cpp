/*
 * Works out, row by row, the name each picture file would get and whether it can be taken, without
 * renaming anything. A row's file state is tested first; planRules then proposes a name by the
 * chosen kind, and checkProposedName turns a ready row into a refusal if that name cannot stand.
 * Rows depend on those before them, through the running serials and through the names that earlier
 * ready rows take or give up, so the list must be walked in order from its start.
 */
#include "tools/rename/RenamePlan.h"

#include "core/PictureInventory.h"
#include "core/settings/SettingsKeys.h"
#include "platform/FileStepGuard.h"
#include "tools/batch/RenamePaths.h"
#include "tools/match/NameTextMatch.h"

#include <QCoreApplication>
#include <QList>
#include <QThread>

#include <algorithm>
#include <limits>

namespace {

// Slots count from 0 in the array but from 1 in the settings keys.
SerialValues readSerials(const PreferencesSnapshot& settings, decltype(SettingsKey::renameSerialStart) key) {
    SerialValues values{};
    for (int slot = 0; slot < kNameComponentSlots; ++slot)
        values[static_cast<size_t>(slot)] = settings.get(key(slot + 1));
    return values;
}

// Serials stop at the ends of the range instead of wrapping round.
qint64 saturatingAdd(qint64 a, qint64 b) {
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both signs agree, so the sign of `b` alone tells which end was
    // passed: the highest value plus 1 stays the highest.
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

// The states of rows whose picture has no renamable disk file, or one the
// tools leave alone.
std::optional<RenameRowStatus> fileStatusState(const PicInfo& row) {
    // The picture's own status is settled before the path is looked at, so a row without a disk
    // file is not judged by its path.
    if (row.pictureStatus == PictureStatusNoDiskFile) return RenameRowNoDiskFile;
    if (row.pictureStatus == PictureStatusEmbedded) return RenameRowEmbeddedLink;
    if (row.pictureStatus == PictureStatusMissing) return RenameRowMissingLink;
    if (row.pictureInternalType != PictureInternalTypeExternalFile) return RenameRowFileReadError;
    switch (platform::FileStepRefusalFor(row.filePathString)) {
        case platform::FileStepRefusal::NotAPictureFile:
            return RenameRowNotAPictureFile;
        case platform::FileStepRefusal::InSystemFolder:
            return RenameRowInSystemFolder;
        case platform::FileStepRefusal::InHiddenFolder:
            return RenameRowInHiddenFolder;
        case platform::FileStepRefusal::None:
            break;
    }
    return std::nullopt;
}

}  // namespace

QString stringByReplacingOccurrencesOfString(const QString& find, const QString& replacement, const QString& original,
                                             bool ignoreCase, bool ignoreDiacriticals, bool ignoreFileExtensions,
                                             bool* didChange) {
    if (didChange) *didChange = false;
    // An empty replacement deletes the matches, but a null one leaves the name as it is.
    if (find.isNull() || replacement.isNull() || original.isNull() || find.isEmpty()) return original;
    const QString extension = ignoreFileExtensions ? pathExtension(original) : QString();
    const QString work = extension.isEmpty() ? original : deletingPathExtension(original);
    QString result =
        replaceOccurrences(work, find, replacement, TextMatchOptions{ignoreCase, ignoreDiacriticals}, didChange);
    // With the extension set aside, deleting "a" from "a.jpg" gives ".jpg", which
    // checkProposedName then refuses for its leading dot.
    if (!extension.isEmpty()) result += QLatin1Char('.') + extension;
    return result;
}

RenamePlan::RenamePlan(NewNameComposer composer, FolderCaseLookup folderCase)
    : composer_(std::move(composer)), folderCase_(std::move(folderCase)) {}

RenamePlan RenamePlan::fromLiveSettings(const PreferenceAccess& settings, const PictureInventory& inventory) {
    return RenamePlan(NewNameComposer::fromLiveSettings(settings, inventory));
}

void RenamePlan::buildRenamePictureList(std::vector<PicInfo>& rows, long count) const {
    const PreferencesSnapshot& settings = composer_.settings();
    const qint64 kind = settings.get(SettingsKey::renameKind);
    const bool resetSerialsOnNewPage = settings.get(SettingsKey::renameSerialReset);
    const SerialValues starts = readSerials(settings, SettingsKey::renameSerialStart);
    const SerialValues steps = readSerials(settings, SettingsKey::renameSerialStep);
    SerialValues serials = starts;
    qint64 previousPage = 0;

    const long used = std::clamp<long>(count, 0, static_cast<long>(rows.size()));
    for (long i = 0; i < used; ++i) {
        PicInfo& row = rows[static_cast<size_t>(i)];
        // Tested before the file status, so a page whose first row has no file still restarts its
        // serials. Only the previous row's page is compared: with the reset on and starts and
        // steps of 1, ready rows on pages 1, 1, 2, 1 get 1, 2, 1, 1.
        if (kind == RenameKindApplyRules && row.pageNumber != previousPage) {
            if (resetSerialsOnNewPage) serials = starts;
            previousPage = row.pageNumber;
        }
        // Set anew because planRules leaves these fields alone when nothing changes. Rows further
        // down may still hold an earlier run's results; they do not count, since the duplicate
        // check reads only rows before the current one.
        row.renameType = RenameRowNoChange;
        row.renamedName = QStringLiteral("-");
        row.rename_relinkStatus = RenameRunPlanned;

        // Rows without a renamable file use no serial number.
        if (const auto state = fileStatusState(row)) {
            row.renameType = *state;
            continue;
        }
        planRules(row, kind, serials);
        if (row.renameType == RenameRowRuledOut) row.renamedName = QStringLiteral("-");
        if (row.renameType == RenameRowReady) checkProposedName(row, i, rows);

        // A row that is ruled out or refused still uses up its serials: from 1 in steps of 1, with
        // the second of three rows ruled out, the names carry 1 and 3.
        if (kind == RenameKindApplyRules)
            for (size_t slot = 0; slot < serials.size(); ++slot)
                serials[slot] = saturatingAdd(serials[slot], steps[slot]);
    }
}

void RenamePlan::planRules(PicInfo& row, qint64 kind, const SerialValues& serials) const {
    const PreferencesSnapshot& settings = composer_.settings();
    switch (kind) {
        case RenameKindReplaceText: {
            const bool ignoreCase = settings.get(SettingsKey::renameIgnoreCase);
            const bool ignoreDiacriticals = settings.get(SettingsKey::renameIgnoreDiacriticals);
            const bool ignoreExtensions = settings.get(SettingsKey::renameIgnoreFileExtensions);
            QString current = row.fileNameString;
            bool changed = false;
            // Each pair works on the result of the one before: "a" to "b" and then "b" to "c"
            // makes "a.jpg" into "c.jpg".
            for (int pair = 1; pair <= 5; ++pair) {
                const QString find = settings.get(SettingsKey::renameReplaceText(pair));
                if (find.isEmpty()) continue;
                bool replaced = false;
                current = stringByReplacingOccurrencesOfString(
                    find, settings.get(SettingsKey::renameReplaceWithText(pair)), current, ignoreCase,
                    ignoreDiacriticals, ignoreExtensions, &replaced);
                changed = changed || replaced;
            }
            if (changed) {
                row.renamedName = current;
                row.renameType = RenameRowReady;
            }
            break;
        }
        case RenameKindRemoveCharacters: {
            QString current = row.fileNameString;
            bool changed = false;
            // Whole characters, so a character outside the BMP is removed whole.
            for (char32_t c : settings.get(SettingsKey::removeCharsString).toUcs4()) {
                composer_.applyNameRules(row, QString::fromUcs4(&c, 1), NameConditionContains, ThenRemovePhrase,
                                         current);
                if (row.renameType == RenameRowReady) {
                    current = row.renamedName;
                    changed = true;
                } else {
                    // An absent character must not leave its verdict on the row, or the final
                    // state would depend on which character came last.
                    row.renameType = RenameRowNoChange;
                }
            }
            // Removing "_-" from "a_b.jpg" gives "ab.jpg" at the first character and finds nothing
            // at the second, so name and state are put back here.
            if (changed) {
                row.renamedName = current;
                row.renameType = RenameRowReady;
            }
            break;
        }
        case RenameKindApplyRules: {
            // Composed before the condition is looked at, because applyNameRules is handed the new
            // name only through the row.
            composer_.setComposedNewName(row, serials);
            const qint64 applyType = settings.get(SettingsKey::renameApplyRulesType);
            if (applyType == 0) {
                row.renameType = RenameRowReady;
            } else if (applyType == 1) {
                composer_.applyNameRules(row, settings.get(SettingsKey::renameConditionalPhraseString),
                                         settings.get(SettingsKey::renameIfConditional2Type),
                                         settings.get(SettingsKey::renameThenType), row.fileNameString);
            }
            break;
        }
        default:
            break;
    }
}

// The first test that fits decides, and a row that none fits stays ready. Tests on the text come
// before those that build a path, so a name with a slash is not joined to the folder. The
// same-name tests must precede the duplicate test, which would otherwise take the row's own file
// for another one.
void RenamePlan::checkProposedName(PicInfo& row, long index, const std::vector<PicInfo>& rows) const {
    const QString& name = row.renamedName;
    const QString folder = FolderOfPath(row.filePathString);
    if (name.isEmpty())
        row.renameType = RenameRowEmptyName;
    else if (name.startsWith(QLatin1Char('.')))
        row.renameType = RenameRowStartsWithDot;
    else if (name.endsWith(QLatin1Char('.')))
        row.renameType = RenameRowEndsWithDot;
    else if (name.contains(QLatin1Char(':')))
        row.renameType = RenameRowContainsColon;
    else if (name.contains(QLatin1Char('/')) || name.contains(QChar(u'\0')))
        row.renameType = RenameRowContainsSlash;
    else if (NameHasControlCharacter(name))
        row.renameType = RenameRowControlCharacter;
    else if (NameIsTooLong(name))
        row.renameType = RenameRowNameTooLong;
    else if (PathsAreTheSame(PathInFolder(folder, name), row.filePathString) ||
             onlyLetterCaseChangesInCaseBlindFolder(row, folder))
        row.renameType = RenameRowSameName;
    else if (checkFileDuplicationWithProposedName(name, folder, index, rows))
        row.renameType = RenameRowDuplicateName;
}

// Where the folder ignores letter case, a name that differs only in case
// names the file itself: nothing would change, and it is no duplicate. Some
// such volumes (network shares) give the two names different inodes. The
// folder is asked only when the other name finds an item at all.
bool RenamePlan::onlyLetterCaseChangesInCaseBlindFolder(const PicInfo& row, const QString& folder) const {
    const QString& name = row.renamedName;
    // An identical name is left to the caller's path test. For "IMG.jpg" to "img.jpg" in a folder
    // that tells case apart, the next line finds no item and the row can stay ready; if both files
    // exist, the folder's answer leads on to the duplicate check.
    if (name == row.fileNameString || name.compare(row.fileNameString, Qt::CaseInsensitive) != 0) return false;
    if (!FileExistsAtPath(PathInFolder(folder, name))) return false;
    return (folderCase_ ? folderCase_(folder) : ProbeFolderCase(folder)) == FolderCase::Insensitive;
}

// Case is folded but accents are kept, so "É" equals "é" and differs from "E". The cache grows
// inside a const method, so one plan must not be used from two threads at once.
QString RenamePlan::comparableName(const QString& name) const {
    auto found = comparableNames_.constFind(name);
    if (found == comparableNames_.cend())
        found = comparableNames_.insert(name, comparableText(name, TextMatchOptions{true, false}));
    return *found;
}

bool RenamePlan::checkFileDuplicationWithProposedName(const QString& name, const QString& folder, long index,
                                                      const std::vector<PicInfo>& rows) const {
    const long earlier = std::clamp<long>(index, 0, static_cast<long>(rows.size()));
    // Two planned names land on one file when their folders are the same and
    // the names match in any letter case (refusing case twins keeps the plan
    // safe on case-insensitive volumes). Each name is folded once per plan:
    // every row is checked against all rows before it.
    const QString key = comparableName(name);
    for (long j = 0; j < earlier; ++j) {
        // Only ready rows claim a new name; the file of a refused row stays where it is and is met
        // by the disk test below.
        const PicInfo& other = rows[static_cast<size_t>(j)];
        if (other.renameType == RenameRowReady && comparableName(other.renamedName) == key &&
            PathsAreTheSame(folder, FolderOfPath(other.filePathString)))
            return true;
    }
    const QString target = PathInFolder(folder, name);
    if (!FileExistsAtPath(target)) return false;
    // The item is free only when an earlier ready row renames that very file
    // away and no other name links to it.
    for (long j = 0; j < earlier; ++j) {
        const PicInfo& other = rows[static_cast<size_t>(j)];
        // With only a.jpg and c.jpg on disk, renaming a.jpg to b.jpg in row 0 lets row 1 turn
        // c.jpg into a.jpg. In the opposite order c.jpg is refused, since later rows do not count,
        // and a swap of two names is refused for both.
        if (other.renameType == RenameRowReady && RenamingAwayFreesPath(other.filePathString, target)) return false;
    }
    return true;
}

void buildRenamePictureList(const PreferenceAccess& settings, PictureInventory& inventory) {
    Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
               "buildRenamePictureList", "the tools list is main-thread only");
    // The plan lives for this one run, so its name cache starts empty, and the results go straight
    // into the inventory's own rows.
    RenamePlan::fromLiveSettings(settings, inventory)
        .buildRenamePictureList(inventory.toolsPicList, inventory.toolsPicCount);
}
