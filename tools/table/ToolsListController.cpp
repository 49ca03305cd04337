/*
 * Turns the user's tool, filter and sort choices into a newly built row list for the model. A
 * choice is stored first, in filter_ or in the settings, and forceNewToolsTable then builds the
 * rows from what is stored when the rebuild runs. Signals tell the views what to refresh. Two
 * calls stand apart: sortToolsPicList reorders the rows already listed, and resetFilters changes
 * filter_ without touching the model.
 */
#include "tools/table/ToolsListController.h"

#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "tools/table/ToolsListModel.h"

namespace {
constexpr auto kToolsType = SettingsKey::toolsType;
constexpr auto kIncludeMasters = SettingsKey::toolsIncludeMasterPages;
constexpr auto kSortingType = SettingsKey::toolsSortingType;
constexpr auto kSortingOrder = SettingsKey::toolsSortingOrder;
}  // namespace

ToolsListController::ToolsListController(const ToolCatalog& tools, ToolsListModel& model, RunWhenIdle runWhenIdle,
                                         const ToolDispatcher& dispatcher, SettingsStore& settings,
                                         FullListSource fullList, QObject* parent)
    : QObject(parent),
      tools_(tools),
      model_(model),
      runWhenIdle_(std::move(runWhenIdle)),
      dispatcher_(dispatcher),
      settings_(settings),
      fullList_(std::move(fullList)) {}

long ToolsListController::toolsType() const {
    return settings_.get(kToolsType);
}

// The lambda reads filter_ and the settings when it runs, not when it is asked for, so a rebuild
// that had to wait still picks up choices made meanwhile. It captures this, so the controller has
// to be alive when a postponed rebuild runs.
void ToolsListController::forceNewToolsTable() {
    const auto rebuild = [this] {
        ToolsListFilter filter = filter_;
        filter.includeMasterPages = settings_.get(kIncludeMasters);
        std::vector<PicInfo> rows = BuildToolsPictureList(fullList_ ? fullList_() : std::vector<PicInfo>(), filter);
        SortToolsPicList(rows, settings_.get(kSortingType), settings_.get(kSortingOrder));
        // The tool is set before the rows so that the reset already finds the new tool's display.
        model_.setToolsType(toolsType());
        model_.setRows(std::move(rows));
        emit rebuilt();
        dispatcher_.doApplicableToolsPreScans(toolsType());
    };
    if (runWhenIdle_)
        runWhenIdle_(rebuild);
    else
        rebuild();
}

void ToolsListController::sortToolsPicList() {
    model_.sortRows(settings_.get(kSortingType), settings_.get(kSortingOrder));
}

// The signals follow the request: when runWhenIdle_ postpones the rebuild, they go out before the
// new rows are in.
void ToolsListController::rebuildAfterChoice() {
    forceNewToolsTable();
    emit readyControlsStale();
    emit filtersChosen();
}

void ToolsListController::switchTool(int segment) {
    // The plan is made from the tool still active, so this has to come before the setting is
    // overwritten.
    const ToolSwitchPlan plan = PlanToolSwitch(tools_, segment, toolsType(), settings_.snapshot());
    settings_.set(kToolsType, plan.toolsType);
    filter_.showWhat = ToolsShowAll;
    filter_.showPages = ToolsShowAllPages;
    forceNewToolsTable();
    emit toolSwitched(plan.toolsType, plan.multipleSelection, plan.panel);
}

void ToolsListController::chooseShowWhat(long showWhat) {
    filter_.showWhat = showWhat;
    rebuildAfterChoice();
}

void ToolsListController::chooseShowPages(long showPages) {
    filter_.showPages = showPages;
    rebuildAfterChoice();
}

void ToolsListController::chooseFromPage(long index) {
    // Indexes count from 0, so 2 stands for page 3. Both ends are stored because the helper
    // returns a whole range.
    const PageRange range = PageRangeAfterChoosingFrom({filter_.fromPage, filter_.toPage}, index);
    filter_.fromPage = range.fromPage;
    filter_.toPage = range.toPage;
    rebuildAfterChoice();
}

void ToolsListController::chooseToPage(long index) {
    const PageRange range = PageRangeAfterChoosingTo({filter_.fromPage, filter_.toPage}, index);
    filter_.fromPage = range.fromPage;
    filter_.toPage = range.toPage;
    rebuildAfterChoice();
}

void ToolsListController::toggleIncludeMasterPages() {
    settings_.set(kIncludeMasters, !settings_.get(kIncludeMasters));
    forceNewToolsTable();
    emit readyControlsStale();
}

void ToolsListController::chooseSortingType(long sortingType) {
    settings_.set(kSortingType, sortingType);
    forceNewToolsTable();
    emit readyControlsStale();
}

void ToolsListController::toggleSortOrder() {
    settings_.set(kSortingOrder, settings_.get(kSortingOrder) == 0 ? 1 : 0);
    forceNewToolsTable();
    emit readyControlsStale();
}

void ToolsListController::resetFilters() {
    filter_.showWhat = ToolsShowAll;
    filter_.showPages = ToolsShowAllPages;
    filter_.fromPage = 0;
    filter_.toPage = 0;
}
