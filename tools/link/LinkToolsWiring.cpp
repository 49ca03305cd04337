/*
 * Connects the swap, move, copy and collect tools to one tools tab. The tab's dispatcher calls
 * back here for a pre-scan, which rewrites the table's rows, or for a batch, which turns the rows
 * into a job and hands it to the batch control. The swap scan is a job held here in scan_. Both
 * kinds of job report through the sink methods, which change rows by pictureID and publish them
 * when the run ends. The inventory's swapScanInProgress flag ties the two together: while it is
 * set, manageLinks starts no batch.
 */
#include "tools/link/LinkToolsWiring.h"

#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "platform/RevealInFileManager.h"
#include "tools/ToolType.h"
#include "tools/ToolsTab.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/batch/TransferLeftovers.h"
#include "tools/link/LinkPreScan.h"
#include "tools/link/LinkRowStatus.h"
#include "tools/link/LinkRowUpdates.h"
#include "tools/link/MoveCopyCollectPanel.h"
#include "tools/link/SwapPanel.h"
#include "tools/relink/OtherLayoutLinks.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsPictureList.h"
#include "tools/table/ToolsRowsRewrite.h"
#include "ui/MessageOverlay.h"

#include <QTableView>

namespace {

constexpr double kSummarySeconds = 5;

// Swap is left out because it has a pre-scan of its own and no destination folder to tidy, so
// rerun and manageLinks treat it apart.
bool IsLinkManagementTool(long toolsType) {
    return toolsType == ToolTypeMove || toolsType == ToolTypeCopy || toolsType == ToolTypeCollect;
}

// Any tool without a case of its own is written as "move", so a new link tool needs a case here or
// its journal carries the wrong name.
QString JournalToolName(long toolsType) {
    switch (toolsType) {
        case ToolTypeSwap:
            return QStringLiteral("swap");
        case ToolTypeCopy:
            return QStringLiteral("copy");
        case ToolTypeCollect:
            return QStringLiteral("collect");
        default:
            return QStringLiteral("move");
    }
}

}  // namespace

// A null relinker falls back to the tab's, and a null window leaves overlay_ null, so
// linkBatchEnded shows no summary. The tab is the QObject parent and deletes this object with
// itself.
LinkToolsWiring::LinkToolsWiring(ToolsTab& tab, PictureInventory& inventory, const HostGroups& host,
                                 SwapPanel* swapPanel, MoveCopyCollectPanel* linkPanel, QWidget* window,
                                 PictureRelinker* relinker)
    : QObject(&tab),
      tab_(tab),
      inventory_(inventory),
      host_(host),
      relinker_(relinker ? *relinker : tab.relinker()),
      swapPanel_(swapPanel),
      linkPanel_(linkPanel) {
    if (window) overlay_ = MessageOverlayView::Install(window);
    ToolDispatcher& dispatcher = tab.dispatcher();
    dispatcher.setPreScan(ToolOperation::PreScanSwapFolder, [this] { preScanSwapFolder(); });
    dispatcher.setPreScan(ToolOperation::ScanForLinkOperation, [this] { scanForLinkOperation(); });
    dispatcher.setBatch(ToolOperation::ManageLinks, [this](bool selectedOnly) { manageLinks(selectedOnly); });

    // The result is dropped, so a folder that cannot be shown gives the user no message from here.
    const auto reveal = [](const QString& folder) { (void)platform::revealInFileManager({folder}); };
    if (swapPanel_) {
        connect(swapPanel_, &SwapPanel::rerunRequested, this, &LinkToolsWiring::rerun);
        connect(swapPanel_, &SwapPanel::scanRequested, this, &LinkToolsWiring::startSwapScan);
        connect(swapPanel_, &SwapPanel::cancelRequested, this, &LinkToolsWiring::cancelSwapScan);
        connect(swapPanel_, &SwapPanel::revealRequested, this, reveal);
    }
    if (linkPanel_) {
        connect(linkPanel_, &MoveCopyCollectPanel::rerunRequested, this, &LinkToolsWiring::rerun);
        connect(linkPanel_, &MoveCopyCollectPanel::revealRequested, this, reveal);
    }
    // A rebuild under a running scan would leave its results on rows that
    // are gone; the scan ends first.
    connect(&tab.controller(), &ToolsListController::toolSwitched, this, [this] {
        cancelSwapScan();
        loadPanels();
    });
}

// The finished handler is bound to this object and can no longer run, so the flag it would clear
// is cleared here. The inventory is held by reference, and a flag left set there would make
// manageLinks refuse each later batch.
LinkToolsWiring::~LinkToolsWiring() {
    if (!scan_) return;
    scan_->cancel();
    inventory_.swapScanInProgress = false;
}

// The swap panel also takes the project path, because the swap folder is worked out from the
// settings and that path together.
void LinkToolsWiring::loadPanels() {
    if (swapPanel_) swapPanel_->loadControls(inventory_.docStatus.projectPath);
    if (linkPanel_) linkPanel_->loadControls();
}

// A request that does not fit the current tool is ignored. The controller gives the tool now
// stored, the model the one its rows were built for. Pressing Copy while move rows are shown gives
// 5 against 4, so the table is rebuilt; changing an option leaves both at 4 and just repeats the
// pre-scan.
void LinkToolsWiring::rerun(PanelRerun rerun) {
    const long tool = tab_.controller().toolsType();
    const bool applies = (rerun == PanelRerun::SwapPreScan && tool == ToolTypeSwap) ||
                         (rerun == PanelRerun::LinkPreScan && IsLinkManagementTool(tool));
    if (!applies) return;
    // A mode button stores another tool: its rows show that tool's area.
    if (tab_.model().toolsType() != tool) {
        tab_.controller().forceNewToolsTable();
    } else {
        tab_.dispatcher().doApplicableToolsPreScans(tool);
        tab_.updateReadyToRelinkControls();
    }
}

// The rows learn a single yes or no: whether the settings and the project path yield a swap
// folder. The path itself is not passed on, so matching files is left to the swap scan.
void LinkToolsWiring::preScanSwapFolder() {
    const SwapFolder place = SwapFolderFor(LumoraGlobals::preferencesSnapshot(), inventory_.docStatus.projectPath);
    const bool usable = !place.folder.isEmpty();
    RewriteToolsRows(tab_.model(), inventory_,
                     [usable](std::vector<PicInfo>& rows, long count) { PreScanSwapRows(rows, count, usable); });
    tab_.updateReadyToRelinkControls();
}

// The settings are read once, before the rewrite, so all rows are judged by the same values. The
// relink controls are updated last, when the rows have their new statuses.
void LinkToolsWiring::scanForLinkOperation() {
    const LinkPreScanSettings settings = LinkPreScanSettingsFrom(LumoraGlobals::preferencesSnapshot());
    RewriteToolsRows(tab_.model(), inventory_, [&settings](std::vector<PicInfo>& rows, long count) {
        ScanForLinkOperation(rows, count, settings);
    });
    tab_.updateReadyToRelinkControls();
}

// Starts the batch of the current tool. If it stops early because no row qualifies or the user
// declines the move, the tidying and the pre-scan have already happened and stay in effect.
void LinkToolsWiring::manageLinks(bool selectedOnly) {
    // The scan's state, not its job: the job object lingers until its end
    // reaches the main thread, after the scan has handed over its rows.
    if (inventory_.swapScanInProgress.load()) return;
    const ToolsListModel& model = tab_.model();
    const long tool = tab_.controller().toolsType();
    if (IsLinkManagementTool(tool)) {
        // What an interrupted transfer left in the destination is put back
        // first and told, so the rows see the folder as it will be.
        tidyDestination();
        // The pre-scan runs again on what is on disk now, so nothing the
        // destination gained since can be replaced or duplicated.
        scanForLinkOperation();
    }
    // Read after the pre-scan, so the indexes fit the rows as they now stand. A tab without a
    // table passes a null selection model.
    const auto selected =
        SelectedRowIndexes(model, tab_.table() ? tab_.table()->selectionModel() : nullptr, selectedOnly);
    QList<LinkBatchRow> rows = LinkBatchRowsFrom(model.rows(), static_cast<long>(model.rows().size()), tool, selected);
    if (rows.isEmpty()) return;
    // Asked after the check for empty rows, so no question appears when there is nothing to move.
    if (tool == ToolTypeMove && !ConfirmMovingWithUnreachableLayouts(host_)) return;
    // Counted here because the list is moved into the job below.
    const auto total = static_cast<qint64>(rows.size());
    LinkBatchOptions options = LinkBatchOptionsFrom(LumoraGlobals::preferencesSnapshot());
    options.toolsType = tool;
    const QString project = inventory_.docStatus.projectPath;
    // Without a project path the batch runs with no journal, as the journal's own path is derived
    // from it. Swap records an empty destination, even if the settings hold a folder for the other
    // tools.
    if (!project.isEmpty())
        options.journal = std::make_shared<BatchJournal>(
            BatchJournal::pathForProject(project), project, JournalToolName(tool),
            tool == ToolTypeSwap ? QString() : options.destinationFolder, inventory_.docStatus.layoutName);
    tab_.batchControl().adopt(CreateLinkBatchJob(std::move(rows), std::move(options), relinker_, *this), total);
}

// Collects the path of each picture in the full list, so that the recovery can ask whether a file
// is still linked. The lookup compares exact strings: a path spelled differently counts as not
// linked.
void LinkToolsWiring::tidyDestination() {
    const QString folder = LumoraGlobals::preferencesSnapshot().stringValue(SettingsKey::linkDestFolderPath);
    if (folder.isEmpty()) return;
    QSet<QString> linked;
    for (const PicInfo& picture : inventory_.fullPicList) linked.insert(picture.filePathString);
    const QStringList lines = RecoverTransferLeftovers(
        folder, kAbandonedPartAge, [&linked](const QString& path) { return linked.contains(path); });
    if (!lines.isEmpty()) tab_.reportLeftovers(lines);
}

// After a relink the row is refreshed from the full list's record, converted to a tools row. If
// the box was not relinked, or the record is not found, null is passed and the outcome alone
// decides.
void LinkToolsWiring::applyLinkRowOutcome(const LinkRowOutcome& outcome) {
    const PicInfo* reread = outcome.boxRelinked ? FullListRecordOf(inventory_, outcome.pictureID) : nullptr;
    const std::optional<PicInfo> rereadCopy =
        reread ? std::optional(AsToolsRow(*reread, inventory_.fullPicList, inventory_.fullPicCount)) : std::nullopt;
    tab_.model().changeRecord(outcome.pictureID, [&](PicInfo& row) {
        // ApplyLinkRowOutcome works on a vector and a count, so the row is wrapped in a vector of
        // one and moved back.
        std::vector<PicInfo> one{row};
        ApplyLinkRowOutcome(one, 1, outcome, rereadCopy ? &*rereadCopy : nullptr);
        row = std::move(one.front());
    });
    // LinkRowStatusDone is the one status that counts as success; any other is reported as not
    // done, with its message.
    tab_.batchControl().reportRow({outcome.pictureID, outcome.status == LinkRowStatusDone, outcome.message, {}});
}

// The rows are published before the overlay check, so this also happens in a tab without a window.
void LinkToolsWiring::linkBatchEnded(const LinkBatchSummary& summary) {
    PublishToolsRows(tab_.model(), inventory_);
    if (!overlay_) return;
    if (summary.toolsType == ToolTypeCollect)
        overlay_->displayCollectedCount(summary.relinked, summary.failed, kSummarySeconds);
    else
        overlay_->displayRelinkedCount(summary.relinked, summary.failed, kSummarySeconds);
}

// Does nothing while a scan job exists, a batch runs or another tool is current. scan_ stays set
// until the job's finished signal, so a call made from swapScanFinished before that has no effect.
void LinkToolsWiring::startSwapScan() {
    if (scan_ || tab_.batchControl().isRunning() || tab_.controller().toolsType() != ToolTypeSwap) return;
    const PreferencesSnapshot preferences = LumoraGlobals::preferencesSnapshot();
    // Every row starts over: ready where a folder can be scanned.
    preScanSwapFolder();
    const ToolsListModel& model = tab_.model();
    // Built before the rows are marked as scanning, so the request is based on the statuses the
    // pre-scan has just set.
    SwapScanRequest request{SwapFolderFor(preferences, inventory_.docStatus.projectPath),
                            SwapNameRulesFrom(preferences),
                            SwapScanRowsFrom(model.rows(), static_cast<long>(model.rows().size()))};
    // Read now, because the request is moved into the job on the next line.
    const bool folderToScan = !request.place.folder.isEmpty();
    scan_ = CreateSwapScanJob(std::move(request), *this);
    connect(scan_.get(), &Job::finished, this, [this] {
        // This runs inside the job's own signal, so the deletion waits for the event loop.
        // Releasing scan_ at once lets the next scan start.
        scan_.release()->deleteLater();
        setSwapScanning(false);
        tab_.updateReadyToRelinkControls();
    });
    setSwapScanning(true);
    // With no folder the job still starts, but no row is marked as scanning and the panel's text
    // is left alone.
    if (folderToScan) {
        RewriteToolsRows(tab_.model(), inventory_, [](std::vector<PicInfo>& rows, long count) {
            for (long i = 0; i < count && i < static_cast<long>(rows.size()); ++i) {
                PicInfo& row = rows[static_cast<size_t>(i)];
                if (!IsLeftAloneLinkStatus(row.link_relinkStatus)) row.link_relinkStatus = LinkRowStatusSwapScanning;
            }
        });
        if (swapPanel_) swapPanel_->setScanStatusText(QStringLiteral("Scanning\u2026"));
    }
    scan_->start();
}

// Asks the job to stop and returns; scan_ and the flag are reset by the handlers of the job's end.
void LinkToolsWiring::cancelSwapScan() {
    if (scan_) scan_->cancel();
}

// exchange gives back the old value, which tells a change from a repeat. A scan's end can come
// here twice, from swapScanEnded and from the finished handler; the second call finds false and
// does not tell the tab again.
void LinkToolsWiring::setSwapScanning(bool scanning) {
    const bool wasScanning = inventory_.swapScanInProgress.exchange(scanning);
    if (swapPanel_) swapPanel_->setScanning(scanning);
    // The tab shuts its controls once per scan; the panel keeps its Cancel button.
    if (wasScanning != scanning) tab_.setBackgroundOperationRunning(scanning);
}

// Finds the row by pictureID and wraps it in a vector of one, as applyLinkRowOutcome does.
void LinkToolsWiring::applySwapRowResult(const SwapRowResult& result) {
    tab_.model().changeRecord(result.pictureID, [&result](PicInfo& row) {
        std::vector<PicInfo> one{row};
        ApplySwapRowResult(one, 1, result);
        row = std::move(one.front());
    });
}

// The signal goes out last, after the rows are published and the controls updated, so a listener
// finds the table settled.
void LinkToolsWiring::swapScanEnded(const SwapScanEnd& end) {
    PublishToolsRows(tab_.model(), inventory_);
    const QString text = SwapScanStatusText(end);
    if (swapPanel_) swapPanel_->setScanStatusText(text);
    // The scan's last word: whoever hears it may start a batch at once, before
    // the job's own end reaches the main thread.
    setSwapScanning(false);
    tab_.updateReadyToRelinkControls();
    emit swapScanFinished(text);
}
