#pragma once

// What a tool's wiring reaches of the tools tab it is put into: the rows and
// their table, the tool switch and rebuild, the batch and the dispatcher
// its engines register with, the relink every tool goes through, and the
// tab's controls a tool shuts, recounts or tells something. The tab is
// handed to the wirings as this, never as its whole class.

#include <QStringList>

#include <functional>

class PictureInventory;
class PictureRelinker;
struct PluginServices;
class PreferenceAccess;
class QObject;
class QTableView;
class QWidget;
class ToolDispatcher;
class ToolsBatchControl;
class ToolsFileNameDelegate;
class ToolsListController;
class ToolsListModel;
struct HostGroups;
struct ToolsSelection;

// Renaming a row's file in place, as a tool offers it to the tools table:
// the row's pencil and its actions' "Rename File…" start it.
struct InPlaceRenaming {
    std::function<bool(int row)> allowed;  // the row may be renamed, selected or not
    std::function<bool()> editing;         // a name is being edited now
    std::function<void(int row)> begin;    // starts editing the name of the one selected row
};

class ToolsTabAccess {
public:
    virtual ~ToolsTabAccess() = default;

    // What the tool's objects belong to: they go with the tab.
    virtual QObject* owner() = 0;
    // The window of the tab: bubbles and alerts go over it.
    virtual QWidget* window() = 0;
    virtual PictureInventory& inventory() = 0;
    virtual const HostGroups& host() = 0;
    // The panels' settings access: their changes mark a preset as changed.
    virtual PreferenceAccess& panelSettings() = 0;
    // Alerts and file choosers go through these.
    virtual PluginServices& services() = 0;

    virtual ToolsListModel& model() = 0;
    // The tools table; null in a tab without its controls.
    virtual QTableView* table() = 0;
    // The table's selected pictures, and whether a result is chosen in the
    // search panel.
    virtual ToolsSelection currentSelection() const = 0;
    virtual ToolsListController& controller() = 0;
    virtual ToolsBatchControl& batchControl() = 0;
    virtual ToolDispatcher& dispatcher() = 0;
    virtual PictureRelinker& relinker() = 0;

    // The batch buttons for the rows and selection shown now.
    virtual void updateReadyToRelinkControls() = 0;
    // Both batch buttons off with their counts emptied, until the next recount.
    virtual void disableBatchButtons() = 0;
    // A search or a swap scan starts (true) or ends: the tab shuts its
    // controls while one runs and gives each its state back at the end.
    virtual void setBackgroundOperationRunning(bool running) = 0;
    // What a tidy-up after an interrupted transfer did, told once.
    virtual void reportLeftovers(const QStringList& lines) = 0;

    // The rows' delegate, which opens the editor over a file name; null in
    // a tab without its controls.
    virtual ToolsFileNameDelegate* fileNameDelegate() = 0;
    virtual void offerRenameInPlace(InPlaceRenaming renaming) = 0;
};
