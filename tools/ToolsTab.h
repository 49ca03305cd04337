#pragma once
// The tools tab's controller: owns the tools list, its batch control, the
// list controller and the dispatcher the engines register with, and puts
// the tab's controls into the window's tools page: the category control
// over the tool panels, the status filter, the tools table and the batch
// strip. One per loaded window, owned by it.
#include "core/settings/PreferenceAccess.h"
#include "tools/ToolType.h"
#include "tools/batch/ToolsBatchState.h"
#include "tools/presets/CustomPreset.h"
#include "tools/relink/HostPictureRelinker.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class JournalSurveyJob;
class LeftoverSweep;
class LumoraWindow;
class PictureInventory;
class TableController;
struct HostGroups;
class LumoraCustomPresets;
class QDialog;
class QLabel;
class QTableView;
class RelinkAndUpdate;
class SearchTools;
class StatePreservingBox;
class QToolButton;
class ToolsBatchControl;
class ToolsBatchStrip;
class ToolsCategoryControl;
class ToolsFilterButtons;
class ToolsListController;
class ToolsListModel;
class ToolsRowActions;
class ToolsSelectionModel;
class LinkToolsWiring;
class RenameToolWiring;
class InPlaceRenameEditing;
class ToolsPagesPopover;
class ToolsPresetBar;
class ToolsPresetsPopover;
class ToolsRenamePencil;
class ToolsRowImages;
class ToolsSortingBox;

class ToolsTab : public QObject {
    Q_OBJECT
public:
    // `windowController` is the controller of `window`; `tables` gives the
    // rebuild that re-reads a relinked picture.
    ToolsTab(QDialog* window, PictureInventory& inventory, const HostGroups& host, SettingsStore& settings,
             LumoraWindow& windowController, std::function<TableController&()> tables);
    ~ToolsTab() override;

    ToolDispatcher& dispatcher() { return dispatcher_; }
    ToolsListController& controller() { return *controller_; }
    ToolsListModel& model() { return *model_; }
    QTableView* table() const { return table_; }
    // The relink operation every tool and row action goes through.
    PictureRelinker& relinker() { return relinker_; }
    // A batch journal of links the saved layout lacks (a batch killed, or
    // its project closed without saving): every layout's boxes go to their
    // own files and the user is told (when the window opens).
    void restoreInterruptedBatch();
    // What the sweep of the pictures' folders tidied, told once.
    void reportLeftovers(const QStringList& lines);
    // The row actions' relink work (update, replace, update all modified).
    // The rows' action controls; null until the tools page is built.
    ToolsBatchControl& batchControl() { return *batch_; }
    ToolsCategoryControl* categoryControl() const { return category_; }
    // The tools' wiring; null in a tab without its controls.
    InPlaceRenameEditing* inPlaceRename() const { return inPlaceRename_; }
    // The search tools: the file search engine and its panel.
    SearchTools& search() { return *search_; }
    // The table's selected pictures, and whether a find-one result is chosen.
    ToolsSelection currentSelection() const;
    // The tool panels' presets, this window's own.
    LumoraCustomPresets& presets() { return *presets_; }
    // The rows' rename pencil; its clicks start in-place renaming.
    ToolsRenamePencil* renamePencil() const { return pencil_; }
    // The live settings the tools' panels share.
    PreferenceAccess& settings() { return settings_; }

    // Entering tools mode: a fresh list, the batch buttons recounted.
    void enterToolsMode();
    // The batch buttons for the rows and selection shown now; held off
    // while a search or a swap scan runs.
    void updateReadyToRelinkControls();
    // A search or a swap scan starts (true) or ends: while one runs, the
    // batch buttons (their counts emptied), the tool segments, the presets,
    // the mode buttons and the group boxes are shut; its end gives each
    // control back the state it had and recounts the buttons.
    void setBackgroundOperationRunning(bool running);
    // Both batch buttons off with their counts emptied, until the next
    // recount (an in-place rename holds them so).
    void disableBatchButtons();

private:
    void buildControls(QWidget* page);
    // After every batch: the list sorted again with its selection, the first
    // row with a result scrolled into view.
    void cleanUpAfterBatch();
    void showTotals();
    void showSegmentOfTool();
    void buildListControls(QWidget* page);
    void buildPresets(QWidget* page, QDialog* window);
    // The groups a batch, a search or a swap scan shuts.
    void buildGroupBoxes();
    // After a preset's settings are written: the tool, its rows and the
    // batch buttons as the panel's own controls would leave them.
    void followAppliedPreset(PresetType type);
    // The control load of every rebuild: the stored tool's segment and
    // panel, both filters back to all, page pop-ups from the layout shown
    // now, the master-page choice and the sort from the settings, the batch
    // buttons recounted.
    void loadToolsTableControls();
    // Shuts the filter, sort and option groups, giving back each control's
    // own state at the end; nested shuts count.
    void setGroupBoxesEnabled(bool enabled);
    void loadPagePopUps();
    void showPageRange();
    void togglePagesPopover();

    PictureInventory& inventory_;
    const HostGroups& host_;
    // The panels share it: their changes must mark a preset as changed.
    PreferenceAccess settings_;
    LumoraWindow& window_;
    ToolDispatcher dispatcher_;
    HostPictureRelinker relinker_;
    ToolsListModel* model_ = nullptr;
    ToolsBatchControl* batch_ = nullptr;
    ToolsListController* controller_ = nullptr;
    ToolsSelectionModel* selection_ = nullptr;
    ToolsCategoryControl* category_ = nullptr;
    ToolsFilterButtons* showWhat_ = nullptr;
    ToolsFilterButtons* showPages_ = nullptr;
    QWidget* pageFilter_ = nullptr;  // showPages_ and pagesButton_
    QTableView* table_ = nullptr;
    QLabel* totals_ = nullptr;
    ToolsBatchStrip* strip_ = nullptr;
    RelinkAndUpdate* relinkAndUpdate_ = nullptr;
    ToolsRowActions* rowActions_ = nullptr;
    LinkToolsWiring* linkTools_ = nullptr;
    LeftoverSweep* sweep_ = nullptr;
    JournalSurveyJob* journalSurvey_ = nullptr;
    RenameToolWiring* renameTool_ = nullptr;
    InPlaceRenameEditing* inPlaceRename_ = nullptr;
    SearchTools* search_ = nullptr;
    ToolsSortingBox* sorting_ = nullptr;
    QToolButton* pagesButton_ = nullptr;
    ToolsPagesPopover* pagesPopover_ = nullptr;
    LumoraCustomPresets* presets_ = nullptr;
    ToolsPresetBar* presetBar_ = nullptr;
    ToolsPresetsPopover* presetsPopover_ = nullptr;
    ToolsRowImages* images_ = nullptr;
    ToolsRenamePencil* pencil_ = nullptr;
    std::vector<std::unique_ptr<StatePreservingBox>> groupBoxes_;
    int groupBoxLocks_ = 0;
    int backgroundRuns_ = 0;
};
