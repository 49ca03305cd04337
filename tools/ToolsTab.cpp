#include "tools/ToolsTab.h"

#include "core/LumoraPlugin.h"
#include "core/LumoraWindow.h"
#include "core/PictureInventory.h"
#include "tools/InPlaceRenameEditing.h"
#include "tools/LinkToolsWiring.h"
#include "tools/LumoraCustomPresets.h"
#include "tools/MoveCopyCollectPanel.h"
#include "tools/NewNameComposition.h"
#include "tools/RelinkAndUpdate.h"
#include "tools/RelinkBubbles.h"
#include "tools/RenameConsentBox.h"
#include "tools/RenamePanel.h"
#include "tools/RenameToolWiring.h"
#include "tools/SearchPanel.h"
#include "tools/SearchTools.h"
#include "tools/SwapPanel.h"
#include "tools/ToolsBatchButton.h"
#include "tools/ToolsBatchControl.h"
#include "tools/ToolsBatchStrip.h"
#include "tools/ToolsCategoryControl.h"
#include "tools/ToolsFileNameDelegate.h"
#include "tools/ToolsFilterButtons.h"
#include "tools/ToolsListController.h"
#include "tools/ToolsListModel.h"
#include "tools/ToolsPictureList.h"
#include "tools/ToolsRowActions.h"
#include "tools/ToolsRowDelegate.h"
#include "tools/ToolsSelectionModel.h"
#include "tools/ToolsTableCellView.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Rows cannot be selected while anything works on them.
bool ToolsRowsBusy() {
    const PictureInventory& inventory = Inventory();
    return inventory.relinkingInProgress.load() || inventory.swapScanInProgress.load() ||
           inventory.searchInProgress.load();
}

const char* const kSegmentNames[ToolsCategoryControl::kSegments] = {"toolsSearchSegment", "toolsSwapSegment",
                                                                    "toolsLinkSegment", "toolsRenameSegment"};

const char* const kShowWhatNames[] = {"showAllButton", "showOKButton", "showMissingButton", "showModifiedButton"};

}  // namespace

ToolsTab::ToolsTab(QDialog* window) : QObject(window) {
    model_ = new ToolsListModel(this);
    batch_ = new ToolsBatchControl(*model_, this);
    controller_ = new ToolsListController(
        *model_, *batch_, dispatcher_, [] { return Inventory().fullPicList; }, this);
    selection_ = new ToolsSelectionModel(model_, ToolsRowsBusy, this);
    relinkAndUpdate_ =
        new RelinkAndUpdate(relinker_, *model_, *controller_, dispatcher_, RelinkBubblesOverWindow(), this);

    search_ = new SearchTools(*this);

    QWidget* page = window->findChild<QWidget*>(QStringLiteral("toolsTab"));
    if (page && page->layout()) buildControls(page);
    search_->attach();

    connect(controller_, &ToolsListController::rebuilt, this, [this] {
        // The inventory's copy is what the other subsystems read.
        Inventory().toolsPicList = model_->rows();
        Inventory().toolsPicCount = static_cast<long>(model_->rows().size());
        showTotals();
        // New rows, and after a tool switch a new tool: new counts and titles.
        updateReadyToRelinkControls();
    });
    connect(controller_, &ToolsListController::readyControlsStale, this, &ToolsTab::updateReadyToRelinkControls);
    connect(selection_, &QItemSelectionModel::selectionChanged, this, [this] {
        showTotals();
        updateReadyToRelinkControls();
    });
    connect(batch_, &ToolsBatchControl::busyChanged, this, [this](bool running) {
        Inventory().relinkingInProgress = running;
        SetModeButtonsEnabled(!running);
        // No tool switch and no new filter under a running batch.
        for (QWidget* control :
             {static_cast<QWidget*>(category_), static_cast<QWidget*>(showWhat_), static_cast<QWidget*>(showPages_)})
            if (control) control->setEnabled(!running);
    });
    connect(LumoraWindow::sharedWindowInstance(), &LumoraWindow::toolsModeEntered, this, &ToolsTab::enterToolsMode);
}

ToolsTab::~ToolsTab() = default;

void ToolsTab::buildControls(QWidget* page) {
    auto* rename = new RenamePanel(
        settings_, [] { return NewNameComposer::fromLiveSettings(); },
        [this] { dispatcher_.doApplicableToolsPreScans(controller_->toolsType()); });
    category_ = new ToolsCategoryControl(
        {search_->panel(), new SwapPanel(settings_), new MoveCopyCollectPanel(settings_), rename}, page);
    category_->setObjectName(QStringLiteral("toolsCategorySegmentedControl"));
    // The panels take the height they need; the table takes the rest.
    category_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    for (int segment = 0; segment < ToolsCategoryControl::kSegments; ++segment)
        category_->segmentButton(segment)->setObjectName(QLatin1String(kSegmentNames[segment]));
    connect(category_, &ToolsCategoryControl::segmentChosen, controller_, &ToolsListController::switchTool);
    // Only the segments: the search panel inside keeps its Cancel button.
    connect(search_, &SearchTools::searchingChanged, category_, [this](bool searching) {
        for (int segment = 0; segment < ToolsCategoryControl::kSegments; ++segment)
            category_->segmentButton(segment)->setEnabled(!searching);
    });
    // A tool switch sets both filters back to "all".
    connect(controller_, &ToolsListController::toolSwitched, this, [this] {
        showWhat_->setChosen(ToolsShowAll);
        showPages_->setChosen(ToolsShowAllPages);
    });

    showWhat_ = ToolsFilterButtons::makeShowWhatButtons(page);
    showWhat_->setObjectName(QStringLiteral("showWhatBox"));
    for (int index = 0; index < ToolsShowModified + 1; ++index)
        showWhat_->button(index)->setObjectName(QLatin1String(kShowWhatNames[index]));
    connect(showWhat_, &ToolsFilterButtons::chosenByUser, controller_,
            [this](int index) { controller_->chooseShowWhat(index); });
    // The range's own pop-ups are not built yet: the range stays page 1 to page 1.
    showPages_ = ToolsFilterButtons::makeShowPagesButtons(page);
    showPages_->setObjectName(QStringLiteral("showPagesBox"));
    connect(showPages_, &ToolsFilterButtons::chosenByUser, controller_,
            [this](int index) { controller_->chooseShowPages(index); });
    totals_ = new QLabel(page);
    totals_->setObjectName(QStringLiteral("toolsListTotalsTextField"));
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(showWhat_);
    filterRow->addStretch();
    filterRow->addWidget(showPages_);
    filterRow->addStretch();
    filterRow->addWidget(totals_);

    table_ = new QTableView(page);
    table_->setObjectName(QStringLiteral("toolsTableView"));
    table_->setModel(model_);
    table_->setSelectionModel(selection_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setItemDelegate(new ToolsFileNameDelegate(table_));
    table_->horizontalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(ToolsTableCellView::kRowHeight);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    rowActions_ = new ToolsRowActions(
        table_, *model_, *relinkAndUpdate_, [this] { return controller_->toolsType(); }, this);
    connect(controller_, &ToolsListController::toolSwitched, this, [this](long, bool multiple, int) {
        table_->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    });

    strip_ = new ToolsBatchStrip(*batch_, page);
    strip_->setObjectName(QStringLiteral("relinkBox"));
    strip_->relinkAllButton()->setObjectName(QStringLiteral("relinkAllButton"));
    strip_->relinkSelectedButton()->setObjectName(QStringLiteral("relinkSelectedButton"));
    strip_->relinkAllReadyCount()->setObjectName(QStringLiteral("relinkAllReadyCount"));
    strip_->statusTextField()->setObjectName(QStringLiteral("relinkingStatusTextField"));
    // With no engine registered for a tool, its buttons run nothing.
    connect(strip_, &ToolsBatchStrip::relinkAllRequested, this,
            [this] { dispatcher_.runRelinkAll(controller_->toolsType()); });
    connect(strip_, &ToolsBatchStrip::relinkSelectedRequested, this,
            [this] { dispatcher_.runRelinkSelected(controller_->toolsType()); });
    connect(strip_, &ToolsBatchStrip::batchEnded, this, &ToolsTab::updateReadyToRelinkControls);

    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(category_);
    layout->addLayout(filterRow);
    layout->addWidget(table_, 1);
    layout->addWidget(strip_);

    auto* consent = new RenameConsentBox(settings_, page);
    layout->addWidget(consent);
    linkTools_ =
        new LinkToolsWiring(*this, static_cast<SwapPanel*>(category_->panel(ToolsCategorySwap)),
                            static_cast<MoveCopyCollectPanel*>(category_->panel(ToolsCategoryLink)), page->window());
    renameTool_ = new RenameToolWiring(*this, consent, page->window());
    inPlaceRename_ =
        new InPlaceRenameEditing(*this, *static_cast<ToolsFileNameDelegate*>(table_->itemDelegate()), *renameTool_);
}

void ToolsTab::enterToolsMode() {
    showSegmentOfTool();
    if (linkTools_) linkTools_->loadPanels();
    if (renameTool_) renameTool_->showConsentForTool(controller_->toolsType());
    if (table_)
        table_->setSelectionMode(ToolAllowsMultipleSelection(controller_->toolsType())
                                     ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
    controller_->forceNewToolsTable();
    updateReadyToRelinkControls();
    SetCurrentPresetFieldText();
}

void ToolsTab::showSegmentOfTool() {
    if (!category_) return;
    if (const std::optional<int> segment = CategoryForToolType(controller_->toolsType()))
        category_->setSelectedSegment(*segment);
}

ToolsSelection ToolsTab::currentSelection() const {
    ToolsSelection selection;
    for (const QModelIndex& row : selection_->selectedRows())
        selection.pictureIDs.insert(row.data(ToolsListModel::PictureIDRole).toLongLong());
    selection.searchResultSelected = search_ && search_->resultSelected();
    return selection;
}

void ToolsTab::updateReadyToRelinkControls() {
    if (!strip_) return;
    strip_->showButtons(controller_->batchButtons(currentSelection()));
}

void ToolsTab::showTotals() {
    if (!totals_) return;
    totals_->setText(ToolsListTotalsText(model_->rowCount(), selection_->selectedRows().size()));
}
