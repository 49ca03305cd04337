/*
 * Connects a tools tab to the link batch and brings the results back into the tab. A run gathers
 * the ready rows, lets a move be called off, and hands the job to the batch control with this
 * object as its sink. Each outcome then comes back to be written into its row and reported to the
 * batch control. The end of the batch publishes the rows to the inventory and shows the counts.
 */
#include "tools/link/LinkToolWiring.h"

#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/settings/LumoraGlobals.h"
#include "platform/RevealInFileManager.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/link/LinkRowStatus.h"
#include "tools/link/LinkRowUpdates.h"
#include "tools/link/LinkTools.h"
#include "tools/relink/OtherLayoutLinks.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsPictureList.h"
#include "tools/table/ToolsRowsRewrite.h"
#include "tools/tool/ToolsTabAccess.h"
#include "ui/MessageOverlay.h"

#include <QTableView>

namespace {

constexpr double kSummarySeconds = 5;

// The tool's word in the batch's journal.
QString JournalToolName(ToolType tool) {
    // A tool other than the three tested here is written as a move.
    if (tool == ToolTypeSwap) return QStringLiteral("swap");
    if (tool == ToolTypeCopy) return QStringLiteral("copy");
    if (tool == ToolTypeCollect) return QStringLiteral("collect");
    return QStringLiteral("move");
}

}  // namespace

// The tab and the relinker are kept by reference and must outlive this object. Without a window
// `overlay_` stays null and the batch ends without a summary bubble.
LinkToolWiring::LinkToolWiring(ToolsTabAccess& tab, PictureRelinker* relinker)
    : ToolWiring(tab),
      tab_(tab),
      inventory_(tab.inventory()),
      host_(tab.host()),
      relinker_(relinker ? *relinker : tab.relinker()) {
    if (QWidget* window = tab.window()) overlay_ = MessageOverlayView::Install(window);
}

void LinkToolWiring::reveal(const QString& folder) {
    (void)platform::revealInFileManager({folder});
}

void LinkToolWiring::rerunPreScanOf(bool concernsShownTool) {
    if (!concernsShownTool) return;
    // The controller holds the tool now chosen, the model the one its rows were built for; when
    // they differ, a new scan alone would not be enough.
    const long tool = tab_.controller().toolsType();
    // A mode button stores another tool: its rows show that tool's area.
    if (tab_.model().toolsType() != tool) {
        tab_.controller().forceNewToolsTable();
    } else {
        // The scan must come first, because the controls count the states it writes.
        tab_.dispatcher().doApplicableToolsPreScans(tool);
        tab_.updateReadyToRelinkControls();
    }
}

void LinkToolWiring::runLinkBatch(ToolType tool, bool selectedOnly) {
    // The scan's state, not its job: the job object lingers until its end
    // reaches the main thread, after the scan has handed over its rows.
    if (inventory_.swapScanInProgress.load()) return;
    const ToolsListModel& model = tab_.model();
    // The selection is a set of row indexes, so it is valid only for the same unchanged rows that
    // LinkBatchRowsFrom gets next.
    const auto selected =
        SelectedRowIndexes(model, tab_.table() ? tab_.table()->selectionModel() : nullptr, selectedOnly);
    QList<LinkBatchRow> rows = LinkBatchRowsFrom(model.rows(), static_cast<long>(model.rows().size()), tool, selected);
    if (rows.isEmpty()) return;
    // Asked only once there are rows to move, so an empty run raises no question. Copy, collect
    // and swap skip it.
    if (tool == ToolTypeMove && !ConfirmMovingWithUnreachableLayouts(host_, tab_.services())) return;
    // Counted now because the list is moved into the job below.
    const auto total = static_cast<qint64>(rows.size());
    LinkBatchOptions options = LinkBatchOptionsFrom(tab_.panelSettings().snapshot());
    // The tool asked for overrides the one in the preferences snapshot.
    options.toolsType = tool;
    // Without a project path there is no place for a journal, and the batch runs with a null one.
    // A swap has no destination, so its journal gets an empty folder.
    const QString project = inventory_.docStatus.projectPath;
    if (!project.isEmpty())
        options.journal = std::make_shared<BatchJournal>(
            BatchJournal::pathForProject(project), project, JournalToolName(tool),
            tool == ToolTypeSwap ? QString() : options.destinationFolder, inventory_.docStatus.layoutName);
    tab_.batchControl().adopt(CreateLinkBatchJob(std::move(rows), std::move(options), relinker_, *this), total);
}

void LinkToolWiring::applyLinkRowOutcome(const LinkRowOutcome& outcome) {
    // Only a relinked row has changed in the inventory; for a collected or failed one the pointer
    // stays null and the row keeps its data.
    const PicInfo* reread = outcome.boxRelinked() ? FullListRecordOf(inventory_, outcome.pictureID) : nullptr;
    const std::optional<PicInfo> rereadCopy =
        reread ? std::optional(AsToolsRow(*reread, inventory_.fullPicList, inventory_.fullPicCount)) : std::nullopt;
    tab_.model().changeRecord(outcome.pictureID, [&](PicInfo& row) {
        // ApplyLinkRowOutcome works on a list, so the row goes through a list of one and is copied
        // back whether or not it changed.
        std::vector<PicInfo> one{row};
        ApplyLinkRowOutcome(one, 1, outcome, rereadCopy ? &*rereadCopy : nullptr);
        row = std::move(one.front());
    });
    // A success carries the row's message, a failure its own reason.
    tab_.batchControl().reportRow(
        {outcome.pictureID, outcome.step.ok() ? Result<QString>(outcome.rowMessage()) : outcome.step.failure(), {}});
}

void LinkToolWiring::linkBatchEnded(const LinkBatchSummary& summary) {
    // Done before the overlay test, so the rows are published even in a tab without a window.
    PublishToolsRows(tab_.model(), inventory_);
    if (!overlay_) return;
    if (summary.toolsType == ToolTypeCollect)
        overlay_->displayCollectedCount(summary.relinked, summary.failed, kSummarySeconds);
    else
        overlay_->displayRelinkedCount(summary.relinked, summary.failed, kSummarySeconds);
}
