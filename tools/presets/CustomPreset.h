#pragma once

// Tool-panel presets: named snapshots of the settings of one tool panel,
// kept in the "Custom Presets" list (all panel types in one list, in
// creation order). These functions work on a given list and preferences
// dictionary so that they hold no state of their own; the controller hands
// them the live collections.
//
// A stored list can hold anything (hand-edited or damaged file). An element
// that is not a dictionary, or whose "profileType" is not the presets type
// of a registered tool panel, belongs to no panel: it is never counted, listed or applied, and it
// is left in place so that saving does not lose it. A name that is not a
// string reads as no name; a "Preferences" that is not a dictionary reads as
// an empty one, so applying changes nothing and the check shows the preset
// as modified until it is overwritten.

#include "core/settings/SettingsKeys.h"
#include "tools/tool/ToolCatalog.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

inline constexpr double kPresetVersion = 17.0;

// The stored type of a list element, or none when it has no number there.
std::optional<PresetType> presetRecordType(const QVariant& element);
// The element is a preset of one of the tool panels.
bool isPanelPreset(const QVariant& element, const ToolCatalog& tools);
// The element's name; empty when it has none or it is not a string.
QString presetRecordName(const QVariant& element);
// The element's stored settings; empty when they are not a dictionary.
QVariantMap presetRecordPreferences(const QVariant& element);

// A new preset holding a copy of the whole of `preferences`.
QVariantMap makePresetRecord(PresetType type, const QString& name, const QVariantMap& preferences);

// Counting and addressing presets of one type among all of them.
long numberOfPresetsOfType(const QVariantList& presets, PresetType type);
// List index of the preset with ordinal `ordinal` of the type; -1 when there
// are not that many or the ordinal is negative.
long globalPresetIndexForPresetTypeIndex(const QVariantList& presets, long ordinal, PresetType type);
// Ordinal of list element `index` among the presets of the type; -1 when the
// index is out of range or the element is of another type.
long presetTypeIndexForGlobalPresetIndex(const QVariantList& presets, long index, PresetType type);

// Names are unique over the presets of all panels, compared exactly (case counts).
bool presetNameAlreadyInUse(const QVariantList& presets, const QString& name, const ToolCatalog& tools);
// "Untitled Preset", else "Untitled Preset N" for the first free N.
QString uniquePresetString(const QVariantList& presets, const ToolCatalog& tools);

// For the group "Preferences": copies the panel's keys that `source` holds
// into `target`. Other groups are left alone.
void replaceApplicableDictionaryEntries(QVariantMap& target, const QVariantMap& source, const QString& group,
                                        const ToolPresets& panel);

// The panel's keys that `settings` holds, with their values.
QVariantMap applicableEntries(const QVariantMap& settings, const ToolPresets& panel);
// The live settings no longer match the preset's.
bool presetDiffersFromSettings(const QVariant& preset, const QVariantMap& live, const ToolPresets& panel);
