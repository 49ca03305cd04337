#pragma once
// The tools tab's controller: owns the tools list, its batch control, the
// list controller and the dispatcher the engines register with, puts each
// registered tool into the tab (tools/RegisteredTools.cpp) and builds the
// window's tools page: the category control over the tool panels, the
// list's filters and table, the batch strip and the presets. The tools
// reach it through ToolsTabAccess. One per loaded window, owned by it.
#include "core/settings/PreferenceAccess.h"
#include "tools/relink/HostPictureRelinker.h"
#include "tools/tool/ToolCatalog.h"
#include "tools/tool/ToolDispatcher.h"
#include "tools/tool/ToolsTabAccess.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class JournalSurveyJob;
class LeftoverSweep;
class LumoraCustomPresets;
class LumoraWindow;
class PictureInventory;
class QDialog;
class QTableView;
class RelinkAndUpdate;
class StatePreservingBox;
class TableController;
class ToolWiring;
class ToolsBatchControl;
class ToolsBatchStrip;
class ToolsCategoryControl;
class ToolsListController;
class ToolsListModel;
class ToolsListPane;
class ToolsPresetBar;
class ToolsSelectionModel;
struct HostGroups;
struct PluginServices;
struct ToolsSelection;

class ToolsTab : public QObject, public ToolsTabAccess {
    Q_OBJECT
public:
    // `windowController` is the controller of `window`; `tables` gives the
    // rebuild that re-reads a relinked picture.
    ToolsTab(QDialog* window, PictureInventory& inventory, const HostGroups& host, SettingsStore& settings,
             PluginServices& services, LumoraWindow& windowController, std::function<TableController&()> tables);
    ~ToolsTab() override;

    // What the tools reach (ToolsTabAccess).
    QObject* owner() override { return this; }
    QWidget* window() override;
    PictureInventory& inventory() override { return inventory_; }
    const HostGroups& host() override { return host_; }
    PreferenceAccess& panelSettings() override { return settings_; }
    PluginServices& services() override { return services_; }
    ToolsListModel& model() override { return *model_; }
    QTableView* table() override;
    ToolsSelection currentSelection() const override;
    ToolsListController& controller() override { return *controller_; }
    ToolsBatchControl& batchControl() override { return *batch_; }
    ToolDispatcher& dispatcher() override { return dispatcher_; }
    // The relink operation every tool and row action goes through.
    PictureRelinker& relinker() override { return relinker_; }
    // The batch buttons for the rows and selection shown now; held off
    // while a search or a swap scan runs.
    void updateReadyToRelinkControls() override;
    // Both batch buttons off with their counts emptied, until the next
    // recount (an in-place rename holds them so).
    void disableBatchButtons() override;
    // A search or a swap scan starts (true) or ends: while one runs, the
    // batch buttons (their counts emptied), the tool segments, the presets,
    // the mode buttons and the group boxes are shut; its end gives each
    // control back the state it had and recounts the buttons.
    void setBackgroundOperationRunning(bool running) override;
    // What the sweep of the pictures' folders tidied, told once.
    void reportLeftovers(const QStringList& lines) override;
    ToolsFileNameDelegate* fileNameDelegate() override;
    void offerRenameInPlace(InPlaceRenaming renaming) override;

    // A batch journal of links the saved layout lacks (a batch killed, or
    // its project closed without saving): every layout's boxes go to their
    // own files and the user is told (when the window opens).
    void restoreInterruptedBatch();
    // Entering tools mode: a fresh list, the batch buttons recounted.
    void enterToolsMode();

private:
    void buildControls(QWidget* page);
    void buildPresets(QWidget* page, QDialog* window);
    // The groups a batch, a search or a swap scan shuts.
    void buildGroupBoxes();
    // After every batch: the list sorted again with its selection, the first
    // row with a result scrolled into view.
    void cleanUpAfterBatch();
    void showTotals();
    void showSegmentOfTool();
    // After a preset's settings are written: the tool, its rows and the
    // batch buttons as the panel's own controls would leave them.
    void followAppliedPreset(int segment);
    // The control load of every rebuild: the stored tool's segment and
    // panel, both filters back to all, page pop-ups from the layout shown
    // now, the master-page choice and the sort from the settings, the batch
    // buttons recounted.
    void loadToolsTableControls();
    // Shuts the filter, sort and option groups, giving back each control's
    // own state at the end; nested shuts count.
    void setGroupBoxesEnabled(bool enabled);

    QDialog* window_;
    PictureInventory& inventory_;
    const HostGroups& host_;
    PluginServices& services_;
    LumoraWindow& windowController_;
    // The panels share it: their changes must mark a preset as changed.
    PreferenceAccess settings_;
    const ToolCatalog& tools_;
    ToolDispatcher dispatcher_;
    HostPictureRelinker relinker_;
    ToolsListModel* model_ = nullptr;
    ToolsBatchControl* batch_ = nullptr;
    ToolsListController* controller_ = nullptr;
    ToolsSelectionModel* selection_ = nullptr;
    RelinkAndUpdate* relinkAndUpdate_ = nullptr;
    LumoraCustomPresets* presets_ = nullptr;
    LeftoverSweep* sweep_ = nullptr;
    JournalSurveyJob* journalSurvey_ = nullptr;
    // The registered tools, one per segment.
    std::vector<ToolWiring*> wirings_;
    ToolsCategoryControl* category_ = nullptr;
    ToolsListPane* list_ = nullptr;
    ToolsBatchStrip* strip_ = nullptr;
    ToolsPresetBar* presetBar_ = nullptr;
    std::vector<std::unique_ptr<StatePreservingBox>> groupBoxes_;
    int groupBoxLocks_ = 0;
    int backgroundRuns_ = 0;
};
