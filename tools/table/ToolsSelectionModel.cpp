/*
 * Asks the `busy` callback before each select or setCurrentIndex call and drops the request when
 * it answers true; otherwise the base class carries it out. The answer is fetched anew each time,
 * and an empty callback refuses nothing.
 */
#include "tools/table/ToolsSelectionModel.h"

ToolsSelectionModel::ToolsSelectionModel(QAbstractItemModel* model, std::function<bool()> busy, QObject* parent)
    : QItemSelectionModel(model, parent), busy_(std::move(busy)) {}

void ToolsSelectionModel::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
    if (busy_ && busy_()) return;
    QItemSelectionModel::select(index, command);
}

void ToolsSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) {
    if (busy_ && busy_()) return;
    QItemSelectionModel::select(selection, command);
}

void ToolsSelectionModel::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
    if (busy_ && busy_()) return;
    QItemSelectionModel::setCurrentIndex(index, command);
}
