#pragma once

// The rename segment: the rename tool (`toolsType` 8).

#include "tools/tool/ToolDescription.h"

inline constexpr ToolType ToolTypeRename{8};
inline constexpr PresetType PresetTypeRename{3};

ToolDescription RenameToolDescription();
