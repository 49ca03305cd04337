#pragma once

// Puts the swap, move, copy and collect tools into the tools tab: registers
// their pre-scans and batch with the tab's dispatcher, runs the swap scan
// from the swap panel, and applies what the scan and the batch report to the
// rows by pictureID. One per tools tab, owned by it. Main thread only.

#include "tools/link/LinkBatch.h"
#include "tools/link/RelinkPanelSettings.h"
#include "tools/link/SwapScan.h"

#include <QObject>

#include <memory>

class MessageOverlayView;
class MoveCopyCollectPanel;
class PictureInventory;
struct HostGroups;
class SwapPanel;
class ToolsTab;

class LinkToolsWiring : public QObject, private LinkBatchSink, private SwapScanSink {
    Q_OBJECT
public:
    // The panels may be null (a tab without its controls); `relinker` null:
    // the tab's. While a swap scan runs the tab shuts its controls.
    LinkToolsWiring(ToolsTab& tab, PictureInventory& inventory, const HostGroups& host, SwapPanel* swapPanel,
                    MoveCopyCollectPanel* linkPanel, QWidget* window, PictureRelinker* relinker = nullptr);
    ~LinkToolsWiring() override;

    // The panels show the stored settings (tools mode entered, preset applied).
    void loadPanels();
    void startSwapScan();
    void cancelSwapScan();

signals:
    // The swap scan ended; the status text is the panel's.
    void swapScanFinished(const QString& statusText);

private:
    void preScanSwapFolder();
    void scanForLinkOperation();
    void manageLinks(bool selectedOnly);
    // Puts back or removes what an interrupted transfer left in the
    // destination folder, and tells the user.
    void tidyDestination();
    void rerun(PanelRerun rerun);
    void setSwapScanning(bool scanning);

    void applyLinkRowOutcome(const LinkRowOutcome& outcome) override;
    void linkBatchEnded(const LinkBatchSummary& summary) override;
    void applySwapRowResult(const SwapRowResult& result) override;
    void swapScanEnded(const SwapScanEnd& end) override;

    ToolsTab& tab_;
    PictureInventory& inventory_;
    const HostGroups& host_;
    PictureRelinker& relinker_;
    SwapPanel* swapPanel_;
    MoveCopyCollectPanel* linkPanel_;
    MessageOverlayView* overlay_ = nullptr;
    std::unique_ptr<Job> scan_;
};
