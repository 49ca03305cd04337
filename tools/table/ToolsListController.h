#pragma once

// The tools table's list side: the tool switch, the status, page, master
// and sort choices, and the rebuild they end with (filter a fresh copy of
// the full list, sort it, show it, run the tool's pre-scan). The filters
// live here, not in the settings; the tool, the master-page choice and the
// sort are settings. A rebuild asked for while a batch runs cancels the
// batch and happens after its end. Main thread only.

#include "core/PicInfo.h"
#include "core/settings/PreferenceAccess.h"
#include "tools/table/ToolsPictureList.h"
#include "tools/tool/ToolCatalog.h"
#include "tools/tool/ToolDispatcher.h"

#include <QObject>

#include <functional>
#include <vector>

class ToolsListModel;

class ToolsListController : public QObject {
    Q_OBJECT

public:
    using FullListSource = std::function<std::vector<PicInfo>()>;
    // Runs a rebuild now, or once the running batch has ended (which it cancels).
    using RunWhenIdle = std::function<void(std::function<void()> rebuild)>;

    // `fullList` gives a copy of the full picture list at the time of a rebuild.
    ToolsListController(const ToolCatalog& tools, ToolsListModel& model, RunWhenIdle runWhenIdle,
                        const ToolDispatcher& dispatcher, SettingsStore& settings, FullListSource fullList,
                        QObject* parent = nullptr);

    const ToolCatalog& tools() const { return tools_; }
    // The tools' list settings (tool, sort, master pages).
    const PreferenceAccess& settings() const { return settings_; }
    long toolsType() const;
    // The tool `toolsType` names; null for no tool.
    const ToolMode* mode() const { return tools_.mode(toolsType()); }
    const ToolsListFilter& filter() const { return filter_; }

    // The rebuild (forceNewToolsTable).
    void forceNewToolsTable();
    // The clean-up's re-sort: rows keep their selection.
    void sortToolsPicList();

    // The user's choices; each rebuilds.
    void switchTool(int segment);
    void chooseShowWhat(long showWhat);
    void chooseShowPages(long showPages);
    void chooseFromPage(long index);
    void chooseToPage(long index);
    void toggleIncludeMasterPages();
    void chooseSortingType(long sortingType);
    void toggleSortOrder();
    // The control load: both filters back to "all", range to page 1 – page 1,
    // without a rebuild.
    void resetFilters();

signals:
    // A new list is shown (before its pre-scan): totals, swap status text.
    void rebuilt();
    // Recount the batch buttons (updateReadyToRelinkControls).
    void readyControlsStale();
    // A status or page filter changed (a live search starts over).
    void filtersChosen();
    void toolSwitched(long toolsType, bool multipleSelection, int panel);

private:
    void rebuildAfterChoice();

    const ToolCatalog& tools_;
    ToolsListModel& model_;
    RunWhenIdle runWhenIdle_;
    const ToolDispatcher& dispatcher_;
    PreferenceAccess settings_;
    FullListSource fullList_;
    ToolsListFilter filter_;
};
