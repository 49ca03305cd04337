#pragma once

// Every key the plug-in's settings file holds, spelled once. The
// preferences are one table of (key, type, default) below, from which the
// typed keys of namespace SettingsKey are made: code reads and writes a
// preference through its key (core/settings/PreferenceAccess.h), so a
// misspelt key fails to compile and no call repeats a type or a default.
//
// The keys are constant expressions: usable while other translation units
// are being initialised.

#include "core/settings/Preference.h"

// The user-defaults suite and its three collections.
inline constexpr auto kLumoraDefaultsSuite = "com.norvelsoftware.XTension.Lumora18.Bundle";
inline constexpr auto kPreferencesSuiteKey = "Preferences";
inline constexpr auto kOpenWithAppsSuiteKey = "OpenWithApps";
inline constexpr auto kCustomPresetsSuiteKey = "Custom Presets";

// The keys of one entry of the open-with list.
inline constexpr auto kOpenWithPathKey = "path";
inline constexpr auto kOpenWithSelectedKey = "isSelected";

// The keys of one custom preset.
inline constexpr auto kPresetTypeKey = "profileType";
inline constexpr auto kPresetVersionKey = "profileVersion";
inline constexpr auto kPresetNameKey = "profileName";
inline constexpr auto kPresetPreferencesKey = "Preferences";

// The 191 preferences: KEY(name, type, default) for one key,
// NUMBERED(name, type, defaults…) for the keys name1 … nameN. A string's
// default is its text; a date's is the time the preferences are loaded.
// clang-format off
#define LUMORA_PREFERENCE_TABLE(KEY, NUMBERED) \
    /* Window and panels. */                                                                \
    KEY(windowWidth, double, 1098.0)                                                        \
    KEY(windowHeight, double, 767.0)                                                        \
    KEY(showTools, bool, true)                                                              \
    /* View. */                                                                             \
    KEY(viewType, long, 0)                                                                  \
    KEY(listViewRowSize, long, 32)                                                          \
    KEY(gridViewRowSize, long, 200)                                                         \
    KEY(thumbsForListView, bool, true)                                                      \
    KEY(thumbsForGridView, bool, true)                                                      \
    KEY(squareThumbnails, bool, false)                                                      \
    /* List columns. */                                                                     \
    NUMBERED(optionsColumn, long, 15, 22, 12, 20, 10, 13, 18, 4, 21, 6, 11, 19, 23, 9)      \
    /* Wide enough for the titles and for values such as "A-Master A", */                   \
    /* "350 bytes", "Grayscale" and "80.0% × 120.0%" whole. */                              \
    NUMBERED(widthColumn, long, 80, 56, 160, 75, 75, 75, 75, 125, 90, 95, 75, 115, 75, 100) \
    /* Sorting. */                                                                          \
    KEY(sortAttribute, long, 15)                                                            \
    KEY(sortOrder, long, 0)                                                                 \
    /* Browser behaviour. */                                                                \
    KEY(doubleClickAction, long, 0)                                                         \
    KEY(dimensionsUnits, long, 1)                                                           \
    KEY(displayPictureSelections, bool, true)                                               \
    KEY(allowRenaming, bool, false)                                                         \
    KEY(leftPanelShowGeneralInfo, bool, true)                                               \
    KEY(leftPanelShowDefaultApp, bool, true)                                                \
    KEY(leftPanelShowEPSInfo, bool, true)                                                   \
    KEY(leftPanelShowMetadata, bool, true)                                                  \
    /* List content. */                                                                     \
    KEY(showMasterPagePictures, bool, true)                                                 \
    KEY(showDuplicateEntries, bool, true)                                                   \
    KEY(showPasteboardPictures, bool, true)                                                 \
    KEY(readAdditionalTIFFInfo, bool, false)                                                \
    KEY(readAdditionalEPSInfo, bool, false)                                                 \
    /* Open with. */                                                                        \
    KEY(postAppCount, long, 0)                                                              \
    KEY(openWithType, long, 0)                                                              \
    KEY(openWithIsDefaultPreferences, bool, true)                                           \
    /* Export. */                                                                           \
    KEY(openWithOpenExportedFile, bool, true)                                               \
    KEY(exportFormat, long, 0)                                                              \
    KEY(exportFileName, QString, "Untitled.rtf")                                            \
    KEY(exportPageSize, long, 0)                                                            \
    KEY(exportPortrait, bool, true)                                                         \
    /* Tools. */                                                                            \
    KEY(toolsType, long, 0)                                                                 \
    KEY(toolsIncludeMasterPages, bool, true)                                                \
    KEY(toolsSortingType, long, 5)                                                          \
    KEY(toolsSortingOrder, long, 0)                                                         \
    KEY(searchType, long, 1)                                                                \
    KEY(linkManagementType, long, 1)                                                        \
    KEY(renameConsentAgreed, bool, false)                                                   \
    /* Selected presets. */                                                                 \
    KEY(searchSelectedPreset, long, -1)                                                     \
    KEY(swapSelectedPreset, long, -1)                                                       \
    KEY(linkSelectedPreset, long, -1)                                                       \
    KEY(renameSelectedPreset, long, -1)                                                     \
    /* Move, copy, collect and relink exclusions. */                                        \
    KEY(linkDestFolderPath, QString, "")                                                    \
    KEY(linkDestFolderChosen, bool, false)                                                  \
    KEY(linkReplaceExistingFiles, bool, false)                                              \
    KEY(relinkExcludeImagesInFolder, bool, false)                                           \
    KEY(relinkExcludeImagesWithExtension, bool, false)                                      \
    KEY(relinkExcludeImagesInFolderPath, QString, "")                                       \
    KEY(relinkExcludeImagesInFolderChosen, bool, false)                                     \
    KEY(relinkExcludeImagesWithExtensionText, QString, "")                                  \
    KEY(replaceFilePath, QString, "")                                                       \
    KEY(replaceFileChosen, bool, false)                                                     \
    /* Swap. */                                                                             \
    KEY(swapFolderType, long, 0)                                                            \
    KEY(swapIncludeSubfoldersInDocumentFolder, bool, true)                                  \
    KEY(swapIncludeSubfoldersInCustomFolder, bool, true)                                    \
    KEY(swapCustomFolderPath, QString, "")                                                  \
    KEY(swapCustomFolderChosen, bool, false)                                                \
    KEY(swapIgnoreFileExtensions, bool, false)                                              \
    KEY(swapIgnoreCase, bool, true)                                                         \
    KEY(swapIgnoreDiacriticals, bool, true)                                                 \
    KEY(swapToFileExtension, bool, false)                                                   \
    KEY(swapToFileExtensionText, QString, "")                                               \
    KEY(swapToNamePrefix, bool, false)                                                      \
    KEY(swapToNamePrefixText, QString, "")                                                  \
    KEY(swapToNameInsteadOfPrefixText, QString, "")                                         \
    KEY(swapToNameSuffix, bool, false)                                                      \
    KEY(swapToNameSuffixText, QString, "")                                                  \
    KEY(swapToNameInsteadOfSuffixText, QString, "")                                         \
    /* Search. */                                                                           \
    KEY(searchWhereType, long, 0)                                                           \
    KEY(selectedVolumeRow, long, 2)                                                         \
    KEY(volumeCount, long, 0)                                                               \
    KEY(totalMatches, long, 0)                                                              \
    KEY(searchFolderPath, QString, "")                                                      \
    KEY(searchFolderChosen, bool, false)                                                    \
    KEY(otherMissingImagesSearchSubfolders, bool, true)                                     \
    KEY(searchIncludeSubfoldersInDocumentFolder, bool, true)                                \
    KEY(searchMatchFileAndFolder, bool, false)                                              \
    KEY(searchIgnoreFileExtensions, bool, false)                                            \
    KEY(searchMatchNameExactly, bool, false)                                                \
    KEY(searchIgnoreCase, bool, true)                                                       \
    KEY(searchIgnoreDiacriticals, bool, true)                                               \
    KEY(searchOnlyImageFiles, bool, true)                                                   \
    KEY(searchOnlyFilesModifiedAfter, bool, false)                                          \
    KEY(searchOnlyFilesModifiedAfterDate, QDateTime, TimeOfLoading{})                       \
    KEY(searchFuzzyMatch, bool, false)                                                      \
    KEY(searchFuzzyThreshold, long, 0)                                                      \
    /* Rename. */                                                                           \
    KEY(renameKind, long, 0)                                                                \
    KEY(removeCharsString, QString, "")                                                     \
    NUMBERED(renameReplaceText, QString, "", "", "", "", "")                                \
    NUMBERED(renameReplaceWithText, QString, "", "", "", "", "")                            \
    KEY(renameApplyRulesType, long, 0)                                                      \
    KEY(renameIfConditional2Type, long, 0)                                                  \
    KEY(renameThenType, long, 1)                                                            \
    KEY(renameConditionalPhraseString, QString, "")                                         \
    KEY(renameIgnoreCase, bool, true)                                                       \
    KEY(renameIgnoreDiacriticals, bool, true)                                               \
    KEY(renameIgnoreFileExtensions, bool, true)                                             \
    KEY(renameSerialReset, bool, false)                                                     \
    KEY(renameRemoveDocumentExtension, bool, true)                                          \
    KEY(renameLeadingZeros, bool, true)                                                     \
    KEY(renameLeadingZerosDigits, long, 3)                                                  \
    KEY(renameSerialFormat, long, 0)                                                        \
    NUMBERED(renameSerialStart, long, 1, 1, 1, 1, 1)                                        \
    NUMBERED(renameSerialStep, long, 1, 1, 1, 1, 1)                                         \
    NUMBERED(renameCustomString, QString, "", "_", "", "", "")                              \
    NUMBERED(renameNewNameType, long, 2, 15, 13, 9, 0)                                      \
    /* Kept with their defaults for older files and presets; nothing reads them. */         \
    KEY(openWithOn, bool, false)                                                            \
    KEY(searchOn, bool, true)                                                               \
    KEY(linkOn, bool, false)                                                                \
    KEY(renameOn, bool, false)                                                              \
    KEY(optionsOn, bool, false)                                                             \
    KEY(openWithOtherSelectedRow, long, 0)                                                  \
    KEY(currentPanel, long, 0)                                                              \
    KEY(updateReplaceAll, bool, true)                                                       \
    KEY(linkRelinkAction, long, 0)                                                          \
    KEY(linkRetainAttributes, bool, true)                                                   \
    KEY(linkReplaceAll, bool, true)                                                         \
    KEY(linkSwapFolderOption, long, 1)                                                      \
    KEY(linkSwapCustomFileExtension, QString, ".xyz")                                       \
    KEY(renameConditionalRename, bool, false)                                               \
    KEY(renameCaseSensitive, bool, false)                                                   \
    KEY(renameIfConditional1Type, long, 0)                                                  \
    KEY(renameSortingType, long, 1)                                                         \
    KEY(sortColumn, long, 0)                                                                \
    KEY(searchReplaceAll, bool, true)                                                       \
    KEY(stopSearchCountPopUpRow, long, 4)                                                   \
    KEY(maxMatches, long, 20)                                                               \
    KEY(otherMissingImagesSearchType, long, 1)                                              \
    KEY(menuKeystrokeType, long, 0)                                                         \
    KEY(menuKeystrokeUseShift, bool, false)                                                 \
    KEY(menuKeystrokeUseOption, bool, false)                                                \
    KEY(menuKeystrokeUseControl, bool, false)                                               \
    KEY(searchModeType, long, 0)                                                            \
    KEY(relinkShowAllFiles, bool, false)                                                    \
    KEY(relinkBatchActionType, long, 0)                                                     \
    KEY(relinkIncludeSubfolders, bool, false)                                               \
    KEY(relinkIgnoreFileExtensions, bool, false)                                            \
    KEY(selectedPreset, long, 0)

// clang-format on

namespace SettingsKey {

#define LUMORA_PREFERENCE_KEY(name, Type, fallback) inline constexpr Preference<Type> name{#name, fallback};
#define LUMORA_NUMBERED_PREFERENCE_KEY(name, Type, ...) \
    inline constexpr auto name = MakeNumberedPreference<Type>(#name, __VA_ARGS__);
LUMORA_PREFERENCE_TABLE(LUMORA_PREFERENCE_KEY, LUMORA_NUMBERED_PREFERENCE_KEY)
#undef LUMORA_PREFERENCE_KEY
#undef LUMORA_NUMBERED_PREFERENCE_KEY

// Calls `visit` with every key of the table, the numbered ones one by one.
template <class Visit>
void ForEachPreference(Visit&& visit) {
#define LUMORA_VISIT_KEY(name, Type, fallback) visit(name);
#define LUMORA_VISIT_NUMBERED_KEYS(name, Type, ...) \
    for (long n = 1; n <= name.count; ++n) visit(name(n));
    LUMORA_PREFERENCE_TABLE(LUMORA_VISIT_KEY, LUMORA_VISIT_NUMBERED_KEYS)
#undef LUMORA_VISIT_KEY
#undef LUMORA_VISIT_NUMBERED_KEYS
}

}  // namespace SettingsKey
