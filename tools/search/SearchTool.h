#pragma once

// The search segment: the locate mode (`toolsType` 0, every missing picture)
// and the find-one mode (1), chosen by the panel's `searchType`.

#include "tools/tool/ToolDescription.h"

inline constexpr ToolType ToolTypeFindAllMissing{0};
inline constexpr ToolType ToolTypeFindOne{1};
inline constexpr PresetType PresetTypeSearch{0};

ToolDescription SearchToolDescription();
