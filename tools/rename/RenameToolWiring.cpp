/*
 * Connects the rename plan, the batch and in-place renaming to the tools tab. The constructor
 * registers plan and batch with the dispatcher; attach later adds the consent box and in-place
 * editing. A batch run checks consent, plans again, snapshots the rows, asks about unreachable
 * layouts and hands a job to the batch control. Results come back row by row through
 * applyRowResult, and the finished batch publishes the rows and reports the save. The callbacks
 * hold a bare `this`, so the wiring has to outlive the jobs and registrations that use it.
 */
#include "tools/rename/RenameToolWiring.h"

#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/relink/OtherLayoutLinks.h"
#include "tools/rename/InPlaceRename.h"
#include "tools/rename/InPlaceRenameEditing.h"
#include "tools/rename/RenameConsentBox.h"
#include "tools/rename/RenamePanel.h"
#include "tools/rename/RenamePlan.h"
#include "tools/rename/RenameTool.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsPictureList.h"
#include "tools/table/ToolsRowsRewrite.h"
#include "tools/tool/ToolDispatcher.h"
#include "tools/tool/ToolsTabAccess.h"
#include "ui/MessageOverlay.h"

#include <QApplication>
#include <QFileInfo>
#include <QTableView>

namespace {
constexpr double kRenameSummarySeconds = 5;
}  // namespace

RenameToolWiring::RenameToolWiring(ToolsTabAccess& tab, RenamePanel* panel, std::shared_ptr<DocumentSaver> saver,
                                   PictureRelinker* relinker)
    : ToolWiring(tab),
      tab_(tab),
      inventory_(tab.inventory()),
      host_(tab.host()),
      relinker_(relinker ? *relinker : tab.relinker()),
      panel_(panel),
      saver_(std::move(saver)) {
    if (!saver_) saver_ = std::make_shared<HostDocumentSaver>(host_);
    // Without a window `overlay_` stays null, so each use checks it first.
    if (QWidget* window = tab.window()) overlay_ = MessageOverlayView::Install(window);
    tab.dispatcher().setPreScan(ToolTypeRename, [this] { buildPlan(); });
    tab.dispatcher().setBatch(ToolTypeRename, [this](bool selectedOnly) { renameLinks(selectedOnly); });
}

void RenameToolWiring::attach(QWidget* page) {
    consent_ = new RenameConsentBox(tab_.panelSettings(), page);
    connect(&tab_.controller(), &ToolsListController::toolSwitched, this,
            [this](long toolsType) { showConsentForTool(toolsType); });
    // The signal reports later switches, so the box's state for the current tool is set once
    // directly.
    showConsentForTool(tab_.controller().toolsType());
    // Without a file name delegate there is nothing to edit in, and in-place renaming is not
    // offered.
    if (ToolsFileNameDelegate* delegate = tab_.fileNameDelegate()) {
        auto* editing = new InPlaceRenameEditing(tab_, *delegate, *this);
        tab_.offerRenameInPlace({[this](int row) { return rowMayBeRenamedInPlace(row); },
                                 [editing] { return editing->isEditing(); },
                                 [editing](int row) { editing->beginEditing(row); }});
    }
}

// The pencil and the row actions offer a row for renaming, selected or not.
bool RenameToolWiring::rowMayBeRenamedInPlace(int row) const {
    // Goes from the table row to its pictureID and from there to the record; a row whose ID has no
    // record cannot be renamed.
    const ToolsListModel& model = tab_.model();
    const PicInfo* record =
        model.recordForPictureID(model.index(row, 0).data(ToolsListModel::PictureIDRole).toLongLong());
    return record && CanRenamePictureInPlace(tab_.controller().toolsType(), row, model.rowCount(),
                                             record->pictureStatus, std::nullopt);
}

QWidget* RenameToolWiring::panel() const {
    return panel_;
}

// Null until attach has made the box.
QWidget* RenameToolWiring::footer() const {
    return consent_;
}

void RenameToolWiring::loadPanel() {
    if (panel_) panel_->loadControls();
}

void RenameToolWiring::toolsModeEntered() {
    if (panel_) panel_->showCompositionOfOpenLayout();
    showConsentForTool(tab_.controller().toolsType());
}

void RenameToolWiring::showConsentForTool(long toolsType) {
    if (!consent_) return;
    consent_->load();
    consent_->setVisible(toolsType == toolsTypeValue(ToolTypeRename));
}

void RenameToolWiring::buildPlan() {
    // Settings are read anew for each plan. The callback below refers to this local object, so it
    // has to run before RewriteToolsRows returns. The controls are refreshed last because the new
    // plan can change which rows are ready.
    const RenamePlan plan = RenamePlan::fromLiveSettings(tab_.panelSettings(), inventory_);
    RewriteToolsRows(tab_.model(), inventory_,
                     [&plan](std::vector<PicInfo>& rows, long count) { plan.buildRenamePictureList(rows, count); });
    tab_.updateReadyToRelinkControls();
}

void RenameToolWiring::renameLinks(bool selectedOnly) {
    const bool agreed = tab_.panelSettings().get(SettingsKey::renameConsentAgreed);
    if (!agreed) {
        QApplication::beep();
        if (overlay_) overlay_->displayCautionMessage(RenameBatchConsentCaution());
        return;
    }
    // The plan again, on the files as they are now.
    buildPlan();
    const ToolsListModel& model = tab_.model();
    RenameBatch batch;
    // Taken after the new plan, so the batch works from its verdicts and not from older ones.
    // Without a table a null selection model is passed.
    batch.rows = SnapshotRenameRows(
        model.rows(), static_cast<long>(model.rows().size()),
        SelectedRowIndexes(model, tab_.table() ? tab_.table()->selectionModel() : nullptr, selectedOnly));
    // With no rows to rename the run ends here, before the user is asked about unreachable
    // layouts.
    if (batch.rows.empty()) return;
    if (!ConfirmMovingWithUnreachableLayouts(host_, tab_.services())) return;
    // Counted now because `batch` is moved into the job below, after which its rows cannot be
    // relied on.
    const auto total = static_cast<qint64>(batch.rows.size());
    batch.relinker = &relinker_;
    batch.saver = saver_.get();
    // The journal's path is derived from the project's path, so a batch without a project path
    // runs without a journal.
    if (const QString project = inventory_.docStatus.projectPath; !project.isEmpty())
        batch.journal =
            std::make_shared<BatchJournal>(BatchJournal::pathForProject(project), project, QStringLiteral("rename"),
                                           QString(), inventory_.docStatus.layoutName);
    batch.rowFinished = [this](const RenameRowResult& result) { applyRowResult(result); };
    batch.batchFinished = [this](const RenameBatchSummary& summary) {
        // Publishes the rows once for the whole batch; applyRowResult leaves it out for batch
        // rows.
        PublishToolsRows(tab_.model(), inventory_);
        // The counts first; a failed save's caution comes after them.
        if (overlay_)
            overlay_->displayRelinkedCount(static_cast<long>(summary.renamed), static_cast<long>(summary.failed),
                                           kRenameSummarySeconds);
        reportSave(summary.save);
    };
    Result<std::unique_ptr<Job>> job = MakeRenameBatchJob(agreed, std::move(batch));
    if (job.ok()) tab_.batchControl().adopt(std::move(job.value()), total);
}

void RenameToolWiring::applyRowResult(const RenameRowResult& result, bool batchRow) {
    const bool renamed = result.step.ok();
    const QString rowMessage = result.rowMessage();
    // Only a renamed row is read again; a failed one keeps its record apart from status and
    // message. The copy below is made before changeRecord, so the callback works on a value of its
    // own.
    const PicInfo* reread = renamed ? FullListRecordOf(inventory_, result.pictureID) : nullptr;
    const std::optional<PicInfo> rereadCopy =
        reread ? std::optional(AsToolsRow(*reread, inventory_.fullPicList, inventory_.fullPicCount)) : std::nullopt;
    tab_.model().changeRecord(result.pictureID, [&](PicInfo& row) {
        // The relinked picture as the host shows it now.
        if (rereadCopy) row = *rereadCopy;
        // This and the status below must follow the copy, which replaces the whole record. The
        // step's new path wins over the reread one: /Pics/b.jpg gives the file name b.jpg.
        if (renamed && !result.step->newPath.isEmpty()) {
            row.filePathString = result.step->newPath;
            row.fileNameString = QFileInfo(result.step->newPath).fileName();
        }
        row.rename_relinkStatus = result.runStatus();
        row.rename_relinkErrorMessage = rowMessage;
    });
    // A batch row is counted by the batch control and published at the batch's end; a single
    // rename has no such end, so it publishes at once.
    if (batchRow)
        tab_.batchControl().reportRow(
            {result.pictureID, renamed ? Result<QString>(rowMessage) : Failure{result.step.code(), rowMessage}, {}});
    else
        PublishToolsRows(tab_.model(), inventory_);
}

void RenameToolWiring::reportSave(const Result<void>& save) {
    if (save.ok()) {
        // Clearing the text makes lastSaveFailure() speak of the latest reported save, not an
        // earlier one.
        lastSaveFailure_.clear();
        return;
    }
    lastSaveFailure_ = DocumentSaveFailureText(save.failure());
    QApplication::beep();
    if (overlay_) overlay_->displayCautionMessage(lastSaveFailure_);
}
