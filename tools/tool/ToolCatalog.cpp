/*
 * Finds tools, segments and presets by walking the descriptions in order, so the first match wins
 * if a value occurs twice. ToolChosenBySegment() turns a segment and the settings into a tool, and
 * PlanToolSwitch() builds the result of a click on that. Nothing here writes a setting; the plan
 * is only returned.
 */
#include "tools/tool/ToolCatalog.h"

#include "core/settings/LumoraGlobals.h"

ToolCatalog::ToolCatalog(std::vector<ToolDescription> segments) : segments_(std::move(segments)) {}

// The pointer leads into the catalog's own list and must not outlive it.
const ToolMode* ToolCatalog::mode(long toolsType) const {
    for (const ToolDescription& segment : segments_)
        for (const ToolMode& mode : segment.modes)
            if (toolsTypeValue(mode.type) == toolsType) return &mode;
    return nullptr;
}

std::optional<int> ToolCatalog::segmentOf(long toolsType) const {
    for (int index = 0; index < segmentCount(); ++index)
        for (const ToolMode& mode : segment(index).modes)
            if (toolsTypeValue(mode.type) == toolsType) return index;
    return std::nullopt;
}

std::optional<int> ToolCatalog::segmentOfPresets(PresetType type) const {
    for (int index = 0; index < segmentCount(); ++index)
        if (segment(index).presets.type == type) return index;
    return std::nullopt;
}

const ToolPresets& ToolCatalog::presetsFor(long toolsType) const {
    // With four segments, an unknown value takes index 3. The catalog must hold at least one
    // segment, or the index would be -1.
    return segment(segmentOf(toolsType).value_or(segmentCount() - 1)).presets;
}

std::optional<ToolType> ToolChosenBySegment(const ToolCatalog& tools, int segment,
                                            const PreferencesSnapshot& settings) {
    if (segment < 0 || segment >= tools.segmentCount()) return std::nullopt;
    const ToolDescription& description = tools.segment(segment);
    if (!description.chooserKey)
        return description.modes.empty() ? std::nullopt : std::optional(description.modes.front().type);
    const long chosen = settings.get(*description.chooserKey);
    for (const ToolMode& mode : description.modes)
        if (mode.chosenBy == chosen) return mode.type;
    return std::nullopt;
}

ToolSwitchPlan PlanToolSwitch(const ToolCatalog& tools, int segment, long currentToolsType,
                              const PreferencesSnapshot& settings) {
    ToolSwitchPlan plan;
    // The panel follows the click even when no tool is chosen: with 8 stored and a sub-setting
    // that matches no mode, toolsType stays 8 while the panel changes.
    plan.panel = segment;
    const std::optional<ToolType> chosen = ToolChosenBySegment(tools, segment, settings);
    plan.toolsType = chosen ? toolsTypeValue(*chosen) : currentToolsType;
    // Only choosing a one-row tool turns multiple selection off; a switch
    // that stores nothing leaves several rows allowed.
    const ToolMode* mode = chosen ? tools.mode(plan.toolsType) : nullptr;
    plan.multipleSelection = !mode || mode->multipleSelection;
    return plan;
}
