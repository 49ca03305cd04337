/*
 * Reads and builds preset records, which are maps holding a type, a version, a name and
 * preferences, and works on the one list in which presets of different types are mixed. The
 * readers check the stored kind of a value and return an empty result for a malformed record, so
 * the counting and naming functions can run over a list without checking it first. Comparing a
 * preset with live settings is limited to the keys its panel owns.
 */
#include "tools/presets/CustomPreset.h"

#include "core/settings/SettingValue.h"
#include "core/settings/SettingsKeys.h"

#include <QSet>

namespace {

const QString kUntitled = QStringLiteral("Untitled Preset");
constexpr int kMaxUntitledNumber = 30000;

}  // namespace

// Accepts a non-negative number even if no tool uses it; isPanelPreset is the stricter test, which
// also asks the catalog for a segment.
std::optional<PresetType> presetRecordType(const QVariant& element) {
    if (element.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant stored = element.toMap().value(QString::fromLatin1(kPresetTypeKey));
    // -1 never names a type, so a value that does not convert falls out below.
    const qint64 type = settings::toInt(stored, -1);
    if (type < 0) return std::nullopt;
    return static_cast<PresetType>(type);
}

bool isPanelPreset(const QVariant& element, const ToolCatalog& tools) {
    const std::optional<PresetType> type = presetRecordType(element);
    return type && tools.segmentOfPresets(*type);
}

QString presetRecordName(const QVariant& element) {
    if (element.typeId() != QMetaType::QVariantMap) return {};
    const QVariant name = element.toMap().value(QString::fromLatin1(kPresetNameKey));
    // A name stored as another kind, such as a number, is not converted but read as empty.
    return name.typeId() == QMetaType::QString ? name.toString() : QString();
}

QVariantMap presetRecordPreferences(const QVariant& element) {
    if (element.typeId() != QMetaType::QVariantMap) return {};
    const QVariant stored = element.toMap().value(QString::fromLatin1(kPresetPreferencesKey));
    return stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
}

QVariantMap makePresetRecord(PresetType type, const QString& name, const QVariantMap& preferences) {
    // The type is stored as a plain integer, which is what presetRecordType reads back.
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

// Turns a position among the presets of one type into a position in the whole list. With types A,
// B, A, ordinal 1 of A gives index 2. The result is -1 when there are not that many. A malformed
// record has no type, so it is passed over but still takes up an index.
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

// The reverse of globalPresetIndexForPresetTypeIndex: with types A, B, A, index 2 gives ordinal 1
// for A. An index outside the list, or one holding another type, gives -1.
long presetTypeIndexForGlobalPresetIndex(const QVariantList& presets, long index, PresetType type) {
    if (index < 0 || index >= presets.size()) return -1;
    if (presetRecordType(presets[index]) != type) return -1;
    long ordinal = 0;
    for (long before = 0; before < index; ++before)
        if (presetRecordType(presets[before]) == type) ++ordinal;
    return ordinal;
}

bool presetNameAlreadyInUse(const QVariantList& presets, const QString& name, const ToolCatalog& tools) {
    for (const QVariant& element : presets)
        if (isPanelPreset(element, tools) && presetRecordName(element) == name) return true;
    return false;
}

// Gives the plain name if it is free, otherwise the lowest free number: with "Untitled Preset" and
// "Untitled Preset 2" taken, the result is "Untitled Preset 1". Names of records that belong to no
// panel do not count as taken, as in presetNameAlreadyInUse.
QString uniquePresetString(const QVariantList& presets, const ToolCatalog& tools) {
    QSet<QString> used;
    for (const QVariant& element : presets)
        if (isPanelPreset(element, tools)) used.insert(presetRecordName(element));
    if (!used.contains(kUntitled)) return kUntitled;
    for (int n = 1; n < kMaxUntitledNumber; ++n) {
        const QString candidate = QStringLiteral("%1 %2").arg(kUntitled).arg(n);
        if (!used.contains(candidate)) return candidate;
    }
    return QStringLiteral("%1 %2").arg(kUntitled).arg(kMaxUntitledNumber);
}

void replaceApplicableDictionaryEntries(QVariantMap& target, const QVariantMap& source, const QString& group,
                                        const ToolPresets& panel) {
    // Only the preferences group is copied; for another group the target stays as it is.
    if (group != QLatin1String(kPresetPreferencesKey)) return;
    for (const QString& key : panel.keys) {
        const auto found = source.constFind(key);
        // A key missing from the source keeps its value in the target, so a preset that lacks a
        // setting does not erase it.
        if (found != source.cend()) target.insert(key, *found);
    }
}

QVariantMap applicableEntries(const QVariantMap& settings, const ToolPresets& panel) {
    QVariantMap entries;
    replaceApplicableDictionaryEntries(entries, settings, QString::fromLatin1(kPresetPreferencesKey), panel);
    return entries;
}

// Both sides are cut down to the panel's keys first, so a change to another tool's setting does
// not mark the preset as changed. A panel key present on one side only does count as a difference.
bool presetDiffersFromSettings(const QVariant& preset, const QVariantMap& live, const ToolPresets& panel) {
    return applicableEntries(presetRecordPreferences(preset), panel) != applicableEntries(live, panel);
}
