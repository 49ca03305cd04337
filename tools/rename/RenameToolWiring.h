#pragma once

// Puts the rename tool into the tools tab: the plan as the tool's pre-scan,
// Rename All / Rename Selected through the tab's dispatcher (only with the
// user's consent to saving), each row's result applied by pictureID, and the
// batch's counts and the document save's outcome shown in the window. One
// per tools tab, owned by it. Main thread only.

#include "tools/batch/HostDocumentSaver.h"
#include "tools/rename/RenameBatch.h"
#include "tools/tool/ToolWiring.h"

#include <QPointer>

#include <memory>

class MessageOverlayView;
class PictureInventory;
class RenameConsentBox;
class RenamePanel;
class ToolsTabAccess;

class RenameToolWiring : public ToolWiring {
    Q_OBJECT
public:
    // `panel` may be null (no controls). `saver` null: the host's save.
    // `relinker` null: the tab's.
    RenameToolWiring(ToolsTabAccess& tab, RenamePanel* panel, std::shared_ptr<DocumentSaver> saver = nullptr,
                     PictureRelinker* relinker = nullptr);

    QWidget* panel() const override;
    // The consent box, and renaming a row's file in place from the table.
    void attach(QWidget* page) override;
    // The consent box, under the panels.
    QWidget* footer() const override;
    void loadPanel() override;
    // The example names the layout open now, not the one of the panel's
    // making; the consent box shows for the rename tool only.
    void toolsModeEntered() override;
    void controlsLoaded(long toolsType) override { showConsentForTool(toolsType); }

    DocumentSaver& saver() { return *saver_; }
    PictureRelinker& relinker() { return relinker_; }
    MessageOverlayView* overlay() const { return overlay_; }
    // The consent box shows for the rename tool only.
    void showConsentForTool(long toolsType);
    // The window's text for a failed save, or empty.
    const QString& lastSaveFailure() const { return lastSaveFailure_; }

    // One row's result, to its row by pictureID; a batch's row also counts
    // in the batch.
    void applyRowResult(const RenameRowResult& result, bool batchRow = true);
    // A save failed: said in the window.
    void reportSave(const Result<void>& save);

private:
    bool rowMayBeRenamedInPlace(int row) const;
    void buildPlan();
    void renameLinks(bool selectedOnly);

    ToolsTabAccess& tab_;
    PictureInventory& inventory_;
    const HostGroups& host_;
    PictureRelinker& relinker_;
    QPointer<RenamePanel> panel_;
    QPointer<RenameConsentBox> consent_;
    MessageOverlayView* overlay_ = nullptr;
    std::shared_ptr<DocumentSaver> saver_;
    QString lastSaveFailure_;
};
