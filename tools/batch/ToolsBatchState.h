#pragma once

// The batch buttons under the tools table, worked out from the rows: which
// rows are ready for the active tool, the buttons' titles, counts and
// enabling, the progress texts and the texts a batch ends with. Pure.

#include "core/PicInfo.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// A row the active tool's batch would process (find-one mode has its own
// rule, below).
bool IsReadyRow(const PicInfo& row, long toolsType);

struct ToolsSelection {
    QSet<long> pictureIDs;  // the selected rows
    // Find-one mode: a result is selected in the search panel.
    bool searchResultSelected = false;
};

struct ReadyCounts {
    long all = 0;       // ready rows
    long selected = 0;  // ready rows that are selected
};
ReadyCounts CountReadyRows(const std::vector<PicInfo>& rows, long toolsType, const ToolsSelection& selection);

struct BatchButtonTitles {
    QString relinkAll;
    QString relinkSelected;
};
// "Relink All" / "Relink Selected 􀁢" and the tools' own; none for no tool.
BatchButtonTitles BatchButtonTitlesFor(long toolsType);
// "No pictures to relink", "1 picture to swap", "%ld pictures to move" …
QString ReadyCountText(long toolsType, long count);

struct BatchButtonsState {
    bool known = false;  // false: no tool; leave titles and count texts as they are
    BatchButtonTitles titles;
    bool relinkAllEnabled = false;
    bool relinkSelectedEnabled = false;
    QString relinkAllCount;
    QString relinkSelectedCount;
    bool showFoundLegends = false;
    ReadyCounts counts;
};
BatchButtonsState ComputeBatchButtons(const std::vector<PicInfo>& rows, long toolsType,
                                      const ToolsSelection& selection);

// The first row a batch of the tool left a result in (done or failed), which
// the clean-up scrolls into view; none when no row has one.
std::optional<int> FirstResultRow(const std::vector<PicInfo>& rows, long toolsType);

// What a batch did, in the status text: "Relinking completed" only when
// every row was done; otherwise the counts of done and failed rows.
QString BatchEndText(long done, long failed, bool canceled);
// A failed row's text in every batch: "%@ (%ld)", the reason and its code.
QString RowFailureText(const QString& reason, long code);
