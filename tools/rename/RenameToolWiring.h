#pragma once

// Puts the rename tool into the tools tab: the plan as the tool's pre-scan,
// Rename All / Rename Selected through the tab's dispatcher (only with the
// user's consent to saving), each row's result applied by pictureID, and the
// batch's counts and the document save's outcome shown in the window. One per tools tab, owned by
// it. Main thread only.

#include "tools/batch/HostDocumentSaver.h"
#include "tools/rename/RenameBatch.h"

#include <QObject>

#include <memory>

class MessageOverlayView;
class PictureInventory;
class RenameConsentBox;
class ToolsTab;

class RenameToolWiring : public QObject {
    Q_OBJECT
public:
    // `saver` null: the host's save. `consent` may be null (no controls).
    // `relinker` null: the tab's.
    RenameToolWiring(ToolsTab& tab, PictureInventory& inventory, const HostGroups& host, RenameConsentBox* consent,
                     QWidget* window, std::shared_ptr<DocumentSaver> saver = nullptr,
                     PictureRelinker* relinker = nullptr);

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
    void buildPlan();
    void renameLinks(bool selectedOnly);

    ToolsTab& tab_;
    PictureInventory& inventory_;
    const HostGroups& host_;
    PictureRelinker& relinker_;
    RenameConsentBox* consent_;
    MessageOverlayView* overlay_ = nullptr;
    std::shared_ptr<DocumentSaver> saver_;
    QString lastSaveFailure_;
};
