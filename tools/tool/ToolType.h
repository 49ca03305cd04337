#pragma once

// The numbers the settings store for the tools. Each tool's folder names its
// own values beside its description; the registration table
// (tools/RegisteredTools.cpp) makes them known.

// The active tool, the setting `toolsType`: search 0 and 1, swap 3, move 4,
// copy 5, collect 6, rename 8. A value no registered tool has (2, 7, anything
// out of range) is no tool: it shows no panel and runs nothing.
enum class ToolType : long {};

// What the setting `toolsType` holds for the tool.
constexpr long toolsTypeValue(ToolType type) {
    return static_cast<long>(type);
}

// The stored "profileType" of a tool panel's presets: search 0, swap 1,
// link 2, rename 3.
enum class PresetType : long {};
