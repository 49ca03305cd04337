#pragma once

// What a tools row shows in the rename tool's area: the plan's state and
// new name, and the batch's result over it.

#include "tools/table/ToolsRowDisplay.h"

void ShowRenameRow(const PicInfo& record, const ToolsRowContext& context, ToolsRowDisplay& display);
