/*
 * Decides what a tool type means for the tools tab: its segment, its selection mode, and the
 * operations run for its pre-scan and relinks. The free functions are pure mappings that answer
 * nullopt for unknown types. ToolDispatcher turns their operations into calls by looking up the
 * registered callbacks, so those must be set before anything can run.
 */
#include "tools/ToolType.h"

bool IsToolType(long toolsType) {
    switch (toolsType) {
        case ToolTypeFindAllMissing:
        case ToolTypeFindOne:
        case ToolTypeSwap:
        case ToolTypeMove:
        case ToolTypeCopy:
        case ToolTypeCollect:
        case ToolTypeRename:
            return true;
        default:
            return false;
    }
}

std::optional<int> CategoryForToolType(long toolsType) {
    switch (toolsType) {
        case ToolTypeFindAllMissing:
        case ToolTypeFindOne:
            return ToolsCategorySearch;
        case ToolTypeSwap:
            return ToolsCategorySwap;
        case ToolTypeMove:
        case ToolTypeCopy:
        case ToolTypeCollect:
            return ToolsCategoryLink;
        case ToolTypeRename:
            return ToolsCategoryRename;
        default:
            return std::nullopt;
    }
}

// Unknown types also allow several rows, since only find-one is singled out.
bool ToolAllowsMultipleSelection(long toolsType) {
    return toolsType != ToolTypeFindOne;
}

std::optional<long> ToolTypeForCategory(int segment, long searchType, long linkManagementType) {
    switch (segment) {
        case ToolsCategorySearch:
            if (searchType == 0) return ToolTypeFindOne;
            if (searchType == 1) return ToolTypeFindAllMissing;
            return std::nullopt;
        case ToolsCategorySwap:
            return ToolTypeSwap;
        case ToolsCategoryLink:
            // The sum relies on copy and collect directly following move in value: type 0 gives
            // move, 1 gives move + 1 and 2 gives move + 2.
            if (linkManagementType >= 0 && linkManagementType <= 2) return ToolTypeMove + linkManagementType;
            return std::nullopt;
        case ToolsCategoryRename:
            return ToolTypeRename;
        default:
            return std::nullopt;
    }
}

// The panel follows the segment even when no tool can be chosen. With the search segment and a
// search type of 5, for example, the panel changes but `toolsType` stays at the current one.
ToolSwitchPlan PlanToolSwitch(int segment, long currentToolsType, long searchType, long linkManagementType) {
    ToolSwitchPlan plan;
    plan.panel = segment;
    const std::optional<long> chosen = ToolTypeForCategory(segment, searchType, linkManagementType);
    plan.toolsType = chosen.value_or(currentToolsType);
    // Only choosing find-one turns multiple selection off; a switch that
    // stores nothing leaves several rows allowed.
    plan.multipleSelection = !(chosen && *chosen == ToolTypeFindOne);
    return plan;
}

std::optional<ToolOperation> PreScanOperation(long toolsType) {
    switch (toolsType) {
        case ToolTypeFindAllMissing:
        case ToolTypeFindOne:
            return ToolOperation::PreSearch;
        case ToolTypeSwap:
            return ToolOperation::PreScanSwapFolder;
        case ToolTypeMove:
        case ToolTypeCopy:
        case ToolTypeCollect:
            return ToolOperation::ScanForLinkOperation;
        case ToolTypeRename:
            return ToolOperation::BuildRenamePictureList;
        default:
            return std::nullopt;
    }
}

std::optional<ToolOperation> RelinkSelectedOperation(long toolsType) {
    switch (toolsType) {
        case ToolTypeFindAllMissing:
        case ToolTypeFindOne:
            return ToolOperation::RelinkFoundFiles;
        case ToolTypeSwap:
        case ToolTypeMove:
        case ToolTypeCopy:
        case ToolTypeCollect:
            return ToolOperation::ManageLinks;
        case ToolTypeRename:
            return ToolOperation::RenameLinks;
        default:
            return std::nullopt;
    }
}

std::optional<ToolOperation> RelinkAllOperation(long toolsType) {
    // Find-one links one chosen result to one selected row, so it has no "all" form; the other
    // types share the operation of "relink selected".
    if (toolsType == ToolTypeFindOne) return std::nullopt;
    return RelinkSelectedOperation(toolsType);
}

// Registered per operation, not per tool, so one callback serves move, copy and collect alike.
// Setting an operation again replaces its callback.
void ToolDispatcher::setPreScan(ToolOperation operation, PreScan run) {
    preScans_[operation] = std::move(run);
}

void ToolDispatcher::setBatch(ToolOperation operation, Batch run) {
    batches_[operation] = std::move(run);
}

bool ToolDispatcher::doApplicableToolsPreScans(long toolsType) const {
    const auto operation = PreScanOperation(toolsType);
    if (!operation) return false;
    const auto it = preScans_.find(*operation);
    // An empty function counts as not registered, because calling it would throw
    // std::bad_function_call.
    if (it == preScans_.end() || !it->second) return false;
    it->second();
    // True means that the callback was called; it says nothing about how the scan went.
    return true;
}

namespace {
// Shared by both relink commands: `selectedOnly` tells the same registered batch which rows to
// take. False means nothing was run, for want of an operation or a callback.
bool runBatch(const std::map<ToolOperation, ToolDispatcher::Batch>& batches, std::optional<ToolOperation> operation,
              bool selectedOnly) {
    if (!operation) return false;
    const auto it = batches.find(*operation);
    if (it == batches.end() || !it->second) return false;
    it->second(selectedOnly);
    return true;
}
}  // namespace

bool ToolDispatcher::runRelinkAll(long toolsType) const {
    return runBatch(batches_, RelinkAllOperation(toolsType), false);
}

bool ToolDispatcher::runRelinkSelected(long toolsType) const {
    return runBatch(batches_, RelinkSelectedOperation(toolsType), true);
}
