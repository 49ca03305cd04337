#pragma once

// What a tools row shows in the link tools' area: the swap scan's state and
// found file, whether the row's file can be moved, copied or collected, and
// the batch's result over either.

#include "tools/table/ToolsRowDisplay.h"

// The texts of one link tool's rows.
struct LinkRowTexts {
    QString ready;   // "Can be moved" (move, copy, collect)
    QString failed;  // "Move failed"
    QString done;    // "Moved and relinked"
};

void ShowSwapRow(const PicInfo& record, ToolsRowDisplay& display);
void ShowTransferRow(const PicInfo& record, const LinkRowTexts& texts, ToolsRowDisplay& display);
