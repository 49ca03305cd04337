#pragma once

// The tools table's selection: refused while a batch, a swap scan or a
// search runs, so that no row changes under the running work.

#include <QItemSelectionModel>

#include <functional>

class ToolsSelectionModel : public QItemSelectionModel {
    Q_OBJECT

public:
    // `busy` answers whether selecting is refused now.
    ToolsSelectionModel(QAbstractItemModel* model, std::function<bool()> busy, QObject* parent = nullptr);

    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;

private:
    std::function<bool()> busy_;
};
