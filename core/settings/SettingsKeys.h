/*
 * Fixes the stored spelling of the settings suite, its collections, the fields of their entries
 * and the names in the preferences dictionary. A reader goes down in that order: suite,
 * collection, then either a preference by name or a list entry and its fields. The constants carry
 * text alone, with no type or default, so the compiler catches a misspelt constant but not a value
 * read as the wrong type. The text is what ties a setting to its stored value: change it and the
 * value already on disk is no longer found, while a constant's own name can change freely.
 */
#pragma once

// Every key the plug-in's settings file holds, spelled once. Code and tests
// name a key through these constants, never as a literal, so a misspelt key
// fails to compile instead of silently reading the key's default.
//
// The keys are plain character constants: usable wherever a QString is
// wanted and safe to use while other translation units are being
// initialised.

#include <QString>

// The user-defaults suite and its three collections.
inline constexpr auto kLumoraDefaultsSuite = "com.norvelsoftware.XTension.Lumora18.Bundle";
// The first collection is a dictionary and the other two are lists, as the QVariantMap and
// QVariantList members of SettingsStore show. Lookups compare the text exactly, case and spaces
// included, so the space in "Custom Presets" is part of the key.
inline constexpr auto kPreferencesSuiteKey = "Preferences";
inline constexpr auto kOpenWithAppsSuiteKey = "OpenWithApps";
inline constexpr auto kCustomPresetsSuiteKey = "Custom Presets";

// The keys of one entry of the open-with list.
inline constexpr auto kOpenWithPathKey = "path";
// Belongs to a single entry of the list, not to the preferences dictionary, so it has to be looked
// up in that entry.
inline constexpr auto kOpenWithSelectedKey = "isSelected";

// The keys of one custom preset.
inline constexpr auto kPresetTypeKey = "profileType";
// The stored text says "profile" where the constant says "Preset". Saved presets are found by the
// text, so only the constant's side could be renamed without losing them.
inline constexpr auto kPresetVersionKey = "profileVersion";
inline constexpr auto kPresetNameKey = "profileName";
// Has the same text as kPreferencesSuiteKey but sits one level lower, inside a single preset.
// Mixing up the two constants compiles and finds the value for as long as both texts agree; use
// the one that belongs to the level being read.
inline constexpr auto kPresetPreferencesKey = "Preferences";

// The keys of the preferences dictionary (defaults in
// core/settings/LumoraPreferenceDefaults.cpp).
namespace SettingsKey {
// Window and panels.
inline constexpr const char* windowWidth = "windowWidth";
// These constants are pointers, so == between two of them compares addresses, not text. Compare
// them as QString, the way Preference::operator== does through key().
inline constexpr const char* windowHeight = "windowHeight";
inline constexpr const char* showTools = "showTools";

// View.
inline constexpr const char* viewType = "viewType";
inline constexpr const char* listViewRowSize = "listViewRowSize";
// List and grid have separate keys for row size and for thumbnails, so a value stored for one view
// leaves the other as it was.
inline constexpr const char* gridViewRowSize = "gridViewRowSize";
inline constexpr const char* thumbsForListView = "thumbsForListView";
inline constexpr const char* thumbsForGridView = "thumbsForGridView";
inline constexpr const char* squareThumbnails = "squareThumbnails";

// List columns.
inline constexpr const char* optionsColumn = "optionsColumn";  // numbered (1, 2, …)
// Only a prefix: the values sit under "widthColumn1", "widthColumn2" and so on, and a lookup of
// the bare text finds none of them. Numbering from 1 matches NumberedPreference, which takes the
// default for number n from position n - 1.
inline constexpr const char* widthColumn = "widthColumn";      // numbered (1, 2, …)

// Sorting.
inline constexpr const char* sortAttribute = "sortAttribute";
// Not the same setting as toolsSortingOrder further down; the two are stored and changed
// independently.
inline constexpr const char* sortOrder = "sortOrder";

// Browser behaviour.
inline constexpr const char* doubleClickAction = "doubleClickAction";
inline constexpr const char* dimensionsUnits = "dimensionsUnits";
inline constexpr const char* displayPictureSelections = "displayPictureSelections";
inline constexpr const char* allowRenaming = "allowRenaming";
// The shared beginning leftPanelShow is not a key, so there is no single entry that stands for the
// whole group. Each of the four is read and stored by its full name.
inline constexpr const char* leftPanelShowGeneralInfo = "leftPanelShowGeneralInfo";
inline constexpr const char* leftPanelShowDefaultApp = "leftPanelShowDefaultApp";
inline constexpr const char* leftPanelShowEPSInfo = "leftPanelShowEPSInfo";
inline constexpr const char* leftPanelShowMetadata = "leftPanelShowMetadata";

// List content.
inline constexpr const char* showMasterPagePictures = "showMasterPagePictures";
inline constexpr const char* showDuplicateEntries = "showDuplicateEntries";
inline constexpr const char* showPasteboardPictures = "showPasteboardPictures";
inline constexpr const char* readAdditionalTIFFInfo = "readAdditionalTIFFInfo";
inline constexpr const char* readAdditionalEPSInfo = "readAdditionalEPSInfo";

// Open with.
inline constexpr const char* postAppCount = "postAppCount";
// The beginning openWith does not tell which group a key is in: openWithOpenExportedFile is listed
// under export, and openWithOn among the keys that are no longer read.
inline constexpr const char* openWithType = "openWithType";
inline constexpr const char* openWithIsDefaultPreferences = "openWithIsDefaultPreferences";

// Export.
inline constexpr const char* openWithOpenExportedFile = "openWithOpenExportedFile";
inline constexpr const char* exportFormat = "exportFormat";
inline constexpr const char* exportFileName = "exportFileName";
inline constexpr const char* exportPageSize = "exportPageSize";
inline constexpr const char* exportPortrait = "exportPortrait";

// Tools.
inline constexpr const char* toolsType = "toolsType";
inline constexpr const char* toolsIncludeMasterPages = "toolsIncludeMasterPages";
inline constexpr const char* toolsSortingType = "toolsSortingType";
inline constexpr const char* toolsSortingOrder = "toolsSortingOrder";
// Easily confused with searchWhereType and searchModeType. All three are valid names, so picking
// the wrong one compiles, and searchModeType is among the keys that are no longer read.
inline constexpr const char* searchType = "searchType";
inline constexpr const char* linkManagementType = "linkManagementType";
inline constexpr const char* renameConsentAgreed = "renameConsentAgreed";

// Selected presets.
inline constexpr const char* searchSelectedPreset = "searchSelectedPreset";
// Search, swap, link and rename each have a key of their own here, so selecting a preset for one
// does not disturb the others. The similar selectedPreset, without a tool in its name, is among
// the unread keys.
inline constexpr const char* swapSelectedPreset = "swapSelectedPreset";
inline constexpr const char* linkSelectedPreset = "linkSelectedPreset";
inline constexpr const char* renameSelectedPreset = "renameSelectedPreset";

// Move, copy, collect and relink exclusions.
inline constexpr const char* linkDestFolderPath = "linkDestFolderPath";
// The endings Path and Chosen recur for several folders and files below. They are two separate
// entries: storing one does not update the other, so code that changes both has to write both.
inline constexpr const char* linkDestFolderChosen = "linkDestFolderChosen";
inline constexpr const char* linkReplaceExistingFiles = "linkReplaceExistingFiles";
inline constexpr const char* relinkExcludeImagesInFolder = "relinkExcludeImagesInFolder";
inline constexpr const char* relinkExcludeImagesWithExtension = "relinkExcludeImagesWithExtension";
// The shorter relinkExcludeImagesInFolder is a key too, as is the one ending in Chosen. A constant
// cut short by mistake therefore still compiles and reads a different setting.
inline constexpr const char* relinkExcludeImagesInFolderPath = "relinkExcludeImagesInFolderPath";
inline constexpr const char* relinkExcludeImagesInFolderChosen = "relinkExcludeImagesInFolderChosen";
inline constexpr const char* relinkExcludeImagesWithExtensionText = "relinkExcludeImagesWithExtensionText";
inline constexpr const char* replaceFilePath = "replaceFilePath";
inline constexpr const char* replaceFileChosen = "replaceFileChosen";

// Swap.
inline constexpr const char* swapFolderType = "swapFolderType";
inline constexpr const char* swapIncludeSubfoldersInDocumentFolder = "swapIncludeSubfoldersInDocumentFolder";
inline constexpr const char* swapIncludeSubfoldersInCustomFolder = "swapIncludeSubfoldersInCustomFolder";
inline constexpr const char* swapCustomFolderPath = "swapCustomFolderPath";
inline constexpr const char* swapCustomFolderChosen = "swapCustomFolderChosen";
inline constexpr const char* swapIgnoreFileExtensions = "swapIgnoreFileExtensions";
// Swap, search and rename each have their own pair of keys for ignoring case and diacriticals. A
// change meant for all three has to be stored three times.
inline constexpr const char* swapIgnoreCase = "swapIgnoreCase";
inline constexpr const char* swapIgnoreDiacriticals = "swapIgnoreDiacriticals";
inline constexpr const char* swapToFileExtension = "swapToFileExtension";
inline constexpr const char* swapToFileExtensionText = "swapToFileExtensionText";
// The prefix and suffix keys mirror each other, three each: the bare name, the one ending in Text,
// and the InsteadOf one. The bare name and its Text are separate entries, so storing a text leaves
// the bare key unchanged.
inline constexpr const char* swapToNamePrefix = "swapToNamePrefix";
inline constexpr const char* swapToNamePrefixText = "swapToNamePrefixText";
inline constexpr const char* swapToNameInsteadOfPrefixText = "swapToNameInsteadOfPrefixText";
inline constexpr const char* swapToNameSuffix = "swapToNameSuffix";
inline constexpr const char* swapToNameSuffixText = "swapToNameSuffixText";
inline constexpr const char* swapToNameInsteadOfSuffixText = "swapToNameInsteadOfSuffixText";

// Search.
inline constexpr const char* searchWhereType = "searchWhereType";
inline constexpr const char* selectedVolumeRow = "selectedVolumeRow";
inline constexpr const char* volumeCount = "volumeCount";
inline constexpr const char* totalMatches = "totalMatches";
inline constexpr const char* searchFolderPath = "searchFolderPath";
inline constexpr const char* searchFolderChosen = "searchFolderChosen";
inline constexpr const char* otherMissingImagesSearchSubfolders = "otherMissingImagesSearchSubfolders";
inline constexpr const char* searchIncludeSubfoldersInDocumentFolder = "searchIncludeSubfoldersInDocumentFolder";
inline constexpr const char* searchMatchFileAndFolder = "searchMatchFileAndFolder";
inline constexpr const char* searchIgnoreFileExtensions = "searchIgnoreFileExtensions";
inline constexpr const char* searchMatchNameExactly = "searchMatchNameExactly";
inline constexpr const char* searchIgnoreCase = "searchIgnoreCase";
inline constexpr const char* searchIgnoreDiacriticals = "searchIgnoreDiacriticals";
inline constexpr const char* searchOnlyImageFiles = "searchOnlyImageFiles";
inline constexpr const char* searchOnlyFilesModifiedAfter = "searchOnlyFilesModifiedAfter";
inline constexpr const char* searchOnlyFilesModifiedAfterDate = "searchOnlyFilesModifiedAfterDate";
inline constexpr const char* searchFuzzyMatch = "searchFuzzyMatch";
inline constexpr const char* searchFuzzyThreshold = "searchFuzzyThreshold";

// Rename.
inline constexpr const char* renameKind = "renameKind";
inline constexpr const char* removeCharsString = "removeCharsString";
inline constexpr const char* renameReplaceText = "renameReplaceText";          // numbered (1, 2, …)
// Numbered separately from renameReplaceText. Number 2 gives "renameReplaceText2" and
// "renameReplaceWithText2", and nothing here keeps the two in step; the caller has to use the same
// number for both.
inline constexpr const char* renameReplaceWithText = "renameReplaceWithText";  // numbered (1, 2, …)
inline constexpr const char* renameApplyRulesType = "renameApplyRulesType";
inline constexpr const char* renameIfConditional2Type = "renameIfConditional2Type";
inline constexpr const char* renameThenType = "renameThenType";
inline constexpr const char* renameConditionalPhraseString = "renameConditionalPhraseString";
inline constexpr const char* renameIgnoreCase = "renameIgnoreCase";
inline constexpr const char* renameIgnoreDiacriticals = "renameIgnoreDiacriticals";
inline constexpr const char* renameIgnoreFileExtensions = "renameIgnoreFileExtensions";
inline constexpr const char* renameSerialReset = "renameSerialReset";
inline constexpr const char* renameRemoveDocumentExtension = "renameRemoveDocumentExtension";
inline constexpr const char* renameLeadingZeros = "renameLeadingZeros";
inline constexpr const char* renameLeadingZerosDigits = "renameLeadingZerosDigits";
inline constexpr const char* renameSerialFormat = "renameSerialFormat";
// The number is part of the stored name, so a value stays with its number: what was saved as
// "renameSerialStart2" is found again only by asking for number 2. Shifting the numbers in code
// would attach saved values to other positions.
inline constexpr const char* renameSerialStart = "renameSerialStart";    // numbered (1, 2, …)
inline constexpr const char* renameSerialStep = "renameSerialStep";      // numbered (1, 2, …)
inline constexpr const char* renameCustomString = "renameCustomString";  // numbered (1, 2, …)
inline constexpr const char* renameNewNameType = "renameNewNameType";    // numbered (1, 2, …)

// Kept with their defaults for older files and presets; nothing reads them.
inline constexpr const char* openWithOn = "openWithOn";
// Do not take one of these names for a new setting: an older file or preset may still hold a value
// under it, and the new setting would pick that value up. Some resemble keys in use, such as
// sortColumn beside sortAttribute, or renameIfConditional1Type beside renameIfConditional2Type.
inline constexpr const char* searchOn = "searchOn";
inline constexpr const char* linkOn = "linkOn";
inline constexpr const char* renameOn = "renameOn";
inline constexpr const char* optionsOn = "optionsOn";
inline constexpr const char* openWithOtherSelectedRow = "openWithOtherSelectedRow";
inline constexpr const char* currentPanel = "currentPanel";
inline constexpr const char* updateReplaceAll = "updateReplaceAll";
inline constexpr const char* linkRelinkAction = "linkRelinkAction";
inline constexpr const char* linkRetainAttributes = "linkRetainAttributes";
inline constexpr const char* linkReplaceAll = "linkReplaceAll";
inline constexpr const char* linkSwapFolderOption = "linkSwapFolderOption";
inline constexpr const char* linkSwapCustomFileExtension = "linkSwapCustomFileExtension";
inline constexpr const char* renameConditionalRename = "renameConditionalRename";
inline constexpr const char* renameCaseSensitive = "renameCaseSensitive";
inline constexpr const char* renameIfConditional1Type = "renameIfConditional1Type";
inline constexpr const char* renameSortingType = "renameSortingType";
inline constexpr const char* sortColumn = "sortColumn";
inline constexpr const char* searchReplaceAll = "searchReplaceAll";
inline constexpr const char* stopSearchCountPopUpRow = "stopSearchCountPopUpRow";
inline constexpr const char* maxMatches = "maxMatches";
inline constexpr const char* otherMissingImagesSearchType = "otherMissingImagesSearchType";
inline constexpr const char* menuKeystrokeType = "menuKeystrokeType";
inline constexpr const char* menuKeystrokeUseShift = "menuKeystrokeUseShift";
inline constexpr const char* menuKeystrokeUseOption = "menuKeystrokeUseOption";
inline constexpr const char* menuKeystrokeUseControl = "menuKeystrokeUseControl";
inline constexpr const char* searchModeType = "searchModeType";
inline constexpr const char* relinkShowAllFiles = "relinkShowAllFiles";
inline constexpr const char* relinkBatchActionType = "relinkBatchActionType";
inline constexpr const char* relinkIncludeSubfolders = "relinkIncludeSubfolders";
inline constexpr const char* relinkIgnoreFileExtensions = "relinkIgnoreFileExtensions";
inline constexpr const char* selectedPreset = "selectedPreset";

// A numbered key: the prefix followed by n (1-based), as in "optionsColumn3".
inline QString numbered(const char* prefix, long n) {
    // The number is appended unchecked: 0 gives "optionsColumn0" and -1 gives "optionsColumn-1".
    // Preference::key() differs there, as it leaves out a number that is not above 0, so the two
    // agree only from 1 upwards. Latin-1 is enough because the prefixes are plain ASCII.
    return QString::fromLatin1(prefix) + QString::number(n);
}

}  // namespace SettingsKey
