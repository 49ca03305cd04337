#pragma once

// The batch buttons under the tools table, worked out from the rows and the
// active tool (its ToolMode; null for no tool): which rows are ready, the
// buttons' titles, counts and enabling, and the texts a batch ends with. Pure.

#include "core/PicInfo.h"
#include "tools/tool/ToolMode.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

struct ToolsSelection {
    QSet<long> pictureIDs;  // the selected rows
    // A result is selected in the search panel (find one).
    bool searchResultSelected = false;
};

struct ReadyCounts {
    long all = 0;       // ready rows
    long selected = 0;  // ready rows that are selected
};
// A tool without Relink All counts only the one selected row, when it is
// ready and a result is selected.
ReadyCounts CountReadyRows(const std::vector<PicInfo>& rows, const ToolMode& mode, const ToolsSelection& selection);

struct BatchButtonTitles {
    QString relinkAll;
    QString relinkSelected;
};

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
BatchButtonsState ComputeBatchButtons(const std::vector<PicInfo>& rows, const ToolMode* mode,
                                      const ToolsSelection& selection);

// The first row a batch of the tool left a result in (done or failed), which
// the clean-up scrolls into view; none when no row has one.
std::optional<int> FirstResultRow(const std::vector<PicInfo>& rows, const ToolMode* mode);

// What a batch did, in the status text: "Relinking completed" only when
// every row was done; otherwise the counts of done and failed rows.
QString BatchEndText(long done, long failed, bool canceled);
// A failed row's text in every batch: "%@ (%ld)", the reason and its code.
QString RowFailureText(const QString& reason, long code);
