#pragma once

// Puts the swap tool into a tools tab: registers its pre-scan and batch with
// the tab's dispatcher, runs the swap scan from the swap panel, and applies
// what the scan and the batch report to the rows by pictureID. One per tools
// tab, owned by it. Main thread only.

#include "tools/link/LinkToolWiring.h"
#include "tools/link/SwapScan.h"

#include <QPointer>

#include <memory>

class SwapPanel;

class SwapToolWiring : public LinkToolWiring, private SwapScanSink {
    Q_OBJECT
public:
    // `panel` may be null (a tab without its controls); `relinker` null:
    // the tab's. While a swap scan runs the tab shuts its controls.
    SwapToolWiring(ToolsTabAccess& tab, SwapPanel* panel, PictureRelinker* relinker = nullptr);
    ~SwapToolWiring() override;

    QWidget* panel() const override;
    // A tool switch ends a running scan and shows the panel again.
    void attach(QWidget* page) override;
    // The swap folder and the name rules.
    QList<QWidget*> groupBoxes() const override;
    // The panel shows the stored settings (tools mode entered, preset applied).
    void loadPanel() override;
    void startSwapScan();
    void cancelSwapScan();

signals:
    // The swap scan ended; the status text is the panel's.
    void swapScanFinished(const QString& statusText);

private:
    void preScanSwapFolder();
    void setSwapScanning(bool scanning);

    void applySwapRowResult(const SwapRowResult& result) override;
    void swapScanEnded(const SwapScanEnd& end) override;

    QPointer<SwapPanel> panel_;
    std::unique_ptr<Job> scan_;
};
