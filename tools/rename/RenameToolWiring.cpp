#include "tools/rename/RenameToolWiring.h"

#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "tools/ToolType.h"
#include "tools/ToolsTab.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/relink/OtherLayoutLinks.h"
#include "tools/rename/RenameConsentBox.h"
#include "tools/rename/RenamePlan.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsPictureList.h"
#include "tools/table/ToolsRowsRewrite.h"
#include "ui/MessageOverlay.h"

#include <QApplication>
#include <QFileInfo>
#include <QTableView>

namespace {
constexpr double kRenameSummarySeconds = 5;
}  // namespace

RenameToolWiring::RenameToolWiring(ToolsTab& tab, PictureInventory& inventory, const HostGroups& host,
                                   RenameConsentBox* consent, QWidget* window, std::shared_ptr<DocumentSaver> saver,
                                   PictureRelinker* relinker)
    : QObject(&tab),
      tab_(tab),
      inventory_(inventory),
      host_(host),
      relinker_(relinker ? *relinker : tab.relinker()),
      consent_(consent),
      saver_(std::move(saver)) {
    if (!saver_) saver_ = std::make_shared<HostDocumentSaver>(host_);
    if (window) overlay_ = MessageOverlayView::Install(window);
    tab.dispatcher().setPreScan(ToolOperation::BuildRenamePictureList, [this] { buildPlan(); });
    tab.dispatcher().setBatch(ToolOperation::RenameLinks, [this](bool selectedOnly) { renameLinks(selectedOnly); });
    connect(&tab.controller(), &ToolsListController::toolSwitched, this,
            [this](long toolsType) { showConsentForTool(toolsType); });
    showConsentForTool(tab.controller().toolsType());
}

void RenameToolWiring::showConsentForTool(long toolsType) {
    if (!consent_) return;
    consent_->load();
    consent_->setVisible(toolsType == ToolTypeRename);
}

void RenameToolWiring::buildPlan() {
    const RenamePlan plan = RenamePlan::fromLiveSettings(tab_.settings(), inventory_);
    RewriteToolsRows(tab_.model(), inventory_,
                     [&plan](std::vector<PicInfo>& rows, long count) { plan.buildRenamePictureList(rows, count); });
    tab_.updateReadyToRelinkControls();
}

void RenameToolWiring::renameLinks(bool selectedOnly) {
    const bool agreed = tab_.settings().get(SettingsKey::renameConsentAgreed);
    if (!agreed) {
        QApplication::beep();
        if (overlay_) overlay_->displayCautionMessage(RenameBatchConsentCaution());
        return;
    }
    // The plan again, on the files as they are now.
    buildPlan();
    const ToolsListModel& model = tab_.model();
    RenameBatch batch;
    batch.rows = SnapshotRenameRows(
        model.rows(), static_cast<long>(model.rows().size()),
        SelectedRowIndexes(model, tab_.table() ? tab_.table()->selectionModel() : nullptr, selectedOnly));
    if (batch.rows.empty()) return;
    if (!ConfirmMovingWithUnreachableLayouts(host_)) return;
    const auto total = static_cast<qint64>(batch.rows.size());
    batch.relinker = &relinker_;
    batch.saver = saver_.get();
    if (const QString project = inventory_.docStatus.projectPath; !project.isEmpty())
        batch.journal =
            std::make_shared<BatchJournal>(BatchJournal::pathForProject(project), project, QStringLiteral("rename"),
                                           QString(), inventory_.docStatus.layoutName);
    batch.rowFinished = [this](const RenameRowResult& result) { applyRowResult(result); };
    batch.batchFinished = [this](const RenameBatchSummary& summary) {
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
    const PicInfo* reread = renamed ? FullListRecordOf(inventory_, result.pictureID) : nullptr;
    const std::optional<PicInfo> rereadCopy =
        reread ? std::optional(AsToolsRow(*reread, inventory_.fullPicList, inventory_.fullPicCount)) : std::nullopt;
    tab_.model().changeRecord(result.pictureID, [&](PicInfo& row) {
        // The relinked picture as the host shows it now.
        if (rereadCopy) row = *rereadCopy;
        if (renamed && !result.step->newPath.isEmpty()) {
            row.filePathString = result.step->newPath;
            row.fileNameString = QFileInfo(result.step->newPath).fileName();
        }
        row.rename_relinkStatus = result.runStatus();
        row.rename_relinkErrorMessage = rowMessage;
    });
    if (batchRow)
        tab_.batchControl().reportRow({result.pictureID, renamed, rowMessage, {}});
    else
        PublishToolsRows(tab_.model(), inventory_);
}

void RenameToolWiring::reportSave(const Result<void>& save) {
    if (save.ok()) {
        lastSaveFailure_.clear();
        return;
    }
    lastSaveFailure_ = DocumentSaveFailureText(save.failure());
    QApplication::beep();
    if (overlay_) overlay_->displayCautionMessage(lastSaveFailure_);
}
