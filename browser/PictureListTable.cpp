#include "browser/PictureListTable.h"

#include "browser/LumoraSorting.h"

#include "core/Main.h"
#include "core/ProgramState.h"
#include "core/ViewHooks.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTableWidget>

namespace {
const QStringList kColumns = {QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Page"),
                              QStringLiteral("Format"), QStringLiteral("Path")};

QString PageText(const PicInfo& record) {
    if (record.isInMasterPage) return QStringLiteral("Master %1").arg(record.masterspread - 2);
    return record.pageNumberString.isEmpty() ? QString::number(record.pageNumber) : record.pageNumberString;
}
}  // namespace

PictureListTable& PictureListTable::shared() {
    static PictureListTable* instance = new PictureListTable;
    return *instance;
}

void PictureListTable::attach(QDialog* window) {
    QWidget* content = window->findChild<QWidget*>(QStringLiteral("browsingContent"));
    if (!content || !content->layout()) return;
    table_ = new QTableWidget(content);
    table_->setObjectName(QStringLiteral("listTableView"));
    table_->setColumnCount(static_cast<int>(kColumns.size()));
    table_->setHorizontalHeaderLabels(kColumns);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    content->layout()->addWidget(table_);
    count_ = window->findChild<QLabel*>(QStringLiteral("pictureCountTextField"));
    connect(table_, &QTableWidget::itemSelectionChanged, this, &PictureListTable::syncSelectionFromTable);

    ViewHookTable& hooks = ViewHooks();
    hooks.reloadPictureTable = [this] { reload(); };
    hooks.forceResort = [this] {
        ForceResortOfPictureList();
        reload();
    };
    hooks.redrawViewNow = [this](long) {
        reload();
        if (table_) table_->repaint();
    };
    hooks.setPictureCountText = [this] { setPictureCountText(); };
    hooks.refreshLeftPanelAndButtons = [this] { setPictureCountText(); };
    hooks.clearPictureCount = [this] {
        if (count_) count_->clear();
    };
    hooks.deselectAllRows = [this] {
        for (long i = 0; i < std::min<long>(G_DISPLAYPICCOUNT, static_cast<long>(G_DISPLAYPICLIST.size())); ++i)
            G_DISPLAYPICLIST[i].hilited = false;
        if (table_) table_->clearSelection();
    };
    hooks.removeAllRowsBeforeQuitting = [this] {
        if (table_) table_->setRowCount(0);
    };
}

void PictureListTable::reload() {
    if (!table_) return;
    const long count = std::min<long>(G_DISPLAYPICCOUNT, static_cast<long>(G_DISPLAYPICLIST.size()));
    const QSignalBlocker block(table_);
    table_->setRowCount(static_cast<int>(count));
    for (long i = 0; i < count; ++i) {
        const PicInfo& r = G_DISPLAYPICLIST[i];
        const QStringList cells = {r.fileNameString, r.pictureStatusString, PageText(r), r.formatString,
                                   r.filePathString};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            table_->setItem(static_cast<int>(i), c, item);
        }
        if (r.hilited) table_->selectRow(static_cast<int>(i));
    }
}

void PictureListTable::syncSelectionFromTable() {
    if (!table_ || G_SUPPRESSMAINLISTEVENTS) return;
    const long count = std::min<long>(G_DISPLAYPICCOUNT, static_cast<long>(G_DISPLAYPICLIST.size()));
    for (long i = 0; i < count; ++i) G_DISPLAYPICLIST[i].hilited = false;
    for (const QModelIndex& row : table_->selectionModel()->selectedRows()) {
        if (row.row() < count) G_DISPLAYPICLIST[row.row()].hilited = true;
    }
    setPictureCountText();
}

void PictureListTable::setPictureCountText() {
    if (!count_) return;
    count_->setText(QStringLiteral("%1 pictures; %2 selected").arg(G_DISPLAYPICCOUNT).arg(CountSelectedRows()));
}
