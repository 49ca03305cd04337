/*
 * Moves tools rows between the model, the pre-scans and the inventory, and translates the table's
 * selection into picture IDs or row indexes. The model is the source: the inventory's list and
 * count are overwritten from it.
 */
#include "tools/table/ToolsRowsRewrite.h"

#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "tools/table/ToolsListModel.h"

#include <QItemSelectionModel>

void RewriteToolsRows(ToolsListModel& model, PictureInventory& inventory,
                      const std::function<void(std::vector<PicInfo>&, long count)>& scan) {
    // The scan works on a copy, so the model changes only through updateRecord, row by row.
    std::vector<PicInfo> rows = model.rows();
    scan(rows, static_cast<long>(rows.size()));
    for (const PicInfo& row : rows) model.updateRecord(row);
    PublishToolsRows(model, inventory);
}

void PublishToolsRows(const ToolsListModel& model, PictureInventory& inventory) {
    inventory.toolsPicList = model.rows();
    inventory.toolsPicCount = static_cast<long>(model.rows().size());
}

QSet<long> SelectedPictureIDs(const QItemSelectionModel* selection) {
    QSet<long> ids;
    if (!selection) return ids;
    for (const QModelIndex& row : selection->selectedRows())
        ids.insert(row.data(ToolsListModel::PictureIDRole).toLongLong());
    return ids;
}

std::optional<QSet<long>> SelectedRowIndexes(const ToolsListModel& model, const QItemSelectionModel* selection,
                                             bool selectedOnly) {
    // With `selectedOnly` and nothing selected the result is an empty set, which callers can tell
    // from nullopt.
    if (!selectedOnly) return std::nullopt;
    QSet<long> rows;
    for (long pictureID : SelectedPictureIDs(selection))
        if (const int row = model.rowForPictureID(pictureID); row >= 0) rows.insert(row);
    return rows;
}
