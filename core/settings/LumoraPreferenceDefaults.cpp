// The preferences and their defaults. Integers are qint64, floats double,
// so a default and a value read back from the suite have the same type.

#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"

#include <initializer_list>
#include <utility>

namespace {

using Entry = std::pair<const char*, QVariant>;

// Wrapping the flag in a function that takes bool fixes the stored type: the variant holds a Bool,
// never a number that merely converts to one.
QVariant b(bool v) {
    return QVariant(v);
}
// The parameter type does the work. A literal such as 32 is an int, and QVariant(32) would hold an
// Int; passing through qint64 makes it a LongLong. A new whole-number default should therefore go
// through this helper and not be written as a bare literal in the table.
QVariant i(qint64 v) {
    return QVariant(v);
}
// Takes a double, so a whole value such as 767 is still stored as a Double and not as an integer
// type.
QVariant f(double v) {
    return QVariant(v);
}
// Decodes the text as UTF-8, while the keys below are decoded as Latin-1, so characters outside
// ASCII belong in values and not in keys. Without an argument it gives a variant that holds an
// empty string, which is still a valid QVariant and distinct from a missing entry.
QVariant s(const char* v = "") {
    return QVariant(QString::fromUtf8(v));
}

// Keys numbered 1..n: prefix + number, one value each.
void addNumbered(QVariantMap& map, const char* prefix, std::initializer_list<QVariant> values) {
    // The position in the list becomes part of the key. With the prefix "x" and the values 7, 8
    // and 9 the map gets x1 = 7, x2 = 8 and x3 = 9; there is no x0. Inserting a value in the
    // middle moves each later default to the next number, while values already stored by users
    // stay under their old numbers, so new entries belong at the end.
    int n = 1;
    for (const QVariant& v : values) map.insert(QString::fromLatin1(prefix) + QString::number(n++), v);
}

// QMap::insert() replaces an existing value, so a key listed twice, here or in another group of
// the table, silently keeps only the last default and leaves the map one entry short.
void addAll(QVariantMap& map, std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) map.insert(QString::fromLatin1(key), value);
}

}  // namespace

// Builds the whole table in a fresh map on each call, so the caller may change the result freely.
// The keys matter as much as the values: mergeStoredPreferences() walks this kind of map and
// copies only stored values whose key is in it. Taking a key out therefore drops the user's value
// at the next load, and the next save writes the preferences back without it. Only the date entry
// depends on the argument; the other defaults are fixed, so two calls with the same time give
// equal maps.
QVariantMap LumoraGlobals::defaultPreferences(const QDateTime& now) {
    QVariantMap p;

    // Window and panels.
    addAll(p, {{SettingsKey::windowWidth, f(1098.0)},
               {SettingsKey::windowHeight, f(767.0)},
               {SettingsKey::showTools, b(true)}});

    // View.
    addAll(p, {{SettingsKey::viewType, i(0)},
               {SettingsKey::listViewRowSize, i(32)},
               {SettingsKey::gridViewRowSize, i(200)},
               {SettingsKey::thumbsForListView, b(true)},
               {SettingsKey::thumbsForGridView, b(true)},
               {SettingsKey::squareThumbnails, b(false)}});

    // List columns.
    addNumbered(p, SettingsKey::optionsColumn,
                {i(15), i(22), i(12), i(20), i(10), i(13), i(18), i(4), i(21), i(6), i(11), i(19), i(23), i(9)});
    // Wide enough for the titles and for values such as "A-Master A",
    // "350 bytes", "Grayscale" and "80.0% × 120.0%" whole.
    addNumbered(p, SettingsKey::widthColumn,
                {i(80), i(56), i(160), i(75), i(75), i(75), i(75), i(125), i(90), i(95), i(75), i(115), i(75), i(100)});

    // Sorting.
    addAll(p, {{SettingsKey::sortAttribute, i(15)}, {SettingsKey::sortOrder, i(0)}});

    // Browser behaviour.
    addAll(p, {{SettingsKey::doubleClickAction, i(0)},
               {SettingsKey::dimensionsUnits, i(1)},
               {SettingsKey::displayPictureSelections, b(true)},
               {SettingsKey::allowRenaming, b(false)},
               {SettingsKey::leftPanelShowGeneralInfo, b(true)},
               {SettingsKey::leftPanelShowDefaultApp, b(true)},
               {SettingsKey::leftPanelShowEPSInfo, b(true)},
               {SettingsKey::leftPanelShowMetadata, b(true)}});

    // List content.
    addAll(p, {{SettingsKey::showMasterPagePictures, b(true)},
               {SettingsKey::showDuplicateEntries, b(true)},
               {SettingsKey::showPasteboardPictures, b(true)},
               {SettingsKey::readAdditionalTIFFInfo, b(false)},
               {SettingsKey::readAdditionalEPSInfo, b(false)}});

    // Open with.
    addAll(p, {{SettingsKey::postAppCount, i(0)},
               {SettingsKey::openWithType, i(0)},
               {SettingsKey::openWithIsDefaultPreferences, b(true)}});

    // Export.
    addAll(p, {{SettingsKey::openWithOpenExportedFile, b(true)},
               {SettingsKey::exportFormat, i(0)},
               {SettingsKey::exportFileName, s("Untitled.rtf")},
               {SettingsKey::exportPageSize, i(0)},
               {SettingsKey::exportPortrait, b(true)}});

    // Tools.
    addAll(p, {{SettingsKey::toolsType, i(0)},
               {SettingsKey::toolsIncludeMasterPages, b(true)},
               {SettingsKey::toolsSortingType, i(5)},
               {SettingsKey::toolsSortingOrder, i(0)},
               {SettingsKey::searchType, i(1)},
               {SettingsKey::linkManagementType, i(1)},
               {SettingsKey::renameConsentAgreed, b(false)}});

    // Selected presets.
    addAll(p, {{SettingsKey::searchSelectedPreset, i(-1)},
               {SettingsKey::swapSelectedPreset, i(-1)},
               {SettingsKey::linkSelectedPreset, i(-1)},
               {SettingsKey::renameSelectedPreset, i(-1)}});

    // Move, copy, collect and relink exclusions.
    addAll(p, {{SettingsKey::linkDestFolderPath, s()},
               {SettingsKey::linkDestFolderChosen, b(false)},
               {SettingsKey::linkReplaceExistingFiles, b(false)},
               {SettingsKey::relinkExcludeImagesInFolder, b(false)},
               {SettingsKey::relinkExcludeImagesWithExtension, b(false)},
               {SettingsKey::relinkExcludeImagesInFolderPath, s()},
               {SettingsKey::relinkExcludeImagesInFolderChosen, b(false)},
               {SettingsKey::relinkExcludeImagesWithExtensionText, s()},
               {SettingsKey::replaceFilePath, s()},
               {SettingsKey::replaceFileChosen, b(false)}});

    // Swap.
    addAll(p, {{SettingsKey::swapFolderType, i(0)},
               {SettingsKey::swapIncludeSubfoldersInDocumentFolder, b(true)},
               {SettingsKey::swapIncludeSubfoldersInCustomFolder, b(true)},
               {SettingsKey::swapCustomFolderPath, s()},
               {SettingsKey::swapCustomFolderChosen, b(false)},
               {SettingsKey::swapIgnoreFileExtensions, b(false)},
               {SettingsKey::swapIgnoreCase, b(true)},
               {SettingsKey::swapIgnoreDiacriticals, b(true)},
               {SettingsKey::swapToFileExtension, b(false)},
               {SettingsKey::swapToFileExtensionText, s()},
               {SettingsKey::swapToNamePrefix, b(false)},
               {SettingsKey::swapToNamePrefixText, s()},
               {SettingsKey::swapToNameInsteadOfPrefixText, s()},
               {SettingsKey::swapToNameSuffix, b(false)},
               {SettingsKey::swapToNameSuffixText, s()},
               {SettingsKey::swapToNameInsteadOfSuffixText, s()}});

    // Search.
    addAll(p, {{SettingsKey::searchWhereType, i(0)},
               {SettingsKey::selectedVolumeRow, i(2)},
               {SettingsKey::volumeCount, i(0)},
               {SettingsKey::totalMatches, i(0)},
               {SettingsKey::searchFolderPath, s()},
               {SettingsKey::searchFolderChosen, b(false)},
               {SettingsKey::otherMissingImagesSearchSubfolders, b(true)},
               {SettingsKey::searchIncludeSubfoldersInDocumentFolder, b(true)},
               {SettingsKey::searchMatchFileAndFolder, b(false)},
               {SettingsKey::searchIgnoreFileExtensions, b(false)},
               {SettingsKey::searchMatchNameExactly, b(false)},
               {SettingsKey::searchIgnoreCase, b(true)},
               {SettingsKey::searchIgnoreDiacriticals, b(true)},
               {SettingsKey::searchOnlyImageFiles, b(true)},
               {SettingsKey::searchOnlyFilesModifiedAfter, b(false)},
               {SettingsKey::searchOnlyFilesModifiedAfterDate, QVariant(now)},
               {SettingsKey::searchFuzzyMatch, b(false)},
               {SettingsKey::searchFuzzyThreshold, i(0)}});

    // Rename.
    addAll(p, {{SettingsKey::renameKind, i(0)}, {SettingsKey::removeCharsString, s()}});
    // Five empty strings make the keys numbered 1 to 5. They are inserted even though they are
    // empty, because a stored text is taken over only when its key exists among the defaults.
    addNumbered(p, SettingsKey::renameReplaceText, {s(), s(), s(), s(), s()});
    // Keeps the same count as the list above, so each number from 1 to 5 exists under both
    // prefixes.
    addNumbered(p, SettingsKey::renameReplaceWithText, {s(), s(), s(), s(), s()});
    // The keys in this group have no number; the numbered rename settings are added separately
    // because addNumbered() builds their names from a prefix.
    addAll(p, {{SettingsKey::renameApplyRulesType, i(0)},
               {SettingsKey::renameIfConditional2Type, i(0)},
               {SettingsKey::renameThenType, i(1)},
               {SettingsKey::renameConditionalPhraseString, s()},
               {SettingsKey::renameIgnoreCase, b(true)},
               {SettingsKey::renameIgnoreDiacriticals, b(true)},
               {SettingsKey::renameIgnoreFileExtensions, b(true)},
               {SettingsKey::renameSerialReset, b(false)},
               {SettingsKey::renameRemoveDocumentExtension, b(true)},
               {SettingsKey::renameLeadingZeros, b(true)},
               {SettingsKey::renameLeadingZerosDigits, i(3)},
               {SettingsKey::renameSerialFormat, i(0)}});
    // One start value for each of five numbers, so the numbered keys can hold different starts
    // even though they all begin at 1.
    addNumbered(p, SettingsKey::renameSerialStart, {i(1), i(1), i(1), i(1), i(1)});
    // A step of 1 under each number, matching the five start values above.
    addNumbered(p, SettingsKey::renameSerialStep, {i(1), i(1), i(1), i(1), i(1)});
    // Only the second key has a visible default: number 2 gets an underscore, while 1, 3, 4 and 5
    // get empty strings. The empty entries before it must stay, since leaving out the first would
    // move the underscore to number 1.
    addNumbered(p, SettingsKey::renameCustomString, {s(), s("_"), s(), s(), s()});
    // Here the order carries the meaning: number 1 gets 2, number 2 gets 15, number 3 gets 13,
    // number 4 gets 9 and number 5 gets 0. Sorting or regrouping the list would change the
    // defaults even though the same values remain.
    addNumbered(p, SettingsKey::renameNewNameType, {i(2), i(15), i(13), i(9), i(0)});

    // Kept with their defaults for older files and presets; nothing reads them.
    addAll(p, {{SettingsKey::openWithOn, b(false)},
               {SettingsKey::searchOn, b(true)},
               {SettingsKey::linkOn, b(false)},
               {SettingsKey::renameOn, b(false)},
               {SettingsKey::optionsOn, b(false)},
               {SettingsKey::openWithOtherSelectedRow, i(0)},
               {SettingsKey::currentPanel, i(0)},
               {SettingsKey::updateReplaceAll, b(true)},
               {SettingsKey::linkRelinkAction, i(0)},
               {SettingsKey::linkRetainAttributes, b(true)},
               {SettingsKey::linkReplaceAll, b(true)},
               {SettingsKey::linkSwapFolderOption, i(1)},
               {SettingsKey::linkSwapCustomFileExtension, s(".xyz")},
               {SettingsKey::renameConditionalRename, b(false)},
               {SettingsKey::renameCaseSensitive, b(false)},
               {SettingsKey::renameIfConditional1Type, i(0)},
               {SettingsKey::renameSortingType, i(1)},
               {SettingsKey::sortColumn, i(0)},
               {SettingsKey::searchReplaceAll, b(true)},
               {SettingsKey::stopSearchCountPopUpRow, i(4)},
               {SettingsKey::maxMatches, i(20)},
               {SettingsKey::otherMissingImagesSearchType, i(1)},
               {SettingsKey::menuKeystrokeType, i(0)},
               {SettingsKey::menuKeystrokeUseShift, b(false)},
               {SettingsKey::menuKeystrokeUseOption, b(false)},
               {SettingsKey::menuKeystrokeUseControl, b(false)},
               {SettingsKey::searchModeType, i(0)},
               {SettingsKey::relinkShowAllFiles, b(false)},
               {SettingsKey::relinkBatchActionType, i(0)},
               {SettingsKey::relinkIncludeSubfolders, b(false)},
               {SettingsKey::relinkIgnoreFileExtensions, b(false)},
               {SettingsKey::selectedPreset, i(0)}});

    // As a check when editing the table: the groups before the rename settings add 115 keys, the
    // rename settings 44 (2 + 10 + 12 + 20) and the last group 32, which makes 191. Each numbered
    // list counts with its number of values, so the two column lists add 14 each.
    return p;
}
