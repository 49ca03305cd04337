#pragma once

// Puts the move, copy and collect tools into a tools tab: registers their
// pre-scan and batch with the tab's dispatcher, tidies what an interrupted
// transfer left in the destination before a batch, and reruns the pre-scan
// when the panel changes. One per tools tab, owned by it. Main thread only.

#include "tools/link/LinkToolWiring.h"

#include <QPointer>

class MoveCopyCollectPanel;

class MoveCopyCollectWiring : public LinkToolWiring {
    Q_OBJECT
public:
    // `panel` may be null (a tab without its controls); `relinker` null: the tab's.
    MoveCopyCollectWiring(ToolsTabAccess& tab, MoveCopyCollectPanel* panel, PictureRelinker* relinker = nullptr);

    QWidget* panel() const override;
    // A tool switch shows the panel again.
    void attach(QWidget* page) override;
    // The panel shows the stored settings (tools mode entered, preset applied).
    void loadPanel() override;

private:
    void scanForLinkOperation();
    void manageLinks(ToolType tool, bool selectedOnly);
    // Puts back or removes what an interrupted transfer left in the
    // destination folder, and tells the user.
    void tidyDestination();

    QPointer<MoveCopyCollectPanel> panel_;
};
