/*
 * Registers the move, copy and collect tools with the tab's dispatcher and links their common
 * panel to the tools table. One pre-scan serves all three tools, while each batch callback carries
 * its own tool. A batch first tidies the destination folder, then repeats the pre-scan, then calls
 * runLinkBatch, so that it starts from rows that match the disk.
 */
#include "tools/link/MoveCopyCollectWiring.h"

#include "core/PictureInventory.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "tools/batch/TransferLeftovers.h"
#include "tools/link/LinkPreScan.h"
#include "tools/link/LinkTools.h"
#include "tools/link/MoveCopyCollectPanel.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsRowsRewrite.h"
#include "tools/tool/ToolDispatcher.h"
#include "tools/tool/ToolsTabAccess.h"

MoveCopyCollectWiring::MoveCopyCollectWiring(ToolsTabAccess& tab, MoveCopyCollectPanel* panel,
                                             PictureRelinker* relinker)
    : LinkToolWiring(tab, relinker), panel_(panel) {
    for (const ToolType tool : {ToolTypeMove, ToolTypeCopy, ToolTypeCollect}) {
        tab.dispatcher().setPreScan(tool, [this] { scanForLinkOperation(); });
        // The tool is captured by value, so each callback keeps its own after the loop has moved
        // on.
        tab.dispatcher().setBatch(tool, [this, tool](bool selectedOnly) { manageLinks(tool, selectedOnly); });
    }
    if (panel_) {
        connect(panel_, &MoveCopyCollectPanel::rerunRequested, this, [this](PanelRerun rerun) {
            // Swap has no linkManagementType and yields -1, so a request that arrives while its
            // rows are shown passes false.
            rerunPreScanOf(rerun == PanelRerun::LinkPreScan &&
                           LinkManagementTypeForTool(tab_.controller().toolsType()) >= 0);
        });
        connect(panel_, &MoveCopyCollectPanel::revealRequested, this, &LinkToolWiring::reveal);
    }
}

// Call this once: a second call would connect again and load the panel twice for each tool switch.
// The widget argument is unused.
void MoveCopyCollectWiring::attach(QWidget*) {
    connect(&tab_.controller(), &ToolsListController::toolSwitched, this, &MoveCopyCollectWiring::loadPanel);
}

QWidget* MoveCopyCollectWiring::panel() const {
    return panel_;
}

void MoveCopyCollectWiring::loadPanel() {
    if (panel_) panel_->loadControls();
}

void MoveCopyCollectWiring::scanForLinkOperation() {
    const LinkPreScanSettings settings = LinkPreScanSettingsFrom(tab_.panelSettings().snapshot());
    RewriteToolsRows(tab_.model(), inventory_, [&settings](std::vector<PicInfo>& rows, long count) {
        ScanForLinkOperation(rows, count, settings);
    });
    tab_.updateReadyToRelinkControls();
}

void MoveCopyCollectWiring::manageLinks(ToolType tool, bool selectedOnly) {
    // The request is dropped, not queued, so the user has to start the batch again after the scan.
    if (inventory_.swapScanInProgress.load()) return;
    // What an interrupted transfer left in the destination is put back
    // first and told, so the rows see the folder as it will be.
    tidyDestination();
    // The pre-scan runs again on what is on disk now, so nothing the
    // destination gained since can be replaced or duplicated.
    scanForLinkOperation();
    runLinkBatch(tool, selectedOnly);
}

void MoveCopyCollectWiring::tidyDestination() {
    const QString folder = tab_.panelSettings().snapshot().get(SettingsKey::linkDestFolderPath);
    if (folder.isEmpty()) return;
    // Holds the path of each picture in the full list, so the recovery can ask whether a file is
    // still linked. Paths must match exactly as strings.
    QSet<QString> linked;
    for (const PicInfo& picture : inventory_.fullPicList) linked.insert(picture.filePathString);
    const QStringList lines = RecoverTransferLeftovers(
        folder, kAbandonedPartAge, [&linked](const QString& path) { return linked.contains(path); });
    if (!lines.isEmpty()) tab_.reportLeftovers(lines);
}
