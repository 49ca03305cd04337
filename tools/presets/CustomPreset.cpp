#include "tools/presets/CustomPreset.h"

#include "core/settings/SettingValue.h"
#include "core/settings/SettingsKeys.h"

#include <QSet>

namespace {

const QString kUntitled = QStringLiteral("Untitled Preset");
constexpr int kMaxUntitledNumber = 30000;

}  // namespace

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

const QStringList& applicablePresetKeys(PresetType type) {
    static const QStringList search = QStringList(
        {SettingsKey::otherMissingImagesSearchSubfolders, SettingsKey::searchIncludeSubfoldersInDocumentFolder,
         SettingsKey::searchMatchFileAndFolder, SettingsKey::searchIgnoreFileExtensions,
         SettingsKey::searchMatchNameExactly, SettingsKey::searchIgnoreCase, SettingsKey::searchIgnoreDiacriticals,
         SettingsKey::searchOnlyImageFiles, SettingsKey::searchOnlyFilesModifiedAfter, SettingsKey::searchFuzzyMatch,
         SettingsKey::searchFuzzyThreshold, SettingsKey::searchOnlyFilesModifiedAfterDate, SettingsKey::searchWhereType,
         SettingsKey::searchType, SettingsKey::searchFolderChosen, SettingsKey::searchFolderPath,
         SettingsKey::selectedVolumeRow, SettingsKey::toolsType});
    static const QStringList swap = QStringList(
        {SettingsKey::swapFolderType, SettingsKey::swapIncludeSubfoldersInDocumentFolder,
         SettingsKey::swapIncludeSubfoldersInCustomFolder, SettingsKey::swapCustomFolderPath,
         SettingsKey::swapCustomFolderChosen, SettingsKey::swapIgnoreFileExtensions, SettingsKey::swapIgnoreCase,
         SettingsKey::swapIgnoreDiacriticals, SettingsKey::swapToFileExtension, SettingsKey::swapToFileExtensionText,
         SettingsKey::swapToNamePrefix, SettingsKey::swapToNamePrefixText, SettingsKey::swapToNameInsteadOfPrefixText,
         SettingsKey::swapToNameSuffix, SettingsKey::swapToNameSuffixText, SettingsKey::swapToNameInsteadOfSuffixText});
    static const QStringList link =
        QStringList({SettingsKey::replaceFileChosen, SettingsKey::linkReplaceExistingFiles,
                     SettingsKey::relinkExcludeImagesInFolder, SettingsKey::relinkExcludeImagesWithExtension,
                     SettingsKey::relinkExcludeImagesWithExtensionText, SettingsKey::replaceFilePath,
                     SettingsKey::linkDestFolderChosen, SettingsKey::linkDestFolderPath,
                     SettingsKey::relinkExcludeImagesInFolderChosen, SettingsKey::relinkExcludeImagesInFolderPath,
                     SettingsKey::linkManagementType});
    static const QStringList rename = QStringList({SettingsKey::renameIgnoreCase,
                                                   SettingsKey::renameIgnoreDiacriticals,
                                                   SettingsKey::renameIgnoreFileExtensions,
                                                   SettingsKey::renameSerialReset,
                                                   SettingsKey::renameRemoveDocumentExtension,
                                                   SettingsKey::renameLeadingZeros,
                                                   SettingsKey::renameIfConditional2Type,
                                                   SettingsKey::renameThenType,
                                                   SettingsKey::renameConditionalPhraseString,
                                                   SettingsKey::renameLeadingZerosDigits,
                                                   SettingsKey::renameSerialFormat,
                                                   SettingsKey::renameSerialStart(1),
                                                   SettingsKey::renameSerialStep(1),
                                                   SettingsKey::renameCustomString(1),
                                                   SettingsKey::renameSerialStart(2),
                                                   SettingsKey::renameSerialStep(2),
                                                   SettingsKey::renameCustomString(2),
                                                   SettingsKey::renameSerialStart(3),
                                                   SettingsKey::renameSerialStep(3),
                                                   SettingsKey::renameCustomString(3),
                                                   SettingsKey::renameSerialStart(4),
                                                   SettingsKey::renameSerialStep(4),
                                                   SettingsKey::renameCustomString(4),
                                                   SettingsKey::renameSerialStart(5),
                                                   SettingsKey::renameSerialStep(5),
                                                   SettingsKey::renameCustomString(5),
                                                   SettingsKey::renameNewNameType(1),
                                                   SettingsKey::renameNewNameType(2),
                                                   SettingsKey::renameNewNameType(3),
                                                   SettingsKey::renameNewNameType(4),
                                                   SettingsKey::renameNewNameType(5),
                                                   SettingsKey::renameKind,
                                                   SettingsKey::removeCharsString,
                                                   SettingsKey::renameReplaceText(1),
                                                   SettingsKey::renameReplaceWithText(1),
                                                   SettingsKey::renameReplaceText(2),
                                                   SettingsKey::renameReplaceWithText(2),
                                                   SettingsKey::renameReplaceText(3),
                                                   SettingsKey::renameReplaceWithText(3),
                                                   SettingsKey::renameReplaceText(4),
                                                   SettingsKey::renameReplaceWithText(4),
                                                   SettingsKey::renameReplaceText(5),
                                                   SettingsKey::renameReplaceWithText(5),
                                                   SettingsKey::renameApplyRulesType});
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

Preference<long> selectedPresetKey(PresetType type) {
    switch (type) {
        case PresetType::Search:
            return SettingsKey::searchSelectedPreset;
        case PresetType::Swap:
            return SettingsKey::swapSelectedPreset;
        case PresetType::Link:
            return SettingsKey::linkSelectedPreset;
        case PresetType::Rename:
            break;
    }
    return SettingsKey::renameSelectedPreset;
}

std::optional<PresetType> presetRecordType(const QVariant& element) {
    if (element.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant stored = element.toMap().value(QString::fromLatin1(kPresetTypeKey));
    // -1 never names a type, so a value that does not convert falls out below.
    const qint64 type = settings::toInt(stored, -1);
    if (type < 0 || type > 3) return std::nullopt;
    return static_cast<PresetType>(type);
}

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

long presetTypeIndexForGlobalPresetIndex(const QVariantList& presets, long index, PresetType type) {
    if (index < 0 || index >= presets.size()) return -1;
    if (presetRecordType(presets[index]) != type) return -1;
    long ordinal = 0;
    for (long before = 0; before < index; ++before)
        if (presetRecordType(presets[before]) == type) ++ordinal;
    return ordinal;
}

bool presetNameAlreadyInUse(const QVariantList& presets, const QString& name) {
    for (const QVariant& element : presets)
        if (presetRecordType(element) && presetRecordName(element) == name) return true;
    return false;
}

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

void replaceApplicableDictionaryEntries(QVariantMap& target, const QVariantMap& source, const QString& group,
                                        PresetType type) {
    if (group != QLatin1String(kPresetPreferencesKey)) return;
    for (const QString& key : applicablePresetKeys(type)) {
        const auto found = source.constFind(key);
        if (found != source.cend()) target.insert(key, *found);
    }
}

QVariantMap applicableEntries(const QVariantMap& settings, PresetType type) {
    QVariantMap entries;
    replaceApplicableDictionaryEntries(entries, settings, QString::fromLatin1(kPresetPreferencesKey), type);
    return entries;
}

bool presetDiffersFromSettings(const QVariant& preset, const QVariantMap& live, PresetType type) {
    return applicableEntries(presetRecordPreferences(preset), type) != applicableEntries(live, type);
}
