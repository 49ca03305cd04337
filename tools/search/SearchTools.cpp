/*
 * Joins the file search engine, its panel and the tools tab. The engine works on the inventory's
 * copy of the rows: pullRows fills that copy from the table's model, and pushRows carries changed
 * search fields back, matched by picture ID. Hooks set in the constructor let the engine ask for
 * both and report its state, while the dispatcher starts the pre-scan and the relink. The relink
 * collects its jobs up front on the main thread, then a batch works through them, going back to
 * the main thread for each relink.
 */
#include "tools/search/SearchTools.h"

#include "core/PictureInventory.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/search/FileSearchEnvironment.h"
#include "tools/search/FoundFilesRelinker.h"
#include "tools/search/SearchTool.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/tool/ToolsTabAccess.h"
#include "ui/MessageOverlay.h"

#include <QHash>
#include <QPointer>
#include <QTableView>
#include <QThread>

namespace {

// Whether the engine changed what a row shows of the search; a step the
// user took through the candidates (the shown index alone) is kept.
bool SearchFieldsDiffer(const PicInfo& engineRow, const PicInfo& shown) {
    return engineRow.search_foundStatus != shown.search_foundStatus ||
           engineRow.search_FoundList != shown.search_FoundList ||
           engineRow.search_foundRelinkErrorMessage != shown.search_foundRelinkErrorMessage;
}

}  // namespace

SearchTools::SearchTools(ToolsTabAccess& tab)
    : ToolWiring(tab), tab_(tab), inventory_(tab.inventory()), settings_(tab.panelSettings()) {
    // The relink of found files runs as a batch of the tab
    // (relinkMissingImagesWithFoundResults).
    engine_ = std::make_unique<FileSearchEngine>(ProgramFileSearchEnvironment(inventory_, settings_.store()));
    // Created without a parent, so this object has to delete it unless a widget takes it over; the
    // destructor checks for that.
    panel_ = new SearchPanel(*engine_, settings_, tab.services());
    panel_->setObjectName(QStringLiteral("searchPanel"));

    // The hooks capture `this` and test panel_ on each use, because the panel can be destroyed by
    // its owner while the engine still runs and reports.
    FileSearchEngine::Hooks hooks;
    hooks.rowsWanted = [this] { pullRows(); };
    hooks.reloadToolsTable = [this] { pushRows(); };
    hooks.updateReadyControls = [this] { tab_.updateReadyToRelinkControls(); };
    hooks.stateChanged = [this] {
        // The tab's controls first: the panel then opens what stays usable.
        showSearching(engine_->isSearching());
        if (panel_) panel_->showEngineState();
    };
    // The search is shown as over without asking isSearching(), so the tab gets its controls back
    // whatever the engine answers at this point. The results are reloaded before the panel's state
    // is shown.
    hooks.runEnded = [this](const SearchRunEnd&) {
        showSearching(false);
        if (panel_) {
            panel_->reloadResults();
            panel_->showEngineState();
        }
    };
    hooks.resultsCleared = [this] {
        if (panel_) panel_->reloadResults();
    };
    engine_->setHooks(std::move(hooks));

    // Both modes share one pre-scan and one relink function; relinkMissingImagesWithFoundResults
    // finds out for itself which mode is current.
    for (const ToolType tool : {ToolTypeFindAllMissing, ToolTypeFindOne}) {
        tab_.dispatcher().setPreScan(tool, [this] { engine_->preSearchOperation(); });
        tab_.dispatcher().setBatch(tool,
                                   [this](bool selectedOnly) { relinkMissingImagesWithFoundResults(selectedOnly); });
    }

    const int segment = tab_.controller().tools().segmentOf(toolsTypeValue(ToolTypeFindAllMissing)).value_or(-1);
    connect(panel_, &SearchPanel::searchModeChosen, this, [this, segment] { tab_.controller().switchTool(segment); });
    connect(panel_, &SearchPanel::resultSelectionChanged, this, &SearchTools::showFindOneSelection);
    // A filter change of a search tool starts a live search over.
    connect(&tab_.controller(), &ToolsListController::filtersChosen, engine_.get(), [this] {
        // There may be no current mode, so the pointer is tested before its type is read.
        const ToolMode* tool = tab_.controller().mode();
        if (tool && (tool->type == ToolTypeFindAllMissing || tool->type == ToolTypeFindOne))
            engine_->triggerLiveSearch();
    });
    connect(&tab_.batchControl(), &ToolsBatchControl::busyChanged, panel_, &SearchPanel::setBatchRunning);
    connect(&tab_.batchControl(), &ToolsBatchControl::finished, this,
            [this](const QString&, long done, long failed, bool) {
                // The batch strip also reports batches this object did not start. relinking_ marks
                // ours, and clearing it here keeps a later batch from showing a relink summary.
                if (!relinking_) return;
                relinking_ = false;
                if (overlay_) overlay_->displayRelinkedCount(done, failed, kSummarySeconds);
            });
    if (QWidget* window = tab_.window()) {
        overlay_ = MessageOverlayView::Install(window);
        panel_->setMessageOverlay(overlay_);
    }
    loadPanel();
}

void SearchTools::attach(QWidget*) {
    // This connects to the selection model the table has at this moment. Qt gives a view a new
    // selection model when its model is set, so the table's model must be in place before this
    // call and stay there.
    if (QTableView* table = tab_.table())
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &SearchTools::showFindOneSelection);
}

SearchTools::~SearchTools() {
    // Without a tools page the panel was never placed.
    if (panel_ && !panel_->parent()) delete panel_;
}

QList<QWidget*> SearchTools::groupBoxes() const {
    return panel_ ? panel_->groupBoxes() : QList<QWidget*>();
}

// Both stateChanged and runEnded lead here, often with the same value. The early return gives the
// tab and the signal one call per real change.
void SearchTools::showSearching(bool searching) {
    if (searching == searching_) return;
    searching_ = searching;
    tab_.setBackgroundOperationRunning(searching);
    emit searchingChanged(searching);
}

void SearchTools::loadPanel() {
    if (panel_) panel_->loadSearchPanelControls(inventory_.docStatus.projectPath);
}

bool SearchTools::resultChosen() const {
    return !engine_->exportPathForSelectedFoundImage().isEmpty();
}

// The engine works on the inventory's copy of the tools rows; the table's
// model is what the user sees and steps through.
void SearchTools::pullRows() {
    // This copies the rows, so the engine can change its list without touching the table until
    // pushRows. The count is set along with the list because pushRows reads both.
    inventory_.toolsPicList = tab_.model().rows();
    inventory_.toolsPicCount = static_cast<long>(tab_.model().rows().size());
}

void SearchTools::pushRows() {
    const std::vector<PicInfo>& rows = inventory_.toolsPicList;
    // The smaller of the two bounds the loop: a count of 12 with 10 rows in the list stops at 10
    // instead of reading past the end.
    const long count = std::min<long>(inventory_.toolsPicCount, static_cast<long>(rows.size()));
    ToolsListModel& model = tab_.model();
    for (long i = 0; i < count; ++i) {
        const PicInfo& row = rows[static_cast<size_t>(i)];
        // Looked up by picture ID, since the table may have been sorted or filtered after the rows
        // were pulled. A picture it no longer lists is skipped.
        const PicInfo* shown = model.recordForPictureID(row.pictureID);
        if (!shown || !SearchFieldsDiffer(row, *shown)) continue;
        // Just the search fields are written, so what else changed in the table's record survives.
        // The shown index goes along here although it is not compared: it points into the
        // candidate list, which may have just been replaced.
        model.changeRecord(row.pictureID, [&row](PicInfo& listed) {
            listed.search_foundStatus = row.search_foundStatus;
            listed.search_FoundList = row.search_FoundList;
            listed.search_foundShownIndex = row.search_foundShownIndex;
            listed.search_foundRelinkErrorMessage = row.search_foundRelinkErrorMessage;
        });
    }
}

void SearchTools::showFindOneSelection() {
    inventory_.selectedFindListRow = panel_ ? panel_->selectedResultRow() : -1;
    // Stays empty unless exactly one row is selected; with none or several there is no single
    // picture to give the chosen result to.
    std::optional<long> single;
    if (QTableView* table = tab_.table()) {
        const QModelIndexList selected = table->selectionModel()->selectedRows();
        if (selected.size() == 1) single = selected.first().data(ToolsListModel::PictureIDRole).toLongLong();
    }
    const QString path = engine_->exportPathForSelectedFoundImage();
    tab_.model().setFindOneSelection(single, !path.isEmpty(), path);
    tab_.updateReadyToRelinkControls();
}

void SearchTools::relinkMissingImagesWithFoundResults(bool selectedOnly) {
    if (tab_.batchControl().isRunning()) return;
    pullRows();
    const ToolsSelection selection = tab_.currentSelection();
    const std::vector<PicInfo>& rows = tab_.model().rows();
    // Positions in `rows`, not picture IDs: with pictures 5, 7 and 9 listed and 7 and 9 selected,
    // this holds 1 and 2.
    QList<long> selectedRows;
    for (long i = 0; i < static_cast<long>(rows.size()); ++i)
        if (selection.pictureIDs.contains(rows[static_cast<size_t>(i)].pictureID)) selectedRows.append(i);

    const long toolsType = tab_.controller().toolsType();
    const ToolMode* tool = tab_.controller().mode();
    // The source points into the engine's and the model's own data, so it is good just for the
    // CollectRelinkJobs call below. The batch gets copies of the jobs instead.
    RelinkJobSource source;
    source.entries = &engine_->missingImages();
    source.rows = &rows;
    source.count = static_cast<long>(rows.size());
    source.locateMode = toolsType == toolsTypeValue(ToolTypeFindAllMissing);
    // Find-one mode always relinks the one selected row.
    if (selectedOnly || !source.locateMode) source.selectedRows = selectedRows;
    source.searchResults = &engine_->searchResults();
    source.selectedFindListRow = inventory_.selectedFindListRow;
    // Keyed by picture: the batch's rows are matched to them, whatever the
    // list looks like by the time each one runs.
    QHash<long, RelinkJob> jobs;
    // Inserting under a picture ID already present replaces the earlier job, so a picture is
    // relinked at most once per batch.
    for (const RelinkJob& job : CollectRelinkJobs(source)) jobs.insert(job.pictureID, job);

    // The batch may outlive this object. The guarded pointer is followed only inside the
    // main-thread step, where the object cannot be destroyed between the test and its use.
    QPointer<SearchTools> self(this);
    auto work = [self, jobs](JobContext& context, const std::vector<PicInfo>& batchRows,
                             const BatchRowReporter& report) -> Result<void> {
        // Cleared after the first row that has a job, so rows without one neither cause a pause
        // nor count as the first relink.
        bool first = true;
        for (const PicInfo& row : batchRows) {
            if (context.isCanceled()) break;
            const auto job = jobs.constFind(row.pictureID);
            if (job == jobs.constEnd()) {
                context.advance();  // its candidate was cleared: nothing to link
                continue;
            }
            // The window gets its turn between two relinks.
            if (!first) QThread::msleep(kStepDelayMs);
            first = false;
            // Asked again because a cancel can arrive during the pause; without this one more file
            // would be relinked after it.
            if (context.isCanceled()) break;
            FoundFileRelinkOutcome outcome;
            // Tells a step that did its work from one that returned early because this object was
            // gone; `served` alone would be true for both.
            bool ran = false;
            const RelinkJob relink = *job;
            const bool served = context.callOnMainThread([&] {
                if (!self) return;
                PictureRelinker& relinker = self->relinkerOverride_ ? *self->relinkerOverride_ : self->tab_.relinker();
                outcome =
                    RelinkFoundFile(relinker, relink, &self->inventory_.fullPicList, self->inventory_.fullPicCount);
                // Marked in the same main-thread step as the relink, and just on success, so the
                // engine's entry for a failed picture stays unmarked.
                if (outcome.relinked()) self->engine_->markEntryRelinked(relink.missingIdx, relink.pictureID);
                ran = true;
            });
            // No relink took place, so the row is not reported as done or failed, and the
            // remaining rows are left alone.
            if (!served || !ran) break;
            Result<QString> step = outcome.relinked() ? Result<QString>(outcome.rowMessage())
                                                      : Failure{outcome.relink.code(), outcome.rowMessage()};
            // The outcome is captured by value because the row may be updated after this loop has
            // moved on and its locals are gone.
            report({row.pictureID, std::move(step), [outcome](PicInfo& listed) { outcome.applyTo(listed); }});
        }
        return Success();
    };
    // False when the tab has no mode or the batch did not start. The handler of the batch's end
    // relies on this flag to know the batch is ours.
    relinking_ = tool && tab_.batchControl().start(*tool, selectedOnly, selection, std::move(work));
    // Nothing to relink still gets its summary.
    if (!relinking_ && overlay_) overlay_->displayRelinkedCount(0, 0, kSummarySeconds);
}
