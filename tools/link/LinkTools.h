#pragma once

// The link segments: swap (`toolsType` 3) and move, copy or collect (4, 5,
// 6, chosen by the panel's `linkManagementType` 0, 1, 2). Both run the link
// batch.

#include "tools/tool/ToolDescription.h"

inline constexpr ToolType ToolTypeSwap{3};
inline constexpr ToolType ToolTypeMove{4};
inline constexpr ToolType ToolTypeCopy{5};
inline constexpr ToolType ToolTypeCollect{6};
inline constexpr PresetType PresetTypeSwap{1};
inline constexpr PresetType PresetTypeLink{2};

ToolDescription SwapToolDescription();
ToolDescription MoveCopyCollectToolDescription();

// `linkManagementType` of a move, copy or collect tool (0, 1, 2), or -1.
long LinkManagementTypeForTool(long toolsType);
// The tool of a `linkManagementType`, or -1.
long LinkToolForManagementType(long linkManagementType);
