#pragma once

// The search tools of one tools tab: owns the file search engine and its
// panel, keeps the engine's copy of the tools rows and the tab's table in
// step (rows are matched by picture), registers the pre-scans and the relink
// of found files with the tab's dispatcher, and runs that relink as a batch
// of the tab's batch strip: one relink per main-thread step, 10 ms apart.
// Main thread only.

#include "core/settings/PreferenceAccess.h"
#include "tools/search/FileSearchEngine.h"
#include "tools/search/SearchPanel.h"
#include "tools/tool/ToolWiring.h"

#include <QPointer>

#include <memory>

class MessageOverlayView;
class PictureInventory;
class PictureRelinker;
class ToolsTabAccess;

class SearchTools : public ToolWiring {
    Q_OBJECT
public:
    // While a search runs the tab shuts its controls.
    explicit SearchTools(ToolsTabAccess& tab);
    ~SearchTools() override;

    FileSearchEngine& engine() { return *engine_; }
    // The panel for the category control's search segment (it takes it over).
    SearchPanel* panel() const override { return panel_; }
    // The find-one row follows the table's selection.
    void attach(QWidget* page) override;
    // The modes, the places and the options.
    QList<QWidget*> groupBoxes() const override;
    // Find-one mode: a result is selected in the panel's table.
    bool resultChosen() const override;
    // Every panel control from the settings again: at tools mode, and for
    // whoever applies a preset of the search panel (HandleSearchPanelLoadControl).
    void loadPanel() override;
    // Relinks the found files: the rows shown with a found file (or, for
    // find-one mode, the selected row with the selected result).
    void relinkMissingImagesWithFoundResults(bool selectedOnly);

    // Tests relink through a fake; null goes back to the tab's operation.
    void setRelinker(PictureRelinker* relinker) { relinkerOverride_ = relinker; }

    static constexpr int kStepDelayMs = 10;
    static constexpr double kSummarySeconds = 5;

signals:
    // A search started or ended: no tool switch under a running search.
    void searchingChanged(bool searching);

private:
    // A run started or ended: the tab shuts or gives back its controls, once each.
    void showSearching(bool searching);
    void pullRows();
    void pushRows();
    void showFindOneSelection();

    ToolsTabAccess& tab_;
    PictureInventory& inventory_;
    // The tab's: the panel's changes mark a preset as changed.
    PreferenceAccess settings_;
    std::unique_ptr<FileSearchEngine> engine_;
    // The category control owns the panel once placed; it may go first.
    QPointer<SearchPanel> panel_;
    MessageOverlayView* overlay_ = nullptr;
    bool relinking_ = false;
    bool searching_ = false;
    PictureRelinker* relinkerOverride_ = nullptr;  // the tab's batch running now is ours
};
