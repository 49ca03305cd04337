#include "tools/ToolsTab.h"

#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/host/HostAccess.h"
#include "core/settings/LumoraGlobals.h"
#include "tools/RegisteredTools.h"
#include "tools/batch/BatchJournal.h"
#include "tools/batch/BatchJournalRestore.h"
#include "tools/batch/HostDocumentSaver.h"
#include "tools/batch/JournalSurveyJob.h"
#include "tools/batch/LeftoverSweep.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/batch/ToolsBatchStrip.h"
#include "tools/look/ToolsTabLook.h"
#include "tools/presets/LumoraCustomPresets.h"
#include "tools/presets/ToolsPresetBar.h"
#include "tools/presets/ToolsPresetsPopover.h"
#include "tools/table/RelinkAndUpdate.h"
#include "tools/table/RelinkBubbles.h"
#include "tools/table/ToolsCategoryControl.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsListPane.h"
#include "tools/table/ToolsRowsRewrite.h"
#include "tools/table/ToolsSelectionModel.h"
#include "tools/tool/ToolWiring.h"
#include "ui/AlertPanel.h"
#include "ui/LumoraWindow.h"
#include "ui/StatePreservingBox.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPanelColumnWidth = 470;

// Rows cannot be selected while anything works on them.
bool ToolsRowsBusy(const PictureInventory& inventory) {
    return inventory.relinkingInProgress.load() || inventory.swapScanInProgress.load() ||
           inventory.searchInProgress.load();
}

}  // namespace

ToolsTab::ToolsTab(QDialog* window, PictureInventory& inventory, const HostGroups& host, SettingsStore& settings,
                   PluginServices& services, LumoraWindow& windowController, std::function<TableController&()> tables)
    : QObject(window),
      window_(window),
      inventory_(inventory),
      host_(host),
      services_(services),
      windowController_(windowController),
      settings_(settings, PreferenceAccess::PresetTracking::RecordChanges),
      tools_(RegisteredTools()),
      dispatcher_(tools_),
      relinker_(inventory, host, tables) {
    model_ = new ToolsListModel(tools_, this);
    batch_ = new ToolsBatchControl(*model_, this);
    controller_ = new ToolsListController(
        tools_, *model_, [this](std::function<void()> rebuild) { batch_->runWhenIdle(std::move(rebuild)); },
        dispatcher_, settings, [this] { return inventory_.fullPicList; }, this);
    selection_ = new ToolsSelectionModel(
        model_, [this] { return ToolsRowsBusy(inventory_); }, this);
    relinkAndUpdate_ = new RelinkAndUpdate(inventory_, host_, services_, std::move(tables), relinker_, *model_,
                                           *controller_, dispatcher_, RelinkBubblesOverWindow(window), this);
    presets_ = new LumoraCustomPresets(inventory_, settings, tools_);
    presets_->setParent(this);

    // Each tool with its panel, in the segments' order.
    for (int segment = 0; segment < tools_.segmentCount(); ++segment)
        wirings_.push_back(tools_.segment(segment).install(*this));
    sweep_ = new LeftoverSweep(this);
    journalSurvey_ = new JournalSurveyJob(this);
    connect(sweep_, &LeftoverSweep::finished, this, &ToolsTab::reportLeftovers);

    QWidget* page = window->findChild<QWidget*>(QStringLiteral("toolsTab"));
    if (page && page->layout()) {
        buildControls(page);
        buildPresets(page, window);
        buildGroupBoxes();
    }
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
        if (!running) windowController_.batchEnded();
        windowController_.setModeButtonsEnabled(!running && !backgroundRuns_);
        // No tool switch, no new filter and no panel change under a running
        // batch: a change would rebuild the rows it works on.
        if (category_) category_->setEnabled(!running);
        setGroupBoxesEnabled(!running);
    });
    // Each row in turn as the batch reaches it (a collection relinks nothing).
    connect(batch_, &ToolsBatchControl::rowFinished, this, [this](long pictureID) {
        const ToolMode* tool = controller_->mode();
        if (!list_ || (tool && !tool->relinksRows)) return;
        if (const int row = model_->rowForPictureID(pictureID); row >= 0) table()->scrollTo(model_->index(row, 0));
    });
    connect(batch_, &ToolsBatchControl::finished, this, &ToolsTab::cleanUpAfterBatch);
    connect(&windowController, &LumoraWindow::toolsModeEntered, this, &ToolsTab::enterToolsMode);
}

ToolsTab::~ToolsTab() = default;

QWidget* ToolsTab::window() {
    return window_;
}

QTableView* ToolsTab::table() {
    return list_ ? list_->table() : nullptr;
}

ToolsFileNameDelegate* ToolsTab::fileNameDelegate() {
    return list_ ? list_->fileNameDelegate() : nullptr;
}

void ToolsTab::offerRenameInPlace(InPlaceRenaming renaming) {
    if (list_) list_->offerRenameInPlace(std::move(renaming));
}

void ToolsTab::cleanUpAfterBatch() {
    // Rows whose file moved or was renamed go where the sort puts them now;
    // the selection follows its records.
    controller_->sortToolsPicList();
    PublishToolsRows(*model_, inventory_);
    if (!list_) return;
    if (const std::optional<int> row = FirstResultRow(model_->rows(), controller_->mode()))
        table()->scrollTo(model_->index(*row, 0));
}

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
                if (report.relinkedCount() > 0) windowController_.resetAndLoadAgain();
                if (const QString message = report.message(); !message.isEmpty())
                    RunAlertPanel(services_, message, report.informative(), QStringLiteral("OK"), QString());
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
    RunAlertPanel(services_, QStringLiteral("Lumora tidied up after an interrupted transfer."),
                  shown.join(QLatin1Char('\n')), QStringLiteral("OK"), QString());
}

void ToolsTab::buildControls(QWidget* page) {
    // The tools' panels first, so that the keyboard reaches them before the list.
    QList<ToolsCategoryControl::Segment> segments;
    for (int segment = 0; segment < tools_.segmentCount(); ++segment)
        segments.append({tools_.segment(segment).segmentTitle, tools_.segment(segment).segmentName,
                         wirings_[static_cast<size_t>(segment)]->panel()});
    category_ = new ToolsCategoryControl(segments, page);
    category_->setObjectName(QStringLiteral("toolsCategorySegmentedControl"));
    // The panels take the height they need; the table takes the rest.
    category_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    connect(category_, &ToolsCategoryControl::segmentChosen, controller_, &ToolsListController::switchTool);
    // The control load of a switch: the new panel's preset shown and checked again.
    connect(controller_, &ToolsListController::toolSwitched, this, [this] {
        presets_->setCurrentPresetFieldText();
        LumoraGlobals(settings_.store()).forcePotentialPresetChangedFlag();
    });

    list_ = new ToolsListPane(page, *model_, selection_, *controller_, *relinkAndUpdate_, inventory_, host_, this);

    strip_ = new ToolsBatchStrip(*batch_, page);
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
    QVBoxLayout* work = list_->column();
    work->addWidget(strip_);

    // The panels sit on the panel background, each one a tool box.
    category_->panels()->setContentsMargins(6, 6, 6, 6);
    QList<QWidget*> toolBoxes;
    for (int segment = 0; segment < category_->segmentCount(); ++segment) toolBoxes.append(category_->panel(segment));
    new ToolsTabLook(page, category_->panels(), toolBoxes, list_->filterBoxes() << strip_);

    for (ToolWiring* wiring : wirings_) wiring->attach(page);
    auto* side = new QVBoxLayout;
    side->addWidget(panelColumn, 1);
    for (ToolWiring* wiring : wirings_)
        if (QWidget* footer = wiring->footer()) side->addWidget(footer);
    auto* body = new QHBoxLayout;
    body->addLayout(side);
    body->addLayout(work, 1);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addLayout(body, 1);
}

void ToolsTab::enterToolsMode() {
    showSegmentOfTool();
    for (ToolWiring* wiring : wirings_) wiring->toolsModeEntered();
    const ToolMode* tool = controller_->mode();
    if (list_) list_->showSelectionMode(!tool || tool->multipleSelection);
    controller_->forceNewToolsTable();
    updateReadyToRelinkControls();
    if (list_) list_->loadSort();
    presets_->setCurrentPresetFieldText();
    LumoraGlobals(settings_.store()).forcePotentialPresetChangedFlag();
}

void ToolsTab::showSegmentOfTool() {
    if (!category_) return;
    // A stored tool of no segment leaves none looking chosen.
    if (const std::optional<int> segment = tools_.segmentOf(controller_->toolsType()))
        category_->setSelectedSegment(*segment);
    else
        category_->clearSelectedSegment();
}

ToolsSelection ToolsTab::currentSelection() const {
    ToolsSelection selection;
    for (const QModelIndex& row : selection_->selectedRows())
        selection.pictureIDs.insert(row.data(ToolsListModel::PictureIDRole).toLongLong());
    selection.searchResultSelected =
        std::any_of(wirings_.begin(), wirings_.end(), [](const ToolWiring* wiring) { return wiring->resultChosen(); });
    return selection;
}

void ToolsTab::updateReadyToRelinkControls() {
    if (!strip_ || backgroundRuns_ > 0) return;
    strip_->showButtons(ComputeBatchButtons(model_->rows(), controller_->mode(), currentSelection()));
}

void ToolsTab::showTotals() {
    if (list_) list_->showTotals();
}

void ToolsTab::buildGroupBoxes() {
    QList<QWidget*> contents;
    for (ToolWiring* wiring : wirings_) contents << wiring->groupBoxes();
    contents << list_->groupBoxes();
    for (QWidget* content : contents) groupBoxes_.push_back(std::make_unique<StatePreservingBox>(content));
}

void ToolsTab::buildPresets(QWidget* page, QDialog* window) {
    presetBar_ = new ToolsPresetBar(page);
    category_->addToSegmentRow(presetBar_);
    auto* presetsPopover = new ToolsPresetsPopover(*presets_, page);
    presetsPopover->attach(presetBar_->panelOutlets(tools_));
    presets_->awakeFromNib(window);
    // An applied preset shows in its panel at once, and the tool follows
    // it as it follows a click on the panel's controls.
    presets_->setPanelReloader([this](PresetType type) {
        const std::optional<int> segment = tools_.segmentOfPresets(type);
        if (!segment) return;
        wirings_[static_cast<size_t>(*segment)]->loadPanel();
        followAppliedPreset(*segment);
    });
    presets_->loadCustomPresetsControls();
}

void ToolsTab::followAppliedPreset(int segment) {
    const ToolSwitchPlan plan = PlanToolSwitch(tools_, segment, controller_->toolsType(), settings_.snapshot());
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
    if (!list_) return;
    const long tool = controller_->toolsType();
    const ToolMode* mode = controller_->mode();
    list_->showSelectionMode(!mode || mode->multipleSelection);
    showSegmentOfTool();
    for (ToolWiring* wiring : wirings_) wiring->controlsLoaded(tool);
    list_->loadControls();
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
        for (int segment = 0; segment < category_->segmentCount(); ++segment)
            category_->segmentButton(segment)->setEnabled(!backgroundRuns_);
    if (presetBar_) presetBar_->setEnabled(!backgroundRuns_);
    windowController_.setModeButtonsEnabled(!backgroundRuns_ && !inventory_.relinkingInProgress.load());
    setGroupBoxesEnabled(!running);
    if (running) {
        disableBatchButtons();
    } else {
        updateReadyToRelinkControls();
        // A preset check held back while the search or the scan ran.
        presets_->checkSoon();
    }
}

void ToolsTab::disableBatchButtons() {
    if (strip_) strip_->disableButtons();
}
