#pragma once

// What the tool wirings share about the tools rows: running a pre-scan over
// the rows shown, which rows are selected, and the picture's record as the
// relink left it in the full list. Main thread only.

#include "core/PicInfo.h"

#include <QSet>

#include <functional>
#include <optional>
#include <vector>

class PictureInventory;
class QItemSelectionModel;
class ToolsListModel;

// Runs `scan` over a copy of the shown rows and writes each row back by its
// pictureID; the inventory's copy of the tools list follows.
void RewriteToolsRows(ToolsListModel& model, PictureInventory& inventory,
                      const std::function<void(std::vector<PicInfo>&, long count)>& scan);

// The inventory's copy of the tools list, after rows changed one by one.
void PublishToolsRows(const ToolsListModel& model, PictureInventory& inventory);

// The pictureIDs of the selected rows.
QSet<long> SelectedPictureIDs(const QItemSelectionModel* selection);
// The row indexes of the selected rows, for the engines that take indexes;
// none unless `selectedOnly`.
std::optional<QSet<long>> SelectedRowIndexes(const ToolsListModel& model, const QItemSelectionModel* selection,
                                             bool selectedOnly);
