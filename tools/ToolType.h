#pragma once

// The active tool (setting `toolsType`) and what it decides: the category
// segment and panel, the table's selection mode, and which engine operation
// the pre-scan and the two batch buttons run. 2 and 7 are no tools: every
// table has an empty entry for them, and an empty entry runs nothing.

#include <functional>
#include <map>
#include <optional>

enum ToolType : long {
    ToolTypeFindAllMissing = 0,
    ToolTypeFindOne = 1,
    ToolTypeSwap = 3,
    ToolTypeMove = 4,
    ToolTypeCopy = 5,
    ToolTypeCollect = 6,
    ToolTypeRename = 8,
};

// The category segments, which are also the panel indexes.
enum ToolsCategory : int {
    ToolsCategorySearch = 0,
    ToolsCategorySwap = 1,
    ToolsCategoryLink = 2,
    ToolsCategoryRename = 3,
};

bool IsToolType(long toolsType);
// The segment (and panel) that shows the tool; none for 2, 7 and values out of range.
std::optional<int> CategoryForToolType(long toolsType);
// Find-one mode works on one row; every other tool on several.
bool ToolAllowsMultipleSelection(long toolsType);

// The tool a click on `segment` chooses: the search segment reads
// `searchType` (0 find one, 1 find all missing), the link segment reads
// `linkManagementType` (0 move, 1 copy, 2 collect). None where the switch
// leaves `toolsType` as it was.
std::optional<long> ToolTypeForCategory(int segment, long searchType, long linkManagementType);

// What a click on a category segment does: the tool stored (the current one
// when the segment's sub-setting names none), whether several rows may be
// selected, and the panel shown. The status and page filters always return
// to "all" and the tools list is rebuilt.
struct ToolSwitchPlan {
    long toolsType = 0;
    bool multipleSelection = true;
    int panel = 0;
};
ToolSwitchPlan PlanToolSwitch(int segment, long currentToolsType, long searchType, long linkManagementType);

// The engine operations the dispatch tables name.
enum class ToolOperation {
    PreSearch,               // search controller: preSearchOperation
    PreScanSwapFolder,       // relink controller: preScanSwapFolder
    ScanForLinkOperation,    // relink controller: scanForLinkOperation
    BuildRenamePictureList,  // rename controller: buildRenamePictureList
    RelinkFoundFiles,        // search tools: relinkMissingImagesWithFoundResults(selectedOnly)
    ManageLinks,             // relink controller: manageLinks(selectedOnly)
    RenameLinks,             // rename controller: renameLinks(selectedOnly)
};

std::optional<ToolOperation> PreScanOperation(long toolsType);
std::optional<ToolOperation> RelinkAllOperation(long toolsType);  // none for find-one
std::optional<ToolOperation> RelinkSelectedOperation(long toolsType);

// Sends the tables' entries to the engines that have registered for their
// operation. An operation nobody registered (its engine not built yet, or
// not woken) runs nothing, like an empty entry.
class ToolDispatcher {
public:
    using PreScan = std::function<void()>;
    using Batch = std::function<void(bool selectedOnly)>;

    void setPreScan(ToolOperation operation, PreScan run);
    void setBatch(ToolOperation operation, Batch run);

    // Each returns whether an engine ran.
    bool doApplicableToolsPreScans(long toolsType) const;
    bool runRelinkAll(long toolsType) const;
    bool runRelinkSelected(long toolsType) const;

private:
    std::map<ToolOperation, PreScan> preScans_;
    std::map<ToolOperation, Batch> batches_;
};
