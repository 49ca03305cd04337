#pragma once

// The registered tools, one description per segment in the segments' order,
// and the lookups the tab, the table and the presets make in them: the tool
// a stored `toolsType` names, its segment, the tool a click on a segment
// chooses, the presets of the panel shown.

#include "tools/tool/ToolDescription.h"

#include <optional>
#include <vector>

class PreferencesSnapshot;

class ToolCatalog {
public:
    explicit ToolCatalog(std::vector<ToolDescription> segments);

    int segmentCount() const { return static_cast<int>(segments_.size()); }
    // 0 <= index < segmentCount().
    const ToolDescription& segment(int index) const { return segments_[static_cast<size_t>(index)]; }
    // The tool `toolsType` names; null for a value of no tool.
    const ToolMode* mode(long toolsType) const;
    // The segment (and panel) that shows the tool; none for no tool.
    std::optional<int> segmentOf(long toolsType) const;
    // The segment whose panel keeps presets of `type`; none for another type.
    std::optional<int> segmentOfPresets(PresetType type) const;
    // The presets of the panel `toolsType` shows; a value of no tool counts
    // as the last segment's.
    const ToolPresets& presetsFor(long toolsType) const;

private:
    std::vector<ToolDescription> segments_;
};

// The tool a click on `segment` chooses: the segment's one tool, or the one
// its sub-setting names in `settings`. None where the click leaves
// `toolsType` as it was (a sub-setting naming no tool, no such segment).
std::optional<ToolType> ToolChosenBySegment(const ToolCatalog& tools, int segment, const PreferencesSnapshot& settings);

// What a click on a category segment does: the tool stored (the current one
// when the segment's sub-setting names none), whether several rows may be
// selected, and the panel shown. The status and page filters always return
// to "all" and the tools list is rebuilt.
struct ToolSwitchPlan {
    long toolsType = 0;
    bool multipleSelection = true;
    int panel = 0;
};
ToolSwitchPlan PlanToolSwitch(const ToolCatalog& tools, int segment, long currentToolsType,
                              const PreferencesSnapshot& settings);
