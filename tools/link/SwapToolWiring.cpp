/*
 * Joins the swap panel, the tab's dispatcher and the scan job. A start runs the pre-scan again,
 * copies rows and settings into a request and hands it to a job with this object as its sink.
 * Results change single rows in the model; the end publishes the rows, opens the controls again
 * and emits the finished signal. Two things track a running scan: scan_, held until the job has
 * finished, and the inventory's flag, which is cleared as soon as the end arrives.
 */
#include "tools/link/SwapToolWiring.h"

#include "core/PictureInventory.h"
#include "core/settings/LumoraGlobals.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/link/LinkRowStatus.h"
#include "tools/link/LinkRowUpdates.h"
#include "tools/link/LinkTools.h"
#include "tools/link/SwapPanel.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsRowsRewrite.h"
#include "tools/tool/ToolDispatcher.h"
#include "tools/tool/ToolsTabAccess.h"

SwapToolWiring::SwapToolWiring(ToolsTabAccess& tab, SwapPanel* panel, PictureRelinker* relinker)
    : LinkToolWiring(tab, relinker), panel_(panel) {
    tab.dispatcher().setPreScan(ToolTypeSwap, [this] { preScanSwapFolder(); });
    tab.dispatcher().setBatch(ToolTypeSwap, [this](bool selectedOnly) { runLinkBatch(ToolTypeSwap, selectedOnly); });
    if (panel_) {
        connect(panel_, &SwapPanel::rerunRequested, this, [this](PanelRerun rerun) {
            // True only if the change needs the swap pre-scan and the swap tool is the one
            // showing.
            rerunPreScanOf(rerun == PanelRerun::SwapPreScan &&
                           tab_.controller().toolsType() == toolsTypeValue(ToolTypeSwap));
        });
        connect(panel_, &SwapPanel::scanRequested, this, &SwapToolWiring::startSwapScan);
        connect(panel_, &SwapPanel::cancelRequested, this, &SwapToolWiring::cancelSwapScan);
        connect(panel_, &SwapPanel::revealRequested, this, &LinkToolWiring::reveal);
    }
}

void SwapToolWiring::attach(QWidget*) {
    // A rebuild under a running scan would leave its results on rows that
    // are gone; the scan ends first.
    connect(&tab_.controller(), &ToolsListController::toolSwitched, this, [this] {
        cancelSwapScan();
        loadPanel();
    });
}

SwapToolWiring::~SwapToolWiring() {
    if (!scan_) return;
    scan_->cancel();
    // Clears the flag directly and not through setSwapScanning, which would also call into the
    // panel and the tab during teardown.
    inventory_.swapScanInProgress = false;
}

QWidget* SwapToolWiring::panel() const {
    return panel_;
}

QList<QWidget*> SwapToolWiring::groupBoxes() const {
    return panel_ ? QList<QWidget*>{panel_->groupBox()} : QList<QWidget*>();
}

void SwapToolWiring::loadPanel() {
    if (panel_) panel_->loadControls(inventory_.docStatus.projectPath);
}

void SwapToolWiring::preScanSwapFolder() {
    const SwapFolder place = SwapFolderFor(tab_.panelSettings().snapshot(), inventory_.docStatus.projectPath);
    const bool usable = !place.folder.isEmpty();
    RewriteToolsRows(tab_.model(), inventory_,
                     [usable](std::vector<PicInfo>& rows, long count) { PreScanSwapRows(rows, count, usable); });
    tab_.updateReadyToRelinkControls();
}

void SwapToolWiring::startSwapScan() {
    // A start is ignored while a job object exists, while a batch runs or when another tool is
    // showing.
    if (scan_ || tab_.batchControl().isRunning() || tab_.controller().toolsType() != toolsTypeValue(ToolTypeSwap))
        return;
    const PreferencesSnapshot preferences = tab_.panelSettings().snapshot();
    // Every row starts over: ready where a folder can be scanned.
    preScanSwapFolder();
    const ToolsListModel& model = tab_.model();
    // Built after the pre-scan, since the row filter reads the states it just set. Folder and name
    // rules come from one snapshot.
    SwapScanRequest request{SwapFolderFor(preferences, inventory_.docStatus.projectPath),
                            SwapNameRulesFrom(preferences),
                            SwapScanRowsFrom(model.rows(), static_cast<long>(model.rows().size()))};
    // Read now, because the request is moved into the job on the next line.
    const bool folderToScan = !request.place.folder.isEmpty();
    scan_ = CreateSwapScanJob(std::move(request), *this);
    connect(scan_.get(), &Job::finished, this, [this] {
        // The job is the sender of this signal, so it must not be destroyed inside the call;
        // release() gives it up and deleteLater() frees it from the event loop.
        scan_.release()->deleteLater();
        setSwapScanning(false);
        tab_.updateReadyToRelinkControls();
    });
    setSwapScanning(true);
    // Without a folder the rows keep the state from the pre-scan, but the job still runs so that
    // the end is reported the usual way. The scanning marks are set before start(), so they cannot
    // overwrite a result.
    if (folderToScan) {
        RewriteToolsRows(tab_.model(), inventory_, [](std::vector<PicInfo>& rows, long count) {
            for (long i = 0; i < count && i < static_cast<long>(rows.size()); ++i) {
                PicInfo& row = rows[static_cast<size_t>(i)];
                if (!IsLeftAloneLinkStatus(row.link_relinkStatus)) row.link_relinkStatus = LinkRowStatusSwapScanning;
            }
        });
        if (panel_) panel_->setScanStatusText(QStringLiteral("Scanning\u2026"));
    }
    scan_->start();
}

// Only asks the job to stop; scan_ stays set until the job's finished signal.
void SwapToolWiring::cancelSwapScan() {
    if (scan_) scan_->cancel();
}

void SwapToolWiring::setSwapScanning(bool scanning) {
    // exchange returns the old value. Both swapScanEnded and the finished handler pass false: the
    // first sees true and tells the tab, the second sees false and does not.
    const bool wasScanning = inventory_.swapScanInProgress.exchange(scanning);
    if (panel_) panel_->setScanning(scanning);
    // The tab shuts its controls once per scan; the panel keeps its Cancel button.
    if (wasScanning != scanning) tab_.setBackgroundOperationRunning(scanning);
}

void SwapToolWiring::applySwapRowResult(const SwapRowResult& result) {
    tab_.model().changeRecord(result.pictureID, [&result](PicInfo& row) {
        // The shared function works on a vector of rows, so the record goes in as a list of one
        // and is moved back.
        std::vector<PicInfo> one{row};
        ApplySwapRowResult(one, 1, result);
        row = std::move(one.front());
    });
}

void SwapToolWiring::swapScanEnded(const SwapScanEnd& end) {
    // Results changed only the model so far; publishing comes before the signal so that listeners
    // find the rows up to date.
    PublishToolsRows(tab_.model(), inventory_);
    const QString text = SwapScanStatusText(end);
    if (panel_) panel_->setScanStatusText(text);
    // The scan's last word: whoever hears it may start a batch at once, before
    // the job's own end reaches the main thread.
    setSwapScanning(false);
    tab_.updateReadyToRelinkControls();
    emit swapScanFinished(text);
}
