#pragma once

// How the results of the swap scan and the link batch change the tools
// rows: found by pictureID, never by index, so a list re-sorted or rebuilt
// meanwhile cannot put a result on the wrong picture. Main thread.

#include "core/PicInfo.h"
#include "tools/link/LinkBatch.h"
#include "tools/link/SwapScan.h"

#include <vector>

// The index of the row showing the picture, or -1.
long ToolsRowIndexForPicture(const std::vector<PicInfo>& rows, long count, long pictureID);

// Sets the row's state and found file. The index of the row changed, or -1.
long ApplySwapRowResult(std::vector<PicInfo>& rows, long count, const SwapRowResult& result);

// A relinked row first becomes `reread` (the picture's record read again
// after the relink, when there is one), then gets its state and message.
// The index of the row changed, or -1.
long ApplyLinkRowOutcome(std::vector<PicInfo>& rows, long count, const LinkRowOutcome& outcome,
                         const PicInfo* reread = nullptr);
