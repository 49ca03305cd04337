// The preferences and their defaults. Integers are qint64, floats double,
// so a default and a value read back from the suite have the same type.

#include "core/LumoraGlobals.h"

#include <initializer_list>
#include <utility>

namespace {

using Entry = std::pair<const char*, QVariant>;

// The one-letter wrappers settle the stored type where the entry is written: a bare 32 would reach
// QVariant as an int, while i(32) is stored as a qint64.
QVariant b(bool v) {
    return QVariant(v);
}
// The literal is widened to qint64 before QVariant sees it, and negative values pass as they are,
// such as the -1 that the four selected-preset keys start with.
QVariant i(qint64 v) {
    return QVariant(v);
}
// The wrapper decides the type, not the look of the number: windowWidth is f(1098.0) and is stored
// as a double, while the column widths are whole numbers under i. Swapping the wrapper of an entry
// changes its type even where the value stays equal.
QVariant f(double v) {
    return QVariant(v);
}
// The bytes are read as UTF-8 and copied into a QString. Without an argument the entry is still a
// QString with no characters in it, so a key such as swapCustomFolderPath is present in the map
// from the start and does not hold an invalid QVariant.
QVariant s(const char* v = "") {
    return QVariant(QString::fromUtf8(v));
}

// Keys numbered 1..n: prefix + number, one value each.
void addNumbered(QVariantMap& map, const char* prefix, std::initializer_list<QVariant> values) {
    // Numbers start at 1 and are not padded, so the column keys run from optionsColumn1 to
    // optionsColumn14. The map sorts keys as text and puts optionsColumn10 before optionsColumn2,
    // so numbered values have to be fetched by key, not by walking the map.
    int n = 1;
    // The number comes from the value's place in the list. Taking a value out of the middle gives
    // each later value a new key, so a setting stored under the old number would then belong to a
    // different entry.
    for (const QVariant& v : values) map.insert(QString::fromLatin1(prefix) + QString::number(n++), v);
}

// Inserting replaces the value of a key that is already present. A key listed in two groups would
// therefore end with the later value and no error, so a new key has to be checked against the
// groups below.
void addAll(QVariantMap& map, std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) map.insert(QString::fromLatin1(key), value);
}

}  // namespace

// Builds a new map on each call, group by group. The time is passed in and goes into
// searchOnlyFilesModifiedAfterDate alone; the function does not read the clock itself, so two
// calls with the same time give equal maps.
QVariantMap LumoraGlobals::defaultPreferences(const QDateTime& now) {
    QVariantMap p;

    // Window and panels.
    addAll(p, {{"windowWidth", f(1098.0)}, {"windowHeight", f(767.0)}, {"showTools", b(true)}});

    // View.
    addAll(p, {{"viewType", i(0)},
               {"listViewRowSize", i(32)},
               {"gridViewRowSize", i(200)},
               {"thumbsForListView", b(true)},
               {"thumbsForGridView", b(true)},
               {"squareThumbnails", b(false)}});

    // List columns.
    addNumbered(p, "optionsColumn",
                {i(15), i(22), i(12), i(20), i(10), i(13), i(18), i(4), i(21), i(6), i(11), i(19), i(23), i(9)});
    // Both column lists hold 14 values and share their numbers: optionsColumn3 is 12 and
    // widthColumn3 is 160. A column added to or moved in one list needs the same change in the
    // other, or the widths shift against the options.
    addNumbered(p, "widthColumn",
                {i(60), i(36), i(160), i(60), i(75), i(55), i(70), i(125), i(90), i(70), i(70), i(80), i(70), i(100)});

    // Sorting.
    addAll(p, {{"sortAttribute", i(15)}, {"sortOrder", i(0)}});

    // Browser behaviour.
    addAll(p, {{"doubleClickAction", i(0)},
               {"dimensionsUnits", i(1)},
               {"displayPictureSelections", b(true)},
               {"allowRenaming", b(false)},
               {"leftPanelShowGeneralInfo", b(true)},
               {"leftPanelShowDefaultApp", b(true)},
               {"leftPanelShowEPSInfo", b(true)},
               {"leftPanelShowMetadata", b(true)}});

    // List content.
    addAll(p, {{"showMasterPagePictures", b(true)},
               {"showDuplicateEntries", b(true)},
               {"showPasteboardPictures", b(true)},
               {"readAdditionalTIFFInfo", b(false)},
               {"readAdditionalEPSInfo", b(false)}});

    // Open with.
    addAll(p, {{"postAppCount", i(0)}, {"openWithType", i(0)}, {"openWithIsDefaultPreferences", b(true)}});

    // Export.
    addAll(p, {{"openWithOpenExportedFile", b(true)},
               {"exportFormat", i(0)},
               {"exportFileName", s("Untitled.rtf")},
               {"exportPageSize", i(0)},
               {"exportPortrait", b(true)}});

    // Tools.
    addAll(p, {{"toolsType", i(0)},
               {"toolsIncludeMasterPages", b(true)},
               {"toolsSortingType", i(5)},
               {"toolsSortingOrder", i(0)},
               {"searchType", i(1)},
               {"linkManagementType", i(1)},
               {"renameConsentAgreed", b(false)}});

    // Selected presets.
    addAll(p, {{"searchSelectedPreset", i(-1)},
               {"swapSelectedPreset", i(-1)},
               {"linkSelectedPreset", i(-1)},
               {"renameSelectedPreset", i(-1)}});

    // Move, copy, collect and relink exclusions.
    addAll(p, {{"linkDestFolderPath", s()},
               {"linkDestFolderChosen", b(false)},
               {"linkReplaceExistingFiles", b(false)},
               {"relinkExcludeImagesInFolder", b(false)},
               {"relinkExcludeImagesWithExtension", b(false)},
               {"relinkExcludeImagesInFolderPath", s()},
               {"relinkExcludeImagesInFolderChosen", b(false)},
               {"relinkExcludeImagesWithExtensionText", s()},
               {"replaceFilePath", s()},
               {"replaceFileChosen", b(false)}});

    // Swap.
    addAll(p, {{"swapFolderType", i(0)},
               {"swapIncludeSubfoldersInDocumentFolder", b(true)},
               {"swapIncludeSubfoldersInCustomFolder", b(true)},
               {"swapCustomFolderPath", s()},
               {"swapCustomFolderChosen", b(false)},
               {"swapIgnoreFileExtensions", b(false)},
               {"swapIgnoreCase", b(true)},
               {"swapIgnoreDiacriticals", b(true)},
               {"swapToFileExtension", b(false)},
               {"swapToFileExtensionText", s()},
               {"swapToNamePrefix", b(false)},
               {"swapToNamePrefixText", s()},
               {"swapToNameInsteadOfPrefixText", s()},
               {"swapToNameSuffix", b(false)},
               {"swapToNameSuffixText", s()},
               {"swapToNameInsteadOfSuffixText", s()}});

    // Search.
    addAll(p, {{"searchWhereType", i(0)},
               {"selectedVolumeRow", i(2)},
               {"volumeCount", i(0)},
               {"totalMatches", i(0)},
               {"searchFolderPath", s()},
               {"searchFolderChosen", b(false)},
               {"otherMissingImagesSearchSubfolders", b(true)},
               {"searchIncludeSubfoldersInDocumentFolder", b(true)},
               {"searchMatchFileAndFolder", b(false)},
               {"searchIgnoreFileExtensions", b(false)},
               {"searchMatchNameExactly", b(false)},
               {"searchIgnoreCase", b(true)},
               {"searchIgnoreDiacriticals", b(true)},
               {"searchOnlyImageFiles", b(true)},
               {"searchOnlyFilesModifiedAfter", b(false)},
               {"searchOnlyFilesModifiedAfterDate", QVariant(now)},
               {"searchFuzzyMatch", b(false)},
               {"searchFuzzyThreshold", i(0)}});

    // Rename.
    addAll(p, {{"renameKind", i(0)}, {"removeCharsString", s()}});
    // Five numbered keys, each with an empty text, so renameReplaceText1 to renameReplaceText5
    // exist before anything has been entered.
    addNumbered(p, "renameReplaceText", {s(), s(), s(), s(), s()});
    // Has the same five numbers as renameReplaceText, so that each text to replace has its
    // replacement under the same number.
    addNumbered(p, "renameReplaceWithText", {s(), s(), s(), s(), s()});
    // These keys carry no number: each is one setting for the whole rename, unlike the five-part
    // lists before and after it.
    addAll(p, {{"renameApplyRulesType", i(0)},
               {"renameIfConditional2Type", i(0)},
               {"renameThenType", i(1)},
               {"renameConditionalPhraseString", s()},
               {"renameIgnoreCase", b(true)},
               {"renameIgnoreDiacriticals", b(true)},
               {"renameIgnoreFileExtensions", b(true)},
               {"renameSerialReset", b(false)},
               {"renameRemoveDocumentExtension", b(true)},
               {"renameLeadingZeros", b(true)},
               {"renameLeadingZerosDigits", i(3)},
               {"renameSerialFormat", i(0)}});
    // The start values, steps, custom strings and name types below all have five entries, and one
    // number joins them across the four lists.
    addNumbered(p, "renameSerialStart", {i(1), i(1), i(1), i(1), i(1)});
    // The step is 1 by default, not 0, so it differs from what a missing value read as a number
    // would give.
    addNumbered(p, "renameSerialStep", {i(1), i(1), i(1), i(1), i(1)});
    // Only renameCustomString2 has a text, the underscore; the other four are empty. Its place in
    // the list is what ties it to number 2.
    addNumbered(p, "renameCustomString", {s(), s("_"), s(), s(), s()});
    // Gives renameNewNameType1 = 2, renameNewNameType2 = 15, renameNewNameType3 = 13,
    // renameNewNameType4 = 9 and renameNewNameType5 = 0. The order is part of the default, so
    // sorting the values would change it.
    addNumbered(p, "renameNewNameType", {i(2), i(15), i(13), i(9), i(0)});

    // Kept with their defaults for older files and presets; nothing reads them.
    addAll(p, {{"openWithOn", b(false)},
               {"searchOn", b(true)},
               {"linkOn", b(false)},
               {"renameOn", b(false)},
               {"optionsOn", b(false)},
               {"openWithOtherSelectedRow", i(0)},
               {"currentPanel", i(0)},
               {"updateReplaceAll", b(true)},
               {"linkRelinkAction", i(0)},
               {"linkRetainAttributes", b(true)},
               {"linkReplaceAll", b(true)},
               {"linkSwapFolderOption", i(1)},
               {"linkSwapCustomFileExtension", s(".xyz")},
               {"renameConditionalRename", b(false)},
               {"renameCaseSensitive", b(false)},
               {"renameIfConditional1Type", i(0)},
               {"renameSortingType", i(1)},
               {"sortColumn", i(0)},
               {"searchReplaceAll", b(true)},
               {"stopSearchCountPopUpRow", i(4)},
               {"maxMatches", i(20)},
               {"otherMissingImagesSearchType", i(1)},
               {"menuKeystrokeType", i(0)},
               {"menuKeystrokeUseShift", b(false)},
               {"menuKeystrokeUseOption", b(false)},
               {"menuKeystrokeUseControl", b(false)},
               {"searchModeType", i(0)},
               {"relinkShowAllFiles", b(false)},
               {"relinkBatchActionType", i(0)},
               {"relinkIncludeSubfolders", b(false)},
               {"relinkIgnoreFileExtensions", b(false)},
               {"selectedPreset", i(0)}});

    // The caller gets a map of its own; changing it does not alter what the next call returns.
    return p;
}
