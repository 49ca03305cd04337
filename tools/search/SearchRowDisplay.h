#pragma once

// What a tools row shows in the search tools' area: the locate mode's
// state and candidates, the find-one mode's ready row with the result
// chosen in the panel, and the relink's result over either.

#include "tools/table/ToolsRowDisplay.h"

void ShowLocateRow(const PicInfo& record, const ToolsRowContext& context, ToolsRowDisplay& display);
void ShowFindOneRow(const PicInfo& record, const ToolsRowContext& context, ToolsRowDisplay& display);

// The found-file pop-up's symbol for a match type: 1 "checkmark.circle"
// green, 2 "checkmark.seal" orange, else "%ld.circle" (t, or t - 100 from
// 101 on) in the accent colour.
ToolsFoundChoice FoundChoiceFor(const FoundCandidate& candidate);
