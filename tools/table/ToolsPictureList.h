#pragma once

// The tools list: copies of the full list's records that pass the tools
// mode's filters (status buttons, page range, master pages), each file
// listed once, in the tools sort order. Pure functions over copies; the
// caller owns the lists.

#include "core/PicInfo.h"

#include <QString>

#include <vector>

// `gToolsTableShowWhatType`: the status buttons.
enum ToolsShowWhat : long {
    ToolsShowAll = 0,
    ToolsShowOK = 1,
    ToolsShowMissing = 2,
    ToolsShowModified = 3,
};

// `gToolsTableShowPagesType`.
enum ToolsShowPages : long {
    ToolsShowAllPages = 0,
    ToolsShowPageRange = 1,
};

struct ToolsListFilter {
    long showWhat = ToolsShowAll;
    long showPages = ToolsShowAllPages;
    long fromPage = 0;  // 0-based pop-up indexes: item i is page i + 1
    long toPage = 0;
    bool includeMasterPages = true;  // `toolsIncludeMasterPages`
};

// The records of `full` (in its order) that pass the filter. A file used by
// several boxes is listed once, by the first of its boxes that passes the
// other filters; that row carries the file's count of other boxes, so that
// it shows them and relinking it relinks them all.
std::vector<PicInfo> BuildToolsPictureList(const std::vector<PicInfo>& full, const ToolsListFilter& filter);

// A re-read full-list record as its tools row shows it, by the same rule:
// the count of the layout's other boxes of its file, also when it is not
// the file's first box (the full list marks those -1).
PicInfo AsToolsRow(PicInfo record, const std::vector<PicInfo>& full, long fullCount);

// `toolsSortingType` 1-7 sorts by folder, format, file name, colour model,
// page, status text, volume; anything else keeps document order.
// `toolsSortingOrder` 0 ascending, otherwise descending. The comparison
// is chosen by the first row's value, and a first row without a value
// (a null text) leaves the list as it is.
void SortToolsPicList(std::vector<PicInfo>& rows, long sortingType, long sortingOrder);

// "No images to display", "1 image; %li selected", "%li images; %li selected".
QString ToolsListTotalsText(long rows, long selected);
// The page-range button's title: "%ld — %ld" (1-based).
QString ShowPagesRangeButtonTitle(long fromPage, long toPage);

// The page pop-ups keep from ≤ to: choosing one moves the other along.
struct PageRange {
    long fromPage = 0;
    long toPage = 0;
};
PageRange PageRangeAfterChoosingFrom(PageRange range, long chosen);
PageRange PageRangeAfterChoosingTo(PageRange range, long chosen);
