/*
 * Shows a list of applications in a table and opens pictures with the chosen one or with their
 * default applications. The list model holds the entries and the choice; the table is only a view,
 * rebuilt from the model after each change. Changes to the list go through the same order: reload
 * the rows, select the stored row, then refresh the buttons and summary, since each step reads
 * what the one before it left. While the table is being refilled or reselected, reloading_ keeps
 * its selection signals from being taken for a user's choice. Opening turns the pictures into a
 * plan, and one shared method runs it and reports failures through a signal.
 */
#include "browser/panels/OpenWithPanel.h"

#include "browser/panels/ApplicationChooserDialog.h"
#include "ui/Appearance.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kIconColumn = 0;
constexpr int kNameColumn = 1;
const QColor kSystemBrown(162, 132, 94);

}  // namespace

OpenWithPanel::Services OpenWithPanel::Services::desktop() {
    Services services;
    services.recommendedApplications = [] {
        QStringList references;
        for (const platform::ApplicationEntry& app : platform::recommendedPictureApplications())
            references << app.storedReference();
        return references;
    };
    // The trash locations are looked up once, when desktop() runs, and the lambda keeps that copy
    // for every later check.
    services.isStillInstalled = [trash = platform::TrashLocations::forCurrentUser()](const QString& reference) {
        return platform::isApplicationReferenceValid(reference, trash);
    };
    services.describe = platform::applicationEntry;
    services.chooseApplication = ApplicationChooserDialog::choose;
    services.launch = platform::launchApplication;
    return services;
}

OpenWithPanel::OpenWithPanel(QVariantList& entries, PreferenceAccess& settings, Services services, QWidget* parent)
    : QWidget(parent),
      list_(entries, settings),
      services_(std::move(services)),
      openButton_(new QPushButton(QStringLiteral("Open"), this)),
      addButton_(new QPushButton(QStringLiteral("+"), this)),
      removeButton_(new QPushButton(QStringLiteral("−"), this)),
      summary_(new QLabel(this)),
      table_(new QTableWidget(0, 2, this)) {
    openButton_->setObjectName(QStringLiteral("openButton"));
    addButton_->setObjectName(QStringLiteral("addApplicationButton"));
    removeButton_->setObjectName(QStringLiteral("removeButton"));
    summary_->setObjectName(QStringLiteral("openWithShortSummaryField"));
    table_->setObjectName(QStringLiteral("openWithTableView"));
    // Application names come from desktop entries anyone can write.
    summary_->setTextFormat(Qt::PlainText);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setShowGrid(false);
    table_->horizontalHeader()->setSectionResizeMode(kIconColumn, QHeaderView::ResizeToContents);
    // The name column is the last one, so it takes the width the icons leave.
    table_->horizontalHeader()->setStretchLastSection(true);

    auto* top = new QHBoxLayout;
    top->addWidget(openButton_);
    top->addWidget(summary_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(addButton_);
    bottom->addWidget(removeButton_);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_);
    layout->addLayout(bottom);

    connect(openButton_, &QPushButton::clicked, this, &OpenWithPanel::openRequested);
    connect(addButton_, &QPushButton::clicked, this, [this] {
        const std::optional<QString> chosen = services_.chooseApplication(this);
        // No value means nothing was chosen; the list, the table and the selection stay as they
        // are.
        if (!chosen) return;
        list_.add(*chosen);
        reloadTable();
        selectStoredRow();
        updatePanel(anyPictureSelected_);
    });
    connect(removeButton_, &QPushButton::clicked, this, [this] {
        // The row is passed as the table counts it, with 0 for the default application and -1 for
        // no selection.
        list_.remove(selectedRow());
        reloadTable();
        selectStoredRow();
        updatePanel(anyPictureSelected_);
    });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Clearing or refilling the table also changes the selection; without this test, choose()
        // would overwrite the stored choice with a passing row or -1.
        if (reloading_) return;
        list_.choose(selectedRow());
        updatePanel(anyPictureSelected_);
    });
}

void OpenWithPanel::loadControls() {
    // Seeding comes before the reload so that the first table already shows the recommended
    // applications.
    list_.seedOnce(services_.recommendedApplications());
    reloadTable();
    selectStoredRow();
    updatePanel(anyPictureSelected_);
}

void OpenWithPanel::updatePanel(bool anyPictureSelected) {
    // Remembered because adding, removing or choosing an application refreshes the panel too,
    // without knowing the picture selection.
    anyPictureSelected_ = anyPictureSelected;
    const OpenWithPanelState state =
        list_.panelState(selectedRow(), anyPictureSelected, [this](const QString& app) { return nameOf(app); });
    openButton_->setEnabled(state.openEnabled);
    removeButton_->setEnabled(state.removeEnabled);
    summary_->setText(state.summary);
}

void OpenWithPanel::openPictures(const QList<PicInfo>& selectedInDisplayOrder) {
    // The stored choice decides here, not the table's selected row.
    if (list_.openWithType() == OpenWithDefaultApplication) {
        openWithDefaultApplications(selectedInDisplayOrder);
        return;
    }
    const std::optional<QString> application = list_.flaggedApplication();
    // With no application flagged, nothing is launched and no failure is signalled.
    if (!application) return;
    run(planOpenWithApplication(selectedInDisplayOrder, *application), false);
}

void OpenWithPanel::openWithDefaultApplications(const QList<PicInfo>& selectedInDisplayOrder) {
    // Leaves list_ alone, so opening this way does not change the stored choice.
    run(planOpenWithDefaultApplications(selectedInDisplayOrder), true);
}

void OpenWithPanel::run(const OpenPlan& plan, bool withDefaultApplications) {
    // The flag is captured by value and travels with the failure, so the window can tell which
    // kind of opening went wrong.
    OpenAction action([this, withDefaultApplications](const QString& launchFailure) {
        emit someImagesCouldNotBeOpen(withDefaultApplications, launchFailure);
    });
    // Each request launches its application with a single file, even when several requests name
    // the same application.
    action.run(plan,
               [this](const OpenRequest& request) { return services_.launch(request.application, {request.file}); });
}

void OpenWithPanel::reloadTable() {
    reloading_ = true;
    // Validation comes first because it checks the entries against what is installed and returns
    // the row count the table is sized to, the default row included.
    const int rows = list_.validate(services_.isStillInstalled);
    table_->clearContents();
    table_->setRowCount(rows);
    const QPalette palette = table_->palette();

    auto* defaultName = new QTableWidgetItem(QStringLiteral("Default App"));
    QFont emphasised = defaultName->font();
    emphasised.setPointSize(11);
    emphasised.setBold(true);
    emphasised.setItalic(true);
    defaultName->setFont(emphasised);
    defaultName->setForeground(kSystemBrown);
    auto* defaultIcon =
        new QTableWidgetItem(QIcon::fromTheme("emblem-default", QIcon::fromTheme("applications-other")), QString());
    defaultIcon->setToolTip(QStringLiteral("Default Application"));
    table_->setItem(0, kIconColumn, defaultIcon);
    table_->setItem(0, kNameColumn, defaultName);

    // Row 0 is not in the list, so table row 3 shows list_.path(2); with 4 rows the paths read are
    // 0 to 2.
    for (int row = 1; row < rows; ++row) {
        const QString reference = list_.path(row - 1);
        const auto entry = services_.describe(reference);
        auto* icon = new QTableWidgetItem(entry.ok() ? applicationIcon(entry->iconName) : QIcon(), QString());
        // An application that can't be described keeps its row, with an empty icon and its stored
        // reference as the name.
        auto* name = new QTableWidgetItem(entry.ok() ? entry->name : reference);
        QFont plain = name->font();
        plain.setPointSize(11);
        name->setFont(plain);
        name->setForeground(labelColor(palette));
        // The reference tells apart two applications that show the same name.
        name->setToolTip(reference);
        table_->setItem(row, kIconColumn, icon);
        table_->setItem(row, kNameColumn, name);
    }
    reloading_ = false;
}

void OpenWithPanel::selectStoredRow() {
    // clearSelection() below would otherwise reach the selection handler as a choice of row -1.
    reloading_ = true;
    const int row = list_.rowToSelect();
    table_->clearSelection();
    // A row outside the table leaves nothing selected, and selectedRow() then gives -1.
    if (row >= 0 && row < table_->rowCount()) {
        table_->selectRow(row);
        table_->scrollToItem(table_->item(row, kNameColumn));
    }
    reloading_ = false;
}

int OpenWithPanel::selectedRow() const {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    // The table allows a single selected row, so the first is the only one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString OpenWithPanel::nameOf(const QString& application) const {
    const auto entry = services_.describe(application);
    // Unlike the table, which falls back to the reference, this gives panelState() an empty name
    // when the lookup fails.
    return entry.ok() ? entry->name : QString();
}
