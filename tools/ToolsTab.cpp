#include "tools/ToolsTab.h"

#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/host/HostAccess.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "tools/batch/BatchJournal.h"
#include "tools/batch/BatchJournalRestore.h"
#include "tools/batch/HostDocumentSaver.h"
#include "tools/batch/JournalSurveyJob.h"
#include "tools/batch/LeftoverSweep.h"
#include "tools/batch/ToolsBatchButton.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/batch/ToolsBatchStrip.h"
#include "tools/link/LinkToolsWiring.h"
#include "tools/link/MoveCopyCollectPanel.h"
#include "tools/link/SwapPanel.h"
#include "tools/look/ToolsTabLook.h"
#include "tools/presets/LumoraCustomPresets.h"
#include "tools/presets/ToolsPresetBar.h"
#include "tools/presets/ToolsPresetsPopover.h"
#include "tools/rename/InPlaceRename.h"
#include "tools/rename/InPlaceRenameEditing.h"
#include "tools/rename/NewNameComposition.h"
#include "tools/rename/RenameConsentBox.h"
#include "tools/rename/RenamePanel.h"
#include "tools/rename/RenameToolWiring.h"
#include "tools/search/SearchPanel.h"
#include "tools/search/SearchTools.h"
#include "tools/table/RelinkAndUpdate.h"
#include "tools/table/RelinkBubbles.h"
#include "tools/table/ToolsCategoryControl.h"
#include "tools/table/ToolsFileNameDelegate.h"
#include "tools/table/ToolsFilterButtons.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsPagesPopover.h"
#include "tools/table/ToolsPictureList.h"
#include "tools/table/ToolsRenamePencil.h"
#include "tools/table/ToolsRowActions.h"
#include "tools/table/ToolsRowDelegate.h"
#include "tools/table/ToolsRowImages.h"
#include "tools/table/ToolsRowsRewrite.h"
#include "tools/table/ToolsSelectionModel.h"
#include "tools/table/ToolsSortingBox.h"
#include "tools/table/ToolsTableCellView.h"
#include "ui/AlertPanel.h"
#include "ui/LumoraWindow.h"
#include "ui/StatePreservingBox.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kPanelColumnWidth = 470;

// Rows cannot be selected while anything works on them.
bool ToolsRowsBusy(const PictureInventory& inventory) {
    return inventory.relinkingInProgress.load() || inventory.swapScanInProgress.load() ||
           inventory.searchInProgress.load();
}

const char* const kSegmentNames[ToolsCategoryControl::kSegments] = {"toolsSearchSegment", "toolsSwapSegment",
                                                                    "toolsLinkSegment", "toolsRenameSegment"};

const char* const kShowWhatNames[] = {"showAllButton", "showOKButton", "showMissingButton", "showModifiedButton"};

}  // namespace

ToolsTab::ToolsTab(QDialog* window, PictureInventory& inventory, const HostGroups& host, LumoraWindow& windowController,
                   std::function<TableController&()> tables)
    : QObject(window),
      inventory_(inventory),
      host_(host),
      window_(windowController),
      relinker_(inventory, host, tables) {
    model_ = new ToolsListModel(this);
    batch_ = new ToolsBatchControl(*model_, this);
    controller_ = new ToolsListController(
        *model_, *batch_, dispatcher_, [this] { return inventory_.fullPicList; }, this);
    selection_ = new ToolsSelectionModel(
        model_, [this] { return ToolsRowsBusy(inventory_); }, this);
    relinkAndUpdate_ = new RelinkAndUpdate(inventory_, host_, std::move(tables), relinker_, *model_, *controller_,
                                           dispatcher_, RelinkBubblesOverWindow(window), this);
    presets_ = new LumoraCustomPresets(inventory_);
    presets_->setParent(this);

    search_ = new SearchTools(*this, inventory_, window_);
    sweep_ = new LeftoverSweep(this);
    journalSurvey_ = new JournalSurveyJob(this);
    connect(sweep_, &LeftoverSweep::finished, this, &ToolsTab::reportLeftovers);

    QWidget* page = window->findChild<QWidget*>(QStringLiteral("toolsTab"));
    if (page && page->layout()) {
        buildControls(page);
        buildPresets(page, window);
        buildGroupBoxes();
    }
    search_->attach();
    connect(&windowController, &LumoraWindow::opened, this, [this] {
        // Once the window shows: the restore may tell the user in an alert.
        QTimer::singleShot(0, this, &ToolsTab::restoreInterruptedBatch);
        presets_->startWatchingPresetChanges();
    });
    // Every rebuild (the window opening, Reload, another layout) ends with
    // the controls loaded for the layout shown now.
    connect(&windowController, &LumoraWindow::listsLoaded, this, [this] {
        loadToolsTableControls();
        presets_->loadCustomPresetsControls();
    });
    connect(&windowController, &LumoraWindow::closed, presets_, &LumoraCustomPresets::stopWatchingPresetChanges);
    // A check the flag asked for while a search, a swap scan, a batch or the
    // browsing mode held it back runs when that ends.
    connect(&windowController, &LumoraWindow::toolsModeEntered, presets_, &LumoraCustomPresets::checkSoon);
    connect(search_, &SearchTools::searchingChanged, presets_, [this](bool searching) {
        if (!searching) presets_->checkSoon();
    });

    connect(controller_, &ToolsListController::rebuilt, this, [this] {
        // The inventory's copy is what the other subsystems read.
        inventory_.toolsPicList = model_->rows();
        inventory_.toolsPicCount = static_cast<long>(model_->rows().size());
        showTotals();
        // New rows, and after a tool switch a new tool: new counts and titles.
        updateReadyToRelinkControls();
    });
    connect(controller_, &ToolsListController::readyControlsStale, this, &ToolsTab::updateReadyToRelinkControls);
    connect(selection_, &QItemSelectionModel::selectionChanged, this, [this] {
        showTotals();
        updateReadyToRelinkControls();
    });
    connect(&windowController, &LumoraWindow::batchStopRequested, batch_, &ToolsBatchControl::cancel);
    connect(batch_, &ToolsBatchControl::busyChanged, this, [this](bool running) {
        inventory_.relinkingInProgress = running;
        if (!running) presets_->checkSoon();
        if (!running) window_.batchEnded();
        window_.setModeButtonsEnabled(!running && !backgroundRuns_);
        // No tool switch, no new filter and no panel change under a running
        // batch: a change would rebuild the rows it works on.
        if (category_) category_->setEnabled(!running);
        setGroupBoxesEnabled(!running);
    });
    // Each row in turn as the batch reaches it (a collection relinks nothing).
    connect(batch_, &ToolsBatchControl::rowFinished, this, [this](long pictureID) {
        if (!table_ || controller_->toolsType() == ToolTypeCollect) return;
        if (const int row = model_->rowForPictureID(pictureID); row >= 0) table_->scrollTo(model_->index(row, 0));
    });
    connect(batch_, &ToolsBatchControl::finished, this, &ToolsTab::cleanUpAfterBatch);
    connect(&windowController, &LumoraWindow::toolsModeEntered, this, &ToolsTab::enterToolsMode);
}

void ToolsTab::cleanUpAfterBatch() {
    // Rows whose file moved or was renamed go where the sort puts them now;
    // the selection follows its records.
    controller_->sortToolsPicList();
    PublishToolsRows(*model_, inventory_);
    if (!table_) return;
    if (const std::optional<int> row = FirstResultRow(model_->rows(), controller_->toolsType()))
        table_->scrollTo(model_->index(*row, 0));
}

ToolsTab::~ToolsTab() = default;

void ToolsTab::restoreInterruptedBatch() {
    if (batch_->isRunning() || journalSurvey_->isRunning()) return;
    const QString journal = BatchJournal::pathForProject(inventory_.docStatus.projectPath);
    journalSurvey_->start(journal, [this, journal](std::optional<JournalSurvey> survey) {
        QStringList destinations;
        if (survey) {
            destinations = survey->destinations;
            // While the host holds unsaved changes, the links the journal
            // guards are the host's own (this session's batch): its save, or
            // the next opening of what was saved, settles the journal.
            if (CurrentProjectHasUnsavedChanges(host_) == false && !batch_->isRunning()) {
                HostDocumentSaver saver(host_);
                const BatchJournalRestoreReport report = RestoreFromJournalSurvey(*survey, journal, relinker_, saver);
                if (report.relinkedCount() > 0) window_.resetAndLoadAgain();
                if (const QString message = report.message(); !message.isEmpty())
                    RunAlertPanel(message, report.informative(), QStringLiteral("OK"), QString());
            }
        }
        // After the restore: a file it left parked under a hidden name is
        // linked, and the sweep leaves linked files alone.
        QStringList linked;
        for (const PicInfo& picture : inventory_.fullPicList)
            if (!picture.filePathString.isEmpty()) linked << picture.filePathString;
        sweep_->start(linked, destinations);
    });
}

void ToolsTab::reportLeftovers(const QStringList& lines) {
    if (lines.isEmpty()) return;
    constexpr int kLinesShown = 20;
    QStringList shown = lines.mid(0, kLinesShown);
    if (lines.size() > kLinesShown) shown << QStringLiteral("and %1 more").arg(lines.size() - kLinesShown);
    RunAlertPanel(QStringLiteral("Lumora tidied up after an interrupted transfer."), shown.join(QLatin1Char('\n')),
                  QStringLiteral("OK"), QString());
}

void ToolsTab::buildControls(QWidget* page) {
    auto* rename = new RenamePanel(
        settings_, [this] { return NewNameComposer::fromLiveSettings(inventory_); },
        [this] { dispatcher_.doApplicableToolsPreScans(controller_->toolsType()); });
    category_ = new ToolsCategoryControl(
        {search_->panel(), new SwapPanel(settings_), new MoveCopyCollectPanel(settings_), rename}, page);
    category_->setObjectName(QStringLiteral("toolsCategorySegmentedControl"));
    // The panels take the height they need; the table takes the rest.
    category_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    for (int segment = 0; segment < ToolsCategoryControl::kSegments; ++segment)
        category_->segmentButton(segment)->setObjectName(QLatin1String(kSegmentNames[segment]));
    connect(category_, &ToolsCategoryControl::segmentChosen, controller_, &ToolsListController::switchTool);
    // A tool switch sets both filters back to "all".
    connect(controller_, &ToolsListController::toolSwitched, this, [this] {
        showWhat_->setChosen(ToolsShowAll);
        showPages_->setChosen(ToolsShowAllPages);
        // The control load of a switch: the range back to page 1, the
        // new panel's preset shown and checked again.
        loadPagePopUps();
        presets_->setCurrentPresetFieldText();
        LumoraGlobals::forcePotentialPresetChangedFlag();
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
    showPages_->button(ToolsShowAllPages)->setObjectName(QStringLiteral("showPagesAllButton"));
    showPages_->button(ToolsShowPageRange)->setObjectName(QStringLiteral("showPagesRangeButton"));
    connect(showPages_, &ToolsFilterButtons::chosenByUser, controller_,
            [this](int index) { controller_->chooseShowPages(index); });
    totals_ = new QLabel(page);
    totals_->setObjectName(QStringLiteral("toolsListTotalsTextField"));
    // Two rows, so that the list beside the tool's panel stays narrow enough
    // for the window's default size.
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(showWhat_);
    filterRow->addStretch();
    // The page buttons and the range's button: one group to shut.
    pageFilter_ = new QWidget(page);
    auto* pageRow = new QHBoxLayout(pageFilter_);
    pageRow->setContentsMargins(0, 0, 0, 0);
    pageRow->addWidget(showPages_);
    buildListControls(page);
    pageRow->addWidget(pagesButton_);
    filterRow->addWidget(pageFilter_);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(sorting_);
    sortRow->addStretch();
    sortRow->addWidget(totals_);

    table_ = new QTableView(page);
    table_->setObjectName(QStringLiteral("toolsTableView"));
    table_->setModel(model_);
    table_->setSelectionModel(selection_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* delegate = new ToolsFileNameDelegate(table_);
    table_->setItemDelegate(delegate);
    images_ = new ToolsRowImages(inventory_, this);
    delegate->setImages(images_);
    images_->watch(table_);
    const auto canRenameRow = [this](int row) {
        const QModelIndex index = model_->index(row, 0);
        const PicInfo* record = model_->recordForPictureID(index.data(ToolsListModel::PictureIDRole).toLongLong());
        return record && CanRenamePictureInPlace(controller_->toolsType(), row, model_->rowCount(),
                                                 record->pictureStatus, std::nullopt);
    };
    pencil_ = new ToolsRenamePencil(table_, delegate,
                                    [canRenameRow](const QModelIndex& index) { return canRenameRow(index.row()); });
    table_->horizontalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(ToolsTableCellView::kRowHeight);
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    rowActions_ = new ToolsRowActions(
        table_, *model_, *relinkAndUpdate_, host_, [this] { return controller_->toolsType(); }, this);
    connect(controller_, &ToolsListController::toolSwitched, this, [this](long, bool multiple, int) {
        table_->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    });

    strip_ = new ToolsBatchStrip(*batch_, page);
    strip_->setObjectName(QStringLiteral("relinkBox"));
    strip_->relinkAllButton()->setObjectName(QStringLiteral("relinkAllButton"));
    strip_->relinkSelectedButton()->setObjectName(QStringLiteral("relinkSelectedButton"));
    strip_->relinkAllReadyCount()->setObjectName(QStringLiteral("relinkAllReadyCount"));
    strip_->relinkSelectedReadyCount()->setObjectName(QStringLiteral("relinkSelectedReadyCount"));
    strip_->statusTextField()->setObjectName(QStringLiteral("relinkingStatusTextField"));
    // With no engine registered for a tool, its buttons run nothing.
    // Not while the journal of an earlier batch is read: its files are
    // being looked for.
    connect(strip_, &ToolsBatchStrip::relinkAllRequested, this, [this] {
        if (!journalSurvey_->isRunning()) dispatcher_.runRelinkAll(controller_->toolsType());
    });
    connect(strip_, &ToolsBatchStrip::relinkSelectedRequested, this, [this] {
        if (!journalSurvey_->isRunning()) dispatcher_.runRelinkSelected(controller_->toolsType());
    });
    connect(strip_, &ToolsBatchStrip::batchEnded, this, &ToolsTab::updateReadyToRelinkControls);

    // The tool's panel stands beside the list, so the list keeps the height
    // of the window; a panel taller than the window scrolls.
    auto* panelColumn = new QScrollArea(page);
    panelColumn->setObjectName(QStringLiteral("toolsPanelColumn"));
    panelColumn->setFrameShape(QFrame::NoFrame);
    panelColumn->setWidgetResizable(true);
    panelColumn->setWidget(category_);
    panelColumn->setFixedWidth(kPanelColumnWidth);
    auto* work = new QVBoxLayout;
    work->addLayout(filterRow);
    work->addLayout(sortRow);
    work->addWidget(table_, 1);
    work->addWidget(strip_);

    // The panels sit on the panel background, each one a tool box.
    category_->panels()->setContentsMargins(6, 6, 6, 6);
    QList<QWidget*> toolBoxes;
    for (int segment = 0; segment < ToolsCategoryControl::kSegments; ++segment)
        toolBoxes.append(category_->panel(segment));
    new ToolsTabLook(page, category_->panels(), toolBoxes, QList<QWidget*>{showWhat_, showPages_, sorting_, strip_});

    auto* consent = new RenameConsentBox(settings_, page);
    auto* side = new QVBoxLayout;
    side->addWidget(panelColumn, 1);
    side->addWidget(consent);
    auto* body = new QHBoxLayout;
    body->addLayout(side);
    body->addLayout(work, 1);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addLayout(body, 1);
    linkTools_ =
        new LinkToolsWiring(*this, inventory_, host_, static_cast<SwapPanel*>(category_->panel(ToolsCategorySwap)),
                            static_cast<MoveCopyCollectPanel*>(category_->panel(ToolsCategoryLink)), page->window());
    connect(linkTools_, &LinkToolsWiring::swapScanFinished, presets_, &LumoraCustomPresets::checkSoon);
    renameTool_ = new RenameToolWiring(*this, inventory_, host_, consent, page->window());
    inPlaceRename_ = new InPlaceRenameEditing(
        *this, host_, *static_cast<ToolsFileNameDelegate*>(table_->itemDelegate()), *renameTool_);
    // The pencil and the row actions' Rename File… both open the row's name for editing.
    // The pencil of a row among others selected (or of one not selected)
    // selects that row alone first, as F2 finds it.
    connect(pencil_, &ToolsRenamePencil::renamePencilClicked, this, [this](long pictureID) {
        const int row = model_->rowForPictureID(pictureID);
        if (row < 0 || inPlaceRename_->isEditing()) return;
        table_->selectionModel()->setCurrentIndex(model_->index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        inPlaceRename_->beginEditing(row);
    });
    rowActions_->setCanRenameInPlace(canRenameRow);
    connect(rowActions_, &ToolsRowActions::renameRequested, this,
            [this](int row) { inPlaceRename_->beginEditing(row); });
}

void ToolsTab::enterToolsMode() {
    showSegmentOfTool();
    // The example names the layout open now, not the one of the panel's making.
    if (auto* rename = category_ ? qobject_cast<RenamePanel*>(category_->panel(ToolsCategoryRename)) : nullptr)
        rename->showCompositionOfOpenLayout();
    if (linkTools_) linkTools_->loadPanels();
    if (renameTool_) renameTool_->showConsentForTool(controller_->toolsType());
    if (table_)
        table_->setSelectionMode(ToolAllowsMultipleSelection(controller_->toolsType())
                                     ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
    controller_->forceNewToolsTable();
    updateReadyToRelinkControls();
    if (sorting_)
        sorting_->load(static_cast<long>(settings_.getGlobalInt(SettingsKey::toolsSortingType)),
                       static_cast<long>(settings_.getGlobalInt(SettingsKey::toolsSortingOrder)));
    presets_->setCurrentPresetFieldText();
    LumoraGlobals::forcePotentialPresetChangedFlag();
}

void ToolsTab::showSegmentOfTool() {
    if (!category_) return;
    // A stored tool of no segment leaves none looking chosen.
    if (const std::optional<int> segment = CategoryForToolType(controller_->toolsType()))
        category_->setSelectedSegment(*segment);
    else
        category_->clearSelectedSegment();
}

ToolsSelection ToolsTab::currentSelection() const {
    ToolsSelection selection;
    for (const QModelIndex& row : selection_->selectedRows())
        selection.pictureIDs.insert(row.data(ToolsListModel::PictureIDRole).toLongLong());
    selection.searchResultSelected = search_ && search_->resultSelected();
    return selection;
}

void ToolsTab::updateReadyToRelinkControls() {
    if (!strip_ || backgroundRuns_ > 0) return;
    strip_->showButtons(controller_->batchButtons(currentSelection()));
}

void ToolsTab::showTotals() {
    if (!totals_) return;
    totals_->setText(ToolsListTotalsText(model_->rowCount(), selection_->selectedRows().size()));
}

void ToolsTab::buildGroupBoxes() {
    QList<QWidget*> contents = search_->panel()->groupBoxes();
    contents << showWhat_ << pageFilter_ << pagesPopover_ << sorting_;
    if (auto* swap = qobject_cast<SwapPanel*>(category_->panel(ToolsCategorySwap))) contents << swap->groupBox();
    for (QWidget* content : contents) groupBoxes_.push_back(std::make_unique<StatePreservingBox>(content));
}

void ToolsTab::buildListControls(QWidget* page) {
    pagesButton_ = new QToolButton(page);
    pagesButton_->setObjectName(QStringLiteral("toolsPagesSettingsButton"));
    pagesButton_->setText(QStringLiteral("\u2026"));
    pagesButton_->setToolTip(QStringLiteral("Page range and master pages"));
    pagesPopover_ = new ToolsPagesPopover(page);
    connect(pagesButton_, &QToolButton::clicked, this, &ToolsTab::togglePagesPopover);
    connect(pagesPopover_, &ToolsPagesPopover::fromPageChosen, this, [this](long index) {
        controller_->chooseFromPage(index);
        showPageRange();
    });
    connect(pagesPopover_, &ToolsPagesPopover::toPageChosen, this, [this](long index) {
        controller_->chooseToPage(index);
        showPageRange();
    });
    connect(pagesPopover_, &ToolsPagesPopover::includeMasterPagesToggled, this, [this] {
        controller_->toggleIncludeMasterPages();
        pagesPopover_->showIncludeMasterPages(settings_.getGlobalBool(SettingsKey::toolsIncludeMasterPages));
    });

    sorting_ = new ToolsSortingBox(page);
    sorting_->setObjectName(QStringLiteral("sortingBox"));
    connect(sorting_, &ToolsSortingBox::sortingTypeChosen, controller_, &ToolsListController::chooseSortingType);
    connect(sorting_, &ToolsSortingBox::sortOrderToggled, controller_, &ToolsListController::toggleSortOrder);
}

void ToolsTab::buildPresets(QWidget* page, QDialog* window) {
    presetBar_ = new ToolsPresetBar(page);
    category_->addToSegmentRow(presetBar_);
    presetsPopover_ = new ToolsPresetsPopover(*presets_, page);
    presetsPopover_->setObjectName(QStringLiteral("presetsPopover"));
    presetsPopover_->presetsTableView()->setObjectName(QStringLiteral("presetsTableView"));
    presetsPopover_->addButton()->setObjectName(QStringLiteral("addPresetButton"));
    presetsPopover_->removeButton()->setObjectName(QStringLiteral("removePresetButton"));
    presetsPopover_->overwriteButton()->setObjectName(QStringLiteral("overwriteButton"));
    presetsPopover_->revertButton()->setObjectName(QStringLiteral("revertButton"));
    presetsPopover_->closeButton()->setObjectName(QStringLiteral("presetsPopoverCloseButton"));
    presetsPopover_->modifiedMarker()->setObjectName(QStringLiteral("modifiedPresetView"));
    presetsPopover_->attach(presetBar_->panelOutlets());
    presets_->awakeFromNib(window);
    // An applied preset shows in its panel at once, and the tool follows
    // it as it follows a click on the panel's controls.
    QPointer<QWidget> swap = category_->panel(1), link = category_->panel(2), rename = category_->panel(3);
    presets_->setPanelReloader([this, swap, link, rename](PresetType type) {
        if (type == PresetType::Search) {
            search_->loadPanel();
        } else if (type == PresetType::Swap) {
            if (auto* panel = qobject_cast<SwapPanel*>(swap.data()))
                panel->loadControls(inventory_.docStatus.projectPath);
        } else if (type == PresetType::Link) {
            if (auto* panel = qobject_cast<MoveCopyCollectPanel*>(link.data())) panel->loadControls();
        } else if (type == PresetType::Rename) {
            if (auto* panel = qobject_cast<RenamePanel*>(rename.data())) panel->loadControls();
        }
        followAppliedPreset(type);
    });
    presets_->loadCustomPresetsControls();
}

void ToolsTab::followAppliedPreset(PresetType type) {
    // Preset types are numbered as the tool segments.
    const int segment = static_cast<int>(type);
    const ToolSwitchPlan plan =
        PlanToolSwitch(segment, controller_->toolsType(), settings_.getGlobalInt(SettingsKey::searchType),
                       settings_.getGlobalInt(SettingsKey::linkManagementType));
    // A preset that holds another mode of the tool (move instead of copy,
    // find one instead of find all) switches to it: title, rows and counts.
    if (plan.toolsType != model_->toolsType() || plan.toolsType != controller_->toolsType()) {
        controller_->switchTool(segment);
        return;
    }
    dispatcher_.doApplicableToolsPreScans(plan.toolsType);
    updateReadyToRelinkControls();
}

void ToolsTab::loadToolsTableControls() {
    controller_->resetFilters();
    if (!showWhat_) return;
    const long tool = controller_->toolsType();
    table_->setSelectionMode(ToolAllowsMultipleSelection(tool) ? QAbstractItemView::ExtendedSelection
                                                               : QAbstractItemView::SingleSelection);
    showSegmentOfTool();
    if (renameTool_) renameTool_->showConsentForTool(tool);
    showWhat_->setChosen(ToolsShowAll);
    showPages_->setChosen(ToolsShowAllPages);
    loadPagePopUps();
    pagesPopover_->showIncludeMasterPages(settings_.getGlobalBool(SettingsKey::toolsIncludeMasterPages));
    sorting_->load(static_cast<long>(settings_.getGlobalInt(SettingsKey::toolsSortingType)),
                   static_cast<long>(settings_.getGlobalInt(SettingsKey::toolsSortingOrder)));
    updateReadyToRelinkControls();
}

void ToolsTab::setGroupBoxesEnabled(bool enabled) {
    // A batch, a search and a swap scan may overlap: the first shut records
    // the states, the last end gives them back.
    if (!enabled && groupBoxLocks_++ > 0) return;
    if (enabled && (groupBoxLocks_ == 0 || --groupBoxLocks_ > 0)) return;
    for (const std::unique_ptr<StatePreservingBox>& box : groupBoxes_) box->setControlsEnabled(enabled);
}

void ToolsTab::setBackgroundOperationRunning(bool running) {
    if (!running && backgroundRuns_ == 0) return;
    backgroundRuns_ += running ? 1 : -1;
    // Only the segments and the presets: the panel keeps its Cancel button.
    if (category_)
        for (int segment = 0; segment < ToolsCategoryControl::kSegments; ++segment)
            category_->segmentButton(segment)->setEnabled(!backgroundRuns_);
    if (presetBar_) presetBar_->setEnabled(!backgroundRuns_);
    window_.setModeButtonsEnabled(!backgroundRuns_ && !inventory_.relinkingInProgress.load());
    setGroupBoxesEnabled(!running);
    if (running)
        disableBatchButtons();
    else
        updateReadyToRelinkControls();
}

void ToolsTab::disableBatchButtons() {
    if (strip_) strip_->disableButtons();
}

void ToolsTab::loadPagePopUps() {
    if (!pagesPopover_) return;
    pagesPopover_->loadPages(CurrentLayoutPageCount(host_));
    controller_->resetFilters();
    showPageRange();
}

void ToolsTab::showPageRange() {
    const ToolsListFilter& filter = controller_->filter();
    pagesPopover_->showRange({filter.fromPage, filter.toPage});
    showPages_->button(ToolsShowPageRange)->setText(ShowPagesRangeButtonTitle(filter.fromPage, filter.toPage));
}

void ToolsTab::togglePagesPopover() {
    // Opening the range's controls shows the range.
    if (!pagesPopover_->isVisible() && showPages_->chosen() == ToolsShowAllPages) {
        showPages_->setChosen(ToolsShowPageRange);
        controller_->chooseShowPages(ToolsShowPageRange);
    }
    pagesPopover_->toggleBelow(pagesButton_);
}
