#pragma once

// What one tool folder is to the tools tab: its segment of the category
// control with the panel under it, the tools the segment chooses between,
// what a preset of its panel carries, and how it is put into a tab. The
// registration table (tools/RegisteredTools.cpp) lists one per segment, in
// the segments' order.

#include "core/settings/Preference.h"
#include "tools/tool/ToolMode.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class ToolWiring;
class ToolsTabAccess;

// The presets of a tool panel.
struct ToolPresets {
    PresetType type{};
    QString title;                               // "Presets – Swap Panel"
    Preference<long> selectedPresetKey{"", -1};  // the setting that holds the selected preset's ordinal
    // The settings a preset carries; applying and the change check use these only.
    QStringList keys;
};

struct ToolDescription {
    QString segmentTitle;  // "Swap"
    QString segmentName;   // the segment button's object name
    // The panel's setting that chooses among several tools (`searchType`);
    // empty for a segment of one tool.
    std::optional<Preference<long>> chooserKey;
    std::vector<ToolMode> modes;
    ToolPresets presets;
    // Puts the tool into a tools tab: its panel made, its pre-scans and
    // batches registered with the tab's dispatcher. The tab owns the result.
    std::function<ToolWiring*(ToolsTabAccess& tab)> install;
};
