#pragma once

// `link_relinkStatus` of a tools row: the swap, move, copy and collect tools.
enum LinkRowStatus : long {
    LinkRowReady = 0,
    LinkRowNoDiskFile = 1,
    LinkRowMissingImage = 2,
    LinkRowNoDestinationFolder = 3,
    LinkRowNoExclusionFolder = 4,
    LinkRowWouldDuplicate = 5,
    LinkRowInsideExclusionFolder = 6,
    LinkRowExcludedByExtension = 7,
    LinkRowFoundToSwap = 8,
    LinkRowFoundSameFile = 9,
    LinkRowNotFound = 10,
    LinkRowScanning = 11,
    LinkRowNoSwapFolder = 12,
    LinkRowDone = 13,
    LinkRowFailed = 14,
};
