/*
 * Puts a table of the shared picture list into the window and keeps two selections equal, the
 * table's and the model's. Changes in the model or inventory flow to the table through
 * showModelSelection, and the user's clicks flow back through takeViewSelection. One flag, shared
 * by both directions, stops them from answering each other.
 */
#include "browser/PictureListTable.h"

#include "browser/PictureListModel.h"
#include "core/PictureInventory.h"

#include <QDialog>
#include <QHeaderView>
#include <QLayout>
#include <QTableView>

PictureListTable::PictureListTable(QDialog* window, PictureListModel& model, PictureInventory& inventory)
    : QObject(window), model_(model) {
    QWidget* content = window->findChild<QWidget*>(QStringLiteral("listsView"));
    // Without a laid-out browsing area no table is made and nothing is connected, so table() stays
    // null.
    if (!content || !content->layout()) return;
    table_ = new QTableView(content);
    table_->setObjectName(QStringLiteral("listTableView"));
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    // Rows of one height need no measuring of every row as the walk appends them.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setStretchLastSection(true);
    content->layout()->addWidget(table_);

    // Must follow setModel(), which gives the table a new selection model; a connection made
    // earlier would watch the old one.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PictureListTable::takeViewSelection);
    connect(&model_, &QAbstractItemModel::modelReset, this, &PictureListTable::showModelSelection);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, &PictureListTable::showModelSelection);
    connect(&inventory, &PictureInventory::selectionChanged, this, &PictureListTable::showModelSelection);
    // The walk appends rows between paints of the window; show them at once.
    connect(&inventory, &PictureInventory::rowsAppended, this, [this] {
        if (table_ && table_->isVisible()) table_->viewport()->repaint();
    });
    showModelSelection();
}

void PictureListTable::showModelSelection() {
    if (!table_ || showingModelSelection_) return;
    // select() emits selectionChanged at once, and without the flag takeViewSelection would write
    // the same rows back to the model.
    showingModelSelection_ = true;
    table_->selectionModel()->select(model_.hilitedSelection(), QItemSelectionModel::ClearAndSelect);
    showingModelSelection_ = false;
}

void PictureListTable::takeViewSelection() {
    if (!table_ || showingModelSelection_) return;
    showingModelSelection_ = true;
    model_.setHilitedRows(table_->selectionModel()->selectedRows());
    showingModelSelection_ = false;
}
