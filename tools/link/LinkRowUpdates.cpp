/*
 * Writes the results of the swap scan and the link batch into the tools rows. Both functions look
 * the row up first and change nothing when the picture is no longer listed.
 */
#include "tools/link/LinkRowUpdates.h"

#include <algorithm>

// `count` is cut to the size of `rows`, so a count that is too large is harmless; the first match
// wins.
long ToolsRowIndexForPicture(const std::vector<PicInfo>& rows, long count, long pictureID) {
    count = std::min<long>(count, static_cast<long>(rows.size()));
    for (long i = 0; i < count; ++i)
        if (rows[i].pictureID == pictureID) return i;
    return -1;
}

long ApplySwapRowResult(std::vector<PicInfo>& rows, long count, const SwapRowResult& result) {
    const long index = ToolsRowIndexForPicture(rows, count, result.pictureID);
    if (index < 0) return -1;
    rows[index].link_relinkStatus = result.status;
    rows[index].link_swapFilePath = result.swapFilePath;
    return index;
}

long ApplyLinkRowOutcome(std::vector<PicInfo>& rows, long count, const LinkRowOutcome& outcome, const PicInfo* reread) {
    const long index = ToolsRowIndexForPicture(rows, count, outcome.pictureID);
    if (index < 0) return -1;
    PicInfo& row = rows[index];
    // The pictureID is compared again so that a record of another picture cannot replace the row.
    if (outcome.boxRelinked() && reread && reread->pictureID == outcome.pictureID) {
        const bool hilited = row.hilited;
        row = *reread;
        row.hilited = hilited;
    }
    // Set after the copy, which would otherwise overwrite both fields. A failed row keeps its old
    // data and gets only these two.
    row.link_relinkStatus = outcome.rowStatus();
    row.link_relinkErrorMessage = outcome.rowMessage();
    return index;
}
