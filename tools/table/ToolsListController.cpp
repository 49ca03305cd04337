#include "tools/table/ToolsListController.h"

#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "tools/table/ToolsListModel.h"

namespace {
const QString kToolsType = SettingsKey::toolsType;
const QString kIncludeMasters = SettingsKey::toolsIncludeMasterPages;
const QString kSortingType = SettingsKey::toolsSortingType;
const QString kSortingOrder = SettingsKey::toolsSortingOrder;
}  // namespace

ToolsListController::ToolsListController(const ToolCatalog& tools, ToolsListModel& model, RunWhenIdle runWhenIdle,
                                         const ToolDispatcher& dispatcher, FullListSource fullList, QObject* parent)
    : QObject(parent),
      tools_(tools),
      model_(model),
      runWhenIdle_(std::move(runWhenIdle)),
      dispatcher_(dispatcher),
      fullList_(std::move(fullList)) {}

long ToolsListController::toolsType() const {
    return static_cast<long>(settings_.getGlobalInt(kToolsType));
}

void ToolsListController::forceNewToolsTable() {
    const auto rebuild = [this] {
        ToolsListFilter filter = filter_;
        filter.includeMasterPages = settings_.getGlobalBool(kIncludeMasters);
        std::vector<PicInfo> rows = BuildToolsPictureList(fullList_ ? fullList_() : std::vector<PicInfo>(), filter);
        SortToolsPicList(rows, static_cast<long>(settings_.getGlobalInt(kSortingType)),
                         static_cast<long>(settings_.getGlobalInt(kSortingOrder)));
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
    model_.sortRows(static_cast<long>(settings_.getGlobalInt(kSortingType)),
                    static_cast<long>(settings_.getGlobalInt(kSortingOrder)));
}

void ToolsListController::rebuildAfterChoice() {
    forceNewToolsTable();
    emit readyControlsStale();
    emit filtersChosen();
}

void ToolsListController::switchTool(int segment) {
    const ToolSwitchPlan plan = PlanToolSwitch(tools_, segment, toolsType(), LumoraGlobals::preferencesSnapshot());
    settings_.setGlobal(static_cast<qint64>(plan.toolsType), kToolsType);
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
    settings_.setGlobal(!settings_.getGlobalBool(kIncludeMasters), kIncludeMasters);
    forceNewToolsTable();
    emit readyControlsStale();
}

void ToolsListController::chooseSortingType(long sortingType) {
    settings_.setGlobal(static_cast<qint64>(sortingType), kSortingType);
    forceNewToolsTable();
    emit readyControlsStale();
}

void ToolsListController::toggleSortOrder() {
    settings_.setGlobal(static_cast<qint64>(settings_.getGlobalInt(kSortingOrder) == 0 ? 1 : 0), kSortingOrder);
    forceNewToolsTable();
    emit readyControlsStale();
}

void ToolsListController::resetFilters() {
    filter_.showWhat = ToolsShowAll;
    filter_.showPages = ToolsShowAllPages;
    filter_.fromPage = 0;
    filter_.toPage = 0;
}
