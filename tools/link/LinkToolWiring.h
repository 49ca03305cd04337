#pragma once

// What the swap and the move/copy/collect tools share in a tools tab: the
// link batch over the tab's ready rows, each row's outcome applied to its
// row by pictureID and the summary bubble, the pre-scan run again after a
// change in the tool's panel, and revealing a panel's folder. Main thread
// only.

#include "tools/link/LinkBatch.h"
#include "tools/tool/ToolWiring.h"

class MessageOverlayView;
class PictureInventory;
struct HostGroups;

class LinkToolWiring : public ToolWiring, private LinkBatchSink {
    Q_OBJECT
protected:
    // `relinker` null: the tab's.
    LinkToolWiring(ToolsTabAccess& tab, PictureRelinker* relinker);

    // Starts the link batch of `tool` on its ready rows (the selected ones
    // when `selectedOnly`); nothing while a swap scan runs.
    void runLinkBatch(ToolType tool, bool selectedOnly);
    // After a panel change that concerns `tool`: its pre-scan again and the
    // buttons recounted, or a rebuild when a mode button stored another tool.
    void rerunPreScanOf(bool concernsShownTool);
    // Shows a panel's folder in the file manager.
    static void reveal(const QString& folder);

    ToolsTabAccess& tab_;
    PictureInventory& inventory_;
    const HostGroups& host_;
    PictureRelinker& relinker_;
    MessageOverlayView* overlay_ = nullptr;

private:
    void applyLinkRowOutcome(const LinkRowOutcome& outcome) override;
    void linkBatchEnded(const LinkBatchSummary& summary) override;
};
