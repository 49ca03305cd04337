/*
 * Reads, builds and compares presets kept as plain QVariantMap records in a QVariantList. The
 * readers check the stored type of each part, so a malformed element gives an empty value or no
 * preset type, and the list functions pass over elements without a type. Positions come in two
 * kinds, the index in the whole list and the ordinal among presets of one type, with a function
 * for each direction. Copying, filtering and comparing settings go through the key list of the
 * preset's type. No function here changes a preset list; each works on what its caller passes in.
 */
#include "tools/CustomPreset.h"

#include "core/SettingValue.h"

#include <QSet>

namespace {

// Serves both as the first name tried and as the stem of the numbered ones, so a change here
// affects both.
const QString kUntitled = QStringLiteral("Untitled Preset");
constexpr int kMaxUntitledNumber = 30000;

QStringList keysOf(std::initializer_list<const char*> names) {
    QStringList keys;
    for (const char* name : names) keys << QString::fromLatin1(name);
    return keys;
}

}  // namespace

// Several tools share one preset type: 0 and 1 give Search, 4 to 6 give Link. A number outside 0
// to 6 gives Rename, so every stored value leads to a usable type.
PresetType presetTypeForToolsType(qint64 toolsType) {
    switch (toolsType) {
        case 0:
        case 1:
            return PresetType::Search;
        case 2:
            return PresetType::Rename;
        case 3:
            return PresetType::Swap;
        case 4:
        case 5:
        case 6:
            return PresetType::Link;
        default:
            return PresetType::Rename;
    }
}

// The lists are built on the first call and live until the program ends, so the returned reference
// stays valid. A setting missing from its list is neither copied nor compared; a new setting that
// presets should carry must be added here, spelled exactly like its settings key.
const QStringList& applicablePresetKeys(PresetType type) {
    // toolsType belongs to this set because two tools share the Search type: settings that differ
    // only in toolsType 0 against 1 count as different.
    static const QStringList search =
        keysOf({"otherMissingImagesSearchSubfolders", "searchIncludeSubfoldersInDocumentFolder",
                "searchMatchFileAndFolder", "searchIgnoreFileExtensions", "searchMatchNameExactly", "searchIgnoreCase",
                "searchIgnoreDiacriticals", "searchOnlyImageFiles", "searchOnlyFilesModifiedAfter", "searchFuzzyMatch",
                "searchFuzzyThreshold", "searchOnlyFilesModifiedAfterDate", "searchWhereType", "searchType",
                "searchFolderChosen", "searchFolderPath", "selectedVolumeRow", "toolsType"});
    static const QStringList swap =
        keysOf({"swapFolderType", "swapIncludeSubfoldersInDocumentFolder", "swapIncludeSubfoldersInCustomFolder",
                "swapCustomFolderPath", "swapCustomFolderChosen", "swapIgnoreFileExtensions", "swapIgnoreCase",
                "swapIgnoreDiacriticals", "swapToFileExtension", "swapToFileExtensionText", "swapToNamePrefix",
                "swapToNamePrefixText", "swapToNameInsteadOfPrefixText", "swapToNameSuffix", "swapToNameSuffixText",
                "swapToNameInsteadOfSuffixText"});
    static const QStringList link =
        keysOf({"replaceFileChosen", "linkReplaceExistingFiles", "relinkExcludeImagesInFolder",
                "relinkExcludeImagesWithExtension", "relinkExcludeImagesWithExtensionText", "replaceFilePath",
                "linkDestFolderChosen", "linkDestFolderPath", "relinkExcludeImagesInFolderChosen",
                "relinkExcludeImagesInFolderPath", "linkManagementType"});
    // The five numbered rule slots are spelled out key by key because lookup is by exact name; a
    // sixth slot would need its own entries.
    static const QStringList rename = keysOf({"renameIgnoreCase",
                                              "renameIgnoreDiacriticals",
                                              "renameIgnoreFileExtensions",
                                              "renameSerialReset",
                                              "renameRemoveDocumentExtension",
                                              "renameLeadingZeros",
                                              "renameIfConditional2Type",
                                              "renameThenType",
                                              "renameConditionalPhraseString",
                                              "renameLeadingZerosDigits",
                                              "renameSerialFormat",
                                              "renameSerialStart1",
                                              "renameSerialStep1",
                                              "renameCustomString1",
                                              "renameSerialStart2",
                                              "renameSerialStep2",
                                              "renameCustomString2",
                                              "renameSerialStart3",
                                              "renameSerialStep3",
                                              "renameCustomString3",
                                              "renameSerialStart4",
                                              "renameSerialStep4",
                                              "renameCustomString4",
                                              "renameSerialStart5",
                                              "renameSerialStep5",
                                              "renameCustomString5",
                                              "renameNewNameType1",
                                              "renameNewNameType2",
                                              "renameNewNameType3",
                                              "renameNewNameType4",
                                              "renameNewNameType5",
                                              "renameKind",
                                              "removeCharsString",
                                              "renameReplaceText1",
                                              "renameReplaceWithText1",
                                              "renameReplaceText2",
                                              "renameReplaceWithText2",
                                              "renameReplaceText3",
                                              "renameReplaceWithText3",
                                              "renameReplaceText4",
                                              "renameReplaceWithText4",
                                              "renameReplaceText5",
                                              "renameReplaceWithText5",
                                              "renameApplyRulesType"});
    switch (type) {
        case PresetType::Search:
            return search;
        case PresetType::Swap:
            return swap;
        case PresetType::Link:
            return link;
        case PresetType::Rename:
            break;
    }
    return rename;
}

// These keys are absent from the lists of applicablePresetKeys, so choosing another preset does
// not by itself make the settings differ from a preset.
QString selectedPresetKey(PresetType type) {
    switch (type) {
        case PresetType::Search:
            return QStringLiteral("searchSelectedPreset");
        case PresetType::Swap:
            return QStringLiteral("swapSelectedPreset");
        case PresetType::Link:
            return QStringLiteral("linkSelectedPreset");
        case PresetType::Rename:
            break;
    }
    return QStringLiteral("renameSelectedPreset");
}

// An empty optional equals no PresetType, which lets the list functions compare the result
// directly with the type they want and skip foreign elements without a separate test.
std::optional<PresetType> presetRecordType(const QVariant& element) {
    if (element.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant stored = element.toMap().value(QString::fromLatin1(kPresetTypeKey));
    // -1 never names a type, so a value that does not convert falls out below.
    const qint64 type = settings::toInt(stored, -1);
    // The range is tested on the 64-bit number before the cast, so a stored 4 gives no type
    // instead of an undeclared enumerator. The upper bound has to rise when a type is added.
    if (type < 0 || type > 3) return std::nullopt;
    return static_cast<PresetType>(type);
}

// A name stored as anything but a string is not converted and reads as empty, the same as a
// missing one.
QString presetRecordName(const QVariant& element) {
    if (element.typeId() != QMetaType::QVariantMap) return {};
    const QVariant name = element.toMap().value(QString::fromLatin1(kPresetNameKey));
    return name.typeId() == QMetaType::QString ? name.toString() : QString();
}

QVariantMap presetRecordPreferences(const QVariant& element) {
    if (element.typeId() != QMetaType::QVariantMap) return {};
    const QVariant stored = element.toMap().value(QString::fromLatin1(kPresetPreferencesKey));
    return stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
}

// The preferences are stored as given, without filtering by type; a caller that wants only the
// keys of the type passes the result of applicableEntries.
QVariantMap makePresetRecord(PresetType type, const QString& name, const QVariantMap& preferences) {
    return {{QString::fromLatin1(kPresetTypeKey), static_cast<qint64>(type)},
            {QString::fromLatin1(kPresetVersionKey), kPresetVersion},
            {QString::fromLatin1(kPresetNameKey), name},
            {QString::fromLatin1(kPresetPreferencesKey), preferences}};
}

long numberOfPresetsOfType(const QVariantList& presets, PresetType type) {
    long count = 0;
    for (const QVariant& element : presets)
        if (presetRecordType(element) == type) ++count;
    return count;
}

// For a list of types Search, Rename, Search, ordinal 1 of Search gives index 2, and ordinal 2
// gives -1 because there is no third one.
long globalPresetIndexForPresetTypeIndex(const QVariantList& presets, long ordinal, PresetType type) {
    if (ordinal < 0) return -1;
    long seen = 0;
    for (qsizetype index = 0; index < presets.size(); ++index) {
        if (presetRecordType(presets[index]) != type) continue;
        if (seen == ordinal) return static_cast<long>(index);
        ++seen;
    }
    return -1;
}

// The inverse of globalPresetIndexForPresetTypeIndex: in the list Search, Rename, Search, index 2
// gives ordinal 1 for Search. Index 1 gives -1, since the element itself must have the type asked
// for.
long presetTypeIndexForGlobalPresetIndex(const QVariantList& presets, long index, PresetType type) {
    if (index < 0 || index >= presets.size()) return -1;
    if (presetRecordType(presets[index]) != type) return -1;
    long ordinal = 0;
    for (long before = 0; before < index; ++before)
        if (presetRecordType(presets[before]) == type) ++ordinal;
    return ordinal;
}

// Names are compared across all preset types and with case, so a Rename preset blocks the same
// name for a Search preset. Elements without a valid type block nothing.
bool presetNameAlreadyInUse(const QVariantList& presets, const QString& name) {
    for (const QVariant& element : presets)
        if (presetRecordType(element) && presetRecordName(element) == name) return true;
    return false;
}

// Gaps are filled: with the plain name and number 2 taken, the result carries number 1. The set is
// filled once so that each candidate costs a single lookup.
QString uniquePresetString(const QVariantList& presets) {
    QSet<QString> used;
    for (const QVariant& element : presets)
        if (presetRecordType(element)) used.insert(presetRecordName(element));
    if (!used.contains(kUntitled)) return kUntitled;
    for (int n = 1; n < kMaxUntitledNumber; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(kUntitled).arg(n);
        if (!used.contains(candidate)) return candidate;
    }
    return QStringLiteral("%1 %2").arg(kUntitled).arg(kMaxUntitledNumber);
}

// Merges instead of replacing: an applicable key missing from the source keeps its value in the
// target, and keys of other types stay untouched. A group other than the preferences leaves the
// whole target as it was.
void replaceApplicableDictionaryEntries(QVariantMap& target, const QVariantMap& source, const QString& group,
                                        PresetType type) {
    if (group != QLatin1String(kPresetPreferencesKey)) return;
    for (const QString& key : applicablePresetKeys(type)) {
        // Searching instead of calling value() tells a missing key from a stored one; otherwise
        // missing keys would overwrite the target with invalid values.
        const auto found = source.constFind(key);
        if (found != source.cend()) target.insert(key, *found);
    }
}

QVariantMap applicableEntries(const QVariantMap& settings, PresetType type) {
    QVariantMap entries;
    replaceApplicableDictionaryEntries(entries, settings, QString::fromLatin1(kPresetPreferencesKey), type);
    return entries;
}

// Both sides are cut down to the keys of the type first, so a changed rename setting never marks a
// Search preset as modified. An applicable key present on one side only counts as a difference.
bool presetDiffersFromSettings(const QVariant& preset, const QVariantMap& live, PresetType type) {
    return applicableEntries(presetRecordPreferences(preset), type) != applicableEntries(live, type);
}
