/*
 * Builds the filter, sort and table widgets and wires them to the list controller. A user's choice
 * goes from a control to the controller, which stores it and asks for a rebuild; the pane then
 * reads the stored value back where one choice may affect what several controls show. In the other
 * direction, loadControls and the tool switch set the controls from the stored state. Renaming in
 * place comes from outside as a set of functions, and until offerRenameInPlace supplies them the
 * pencil and the rename action do nothing.
 */
#include "tools/table/ToolsListPane.h"

#include "core/host/HostAccess.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "tools/table/ToolsFileNameDelegate.h"
#include "tools/table/ToolsFilterButtons.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsPagesPopover.h"
#include "tools/table/ToolsRenamePencil.h"
#include "tools/table/ToolsRowActions.h"
#include "tools/table/ToolsRowImages.h"
#include "tools/table/ToolsSelectionModel.h"
#include "tools/table/ToolsSortingBox.h"
#include "tools/table/ToolsTableCellView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Indexed by the status filter's value, so the order has to match the buttons of
// makeShowWhatButtons: 0 is All and 3 is Modified.
const char* const kShowWhatNames[] = {"showAllButton", "showOKButton", "showMissingButton", "showModifiedButton"};

}  // namespace

ToolsListPane::ToolsListPane(QWidget* page, ToolsListModel& model, ToolsSelectionModel* selection,
                             ToolsListController& controller, RelinkAndUpdate& relink, PictureInventory& inventory,
                             const HostGroups& host, QObject* parent)
    : QObject(parent), model_(model), selection_(selection), controller_(controller), host_(host) {
    // The filters come first because they create column_, to which buildTable adds the table.
    buildFilters(page);
    buildTable(page, inventory, relink);
    // A tool switch sets both filters back to "all", the range back to page
    // 1, and the table to one row or several.
    connect(&controller_, &ToolsListController::toolSwitched, this, [this](long, bool multiple, int) {
        // The controller has already reset its own two filters by now. setChosen tells nobody, so
        // bringing the buttons into line does not start a second rebuild.
        showWhat_->setChosen(ToolsShowAll);
        showPages_->setChosen(ToolsShowAllPages);
        loadPagePopUps();
        showSelectionMode(multiple);
    });
}

void ToolsListPane::buildFilters(QWidget* page) {
    showWhat_ = ToolsFilterButtons::makeShowWhatButtons(page);
    showWhat_->setObjectName(QStringLiteral("showWhatBox"));
    for (int index = 0; index < ToolsShowModified + 1; ++index)
        showWhat_->button(index)->setObjectName(QLatin1String(kShowWhatNames[index]));
    connect(showWhat_, &ToolsFilterButtons::chosenByUser, &controller_,
            [this](int index) { controller_.chooseShowWhat(index); });
    // The range's own pop-ups are not built yet: the range stays page 1 to page 1.
    showPages_ = ToolsFilterButtons::makeShowPagesButtons(page);
    showPages_->setObjectName(QStringLiteral("showPagesBox"));
    showPages_->button(ToolsShowAllPages)->setObjectName(QStringLiteral("showPagesAllButton"));
    showPages_->button(ToolsShowPageRange)->setObjectName(QStringLiteral("showPagesRangeButton"));
    connect(showPages_, &ToolsFilterButtons::chosenByUser, &controller_,
            [this](int index) { controller_.chooseShowPages(index); });
    totals_ = new QLabel(page);
    totals_->setObjectName(QStringLiteral("toolsListTotalsTextField"));
    // The page buttons and the range's button: one group to shut.
    pageFilter_ = new QWidget(page);

    pagesButton_ = new QToolButton(page);
    pagesButton_->setObjectName(QStringLiteral("toolsPagesSettingsButton"));
    pagesButton_->setText(QStringLiteral("\u2026"));
    pagesButton_->setToolTip(QStringLiteral("Page range and master pages"));
    pagesPopover_ = new ToolsPagesPopover(page);
    connect(pagesButton_, &QToolButton::clicked, this, &ToolsListPane::togglePagesPopover);
    // The range is read back from the controller after the choice, because choosing one end may
    // also have changed the other. The controller stores it at once, even when the rebuild itself
    // has to wait.
    connect(pagesPopover_, &ToolsPagesPopover::fromPageChosen, this, [this](long index) {
        controller_.chooseFromPage(index);
        showPageRange();
    });
    connect(pagesPopover_, &ToolsPagesPopover::toPageChosen, this, [this](long index) {
        controller_.chooseToPage(index);
        showPageRange();
    });
    // The check box is set from the stored setting rather than trusted to have the same state, so
    // the two cannot drift apart.
    connect(pagesPopover_, &ToolsPagesPopover::includeMasterPagesToggled, this, [this] {
        controller_.toggleIncludeMasterPages();
        pagesPopover_->showIncludeMasterPages(controller_.settings().get(SettingsKey::toolsIncludeMasterPages));
    });

    sorting_ = new ToolsSortingBox(page);
    sorting_->setObjectName(QStringLiteral("sortingBox"));
    connect(sorting_, &ToolsSortingBox::sortingTypeChosen, &controller_, &ToolsListController::chooseSortingType);
    connect(sorting_, &ToolsSortingBox::sortOrderToggled, &controller_, &ToolsListController::toggleSortOrder);

    // Two rows, so that the list beside the tool's panel stays narrow enough
    // for the window's default size.
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(showWhat_);
    filterRow->addStretch();
    // As the layout belongs to pageFilter_, adding the two widgets makes them its children.
    // Disabling pageFilter_ therefore disables both.
    auto* pageRow = new QHBoxLayout(pageFilter_);
    pageRow->setContentsMargins(0, 0, 0, 0);
    pageRow->addWidget(showPages_);
    pageRow->addWidget(pagesButton_);
    filterRow->addWidget(pageFilter_);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(sorting_);
    sortRow->addStretch();
    sortRow->addWidget(totals_);
    // The layout has no parent yet; it takes effect once the owner of the page installs what
    // column() returns.
    column_ = new QVBoxLayout;
    column_->addLayout(filterRow);
    column_->addLayout(sortRow);
}

void ToolsListPane::buildTable(QWidget* page, PictureInventory& inventory, RelinkAndUpdate& relink) {
    table_ = new QTableView(page);
    table_->setObjectName(QStringLiteral("toolsTableView"));
    table_->setModel(&model_);
    // Comes after setModel, which gives the view a selection model of its own and would replace
    // this one. selection_ has to work on model_, since Qt refuses a selection model of another
    // model.
    table_->setSelectionModel(selection_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view never opens an editor by itself, for instance on a double click; a rename starts
    // through renaming_.begin.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    delegate_ = new ToolsFileNameDelegate(table_);
    table_->setItemDelegate(delegate_);
    auto* images = new ToolsRowImages(inventory, this);
    delegate_->setImages(images);
    images->watch(table_);
    // Looks at renaming_ whenever the pencil asks, so functions offered after the table was built
    // are still found. Before that, no row may be renamed.
    auto* pencil = new ToolsRenamePencil(table_, delegate_, [this](const QModelIndex& index) {
        return renaming_.allowed && renaming_.allowed(index.row());
    });
    connect(pencil, &ToolsRenamePencil::renamePencilClicked, this, &ToolsListPane::pencilClicked);
    table_->horizontalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->setVisible(false);
    // Every row has the same fixed height, so the view need not measure the rows' contents.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(ToolsTableCellView::kRowHeight);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The tool is asked for through a function, not passed as a value, so the actions follow a
    // later tool switch.
    rowActions_ = new ToolsRowActions(
        table_, model_, relink, host_, [this] { return controller_.mode(); }, this);
    connect(rowActions_, &ToolsRowActions::renameRequested, this, [this](int row) {
        if (renaming_.begin) renaming_.begin(row);
    });
    // The stretch factor gives the table the height the filter and sort rows leave over.
    column_->addWidget(table_, 1);
}

QList<QWidget*> ToolsListPane::filterBoxes() const {
    return {showWhat_, showPages_, sorting_};
}

// Takes pageFilter_ where filterBoxes takes showPages_, so the button that opens the popover is
// shut as well. The popover is listed by itself because it is a child of the page, not of
// pageFilter_.
QList<QWidget*> ToolsListPane::groupBoxes() const {
    return {showWhat_, pageFilter_, pagesPopover_, sorting_};
}

void ToolsListPane::offerRenameInPlace(InPlaceRenaming renaming) {
    renaming_ = std::move(renaming);
    // Passes on the member, not the parameter, which has been moved from by now.
    rowActions_->setCanRenameInPlace(renaming_.allowed);
}

// The pencil of a row among others selected (or of one not selected)
// selects that row alone first, as F2 finds it.
void ToolsListPane::pencilClicked(long pictureID) {
    // The click names a picture, not a row, so one that is no longer listed is ignored. So is a
    // click while a rename is open, which leaves that edit undisturbed. Without an editing
    // function, none counts as open.
    const int row = model_.rowForPictureID(pictureID);
    if (row < 0 || !renaming_.begin || (renaming_.editing && renaming_.editing())) return;
    table_->selectionModel()->setCurrentIndex(model_.index(row, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    renaming_.begin(row);
}

// Resets the filters without asking for a rebuild, so it can run in answer to one without starting
// another.
void ToolsListPane::loadControls() {
    showWhat_->setChosen(ToolsShowAll);
    showPages_->setChosen(ToolsShowAllPages);
    loadPagePopUps();
    pagesPopover_->showIncludeMasterPages(controller_.settings().get(SettingsKey::toolsIncludeMasterPages));
    loadSort();
}

void ToolsListPane::showSelectionMode(bool multipleSelection) {
    table_->setSelectionMode(multipleSelection ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
}

void ToolsListPane::loadSort() {
    const PreferenceAccess& settings = controller_.settings();
    sorting_->load(settings.get(SettingsKey::toolsSortingType), settings.get(SettingsKey::toolsSortingOrder));
}

// Counts the rows left after filtering, not the full picture list.
void ToolsListPane::showTotals() {
    totals_->setText(ToolsListTotalsText(model_.rowCount(), selection_->selectedRows().size()));
}

void ToolsListPane::loadPagePopUps() {
    // The order matters: the pop-ups get the current layout's pages, the stored range goes back to
    // 0 and 0, and only then is it shown. With 12 pages the pop-ups list 1 to 12 and both stand on
    // page 1. Showing the range first would pick from the previous layout's pages.
    pagesPopover_->loadPages(CurrentLayoutPageCount(host_));
    controller_.resetFilters();
    showPageRange();
}

void ToolsListPane::showPageRange() {
    const ToolsListFilter& filter = controller_.filter();
    pagesPopover_->showRange({filter.fromPage, filter.toPage});
    showPages_->button(ToolsShowPageRange)->setText(ShowPagesRangeButtonTitle(filter.fromPage, filter.toPage));
}

void ToolsListPane::togglePagesPopover() {
    // Opening the range's controls shows the range.
    if (!pagesPopover_->isVisible() && showPages_->chosen() == ToolsShowAllPages) {
        // setChosen is silent, so the controller has to be told separately. This happens on
        // opening only; closing the popover leaves the page filter as it is.
        showPages_->setChosen(ToolsShowPageRange);
        controller_.chooseShowPages(ToolsShowPageRange);
    }
    pagesPopover_->toggleBelow(pagesButton_);
}
