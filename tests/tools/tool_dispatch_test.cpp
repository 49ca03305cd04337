/*
 * Checks the tables that give a tool type its scan and relink operations, and the dispatcher that
 * runs engines registered by operation. A call goes from the tool number to an operation and from
 * there to an engine, so one engine can serve several tools. A gap at either step makes the call
 * return false. The switch tests cover how a segment and its two sub-settings lead to a tool, a
 * selection mode and a panel.
 */
#include "tools/ToolType.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every entry of the three tables, with 2, 7 and values out of range empty.
TEST(ToolDispatch, TablesByToolType) {
    using Op = ToolOperation;
    // Tools 0 and 1 share their scan and relink operations, and so do 4, 5 and 6. Tool 3 has a
    // scan of its own but the same relink operation as those three. An empty optional marks an
    // operation the tool lacks, as relink all for tool 1.
    const struct {
        long toolsType;
        std::optional<Op> preScan, relinkAll, relinkSelected;
        std::optional<int> category;
    } cases[] = {
        {0, Op::PreSearch, Op::RelinkFoundFiles, Op::RelinkFoundFiles, 0},
        {1, Op::PreSearch, std::nullopt, Op::RelinkFoundFiles, 0},
        {2, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {3, Op::PreScanSwapFolder, Op::ManageLinks, Op::ManageLinks, 1},
        {4, Op::ScanForLinkOperation, Op::ManageLinks, Op::ManageLinks, 2},
        {5, Op::ScanForLinkOperation, Op::ManageLinks, Op::ManageLinks, 2},
        {6, Op::ScanForLinkOperation, Op::ManageLinks, Op::ManageLinks, 2},
        {7, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {8, Op::BuildRenamePictureList, Op::RenameLinks, Op::RenameLinks, 3},
        {9, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {-1, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreScanOperation(c.toolsType), c.preScan) << c.toolsType;
        EXPECT_EQ(RelinkAllOperation(c.toolsType), c.relinkAll) << c.toolsType;
        EXPECT_EQ(RelinkSelectedOperation(c.toolsType), c.relinkSelected) << c.toolsType;
        EXPECT_EQ(CategoryForToolType(c.toolsType), c.category) << c.toolsType;
    }
    // Find-one works on a single row, while locate takes several.
    EXPECT_FALSE(ToolAllowsMultipleSelection(1));
    EXPECT_TRUE(ToolAllowsMultipleSelection(0));
}

TEST(ToolDispatch, SwitchReadsTheSubSettings) {
    // The setting that a segment does not read is filled with a value that would mislead if it
    // were read: segment 1 gets linkManagementType 9 and still gives tool 3. Out of range, the
    // setting that is read gives no tool instead of the nearest one.
    const struct {
        int segment;
        long searchType, linkManagementType;
        std::optional<long> toolsType;
    } cases[] = {
        {0, 0, 1, 1},
        {0, 1, 1, 0},
        {0, 2, 1, std::nullopt},
        {1, 0, 9, 3},
        {2, 1, 0, 4},
        {2, 1, 1, 5},
        {2, 1, 2, 6},
        {2, 1, 3, std::nullopt},
        {2, 1, -1, std::nullopt},
        {3, 5, 5, 8},
        {4, 1, 1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolTypeForCategory(c.segment, c.searchType, c.linkManagementType), c.toolsType) << c.segment;
}

TEST(ToolDispatch, SwitchPlan) {
    // The first case leaves tool 4 for tool 1 and so turns multiple selection off. The third asks
    // for searchType 7, finds no tool and stays on tool 1 with multiple selection on. The fifth
    // likewise keeps tool 8, yet its panel is that of segment 2.
    const struct {
        int segment;
        long current, searchType, linkManagementType;
        long toolsType;
        bool multiple;
    } cases[] = {
        {0, 4, 0, 1, 1, false}, {0, 1, 1, 1, 0, true}, {0, 1, 7, 1, 1, true},
        {2, 0, 1, 2, 6, true},  {2, 8, 1, 9, 8, true}, {3, 0, 1, 1, 8, true},
    };
    for (const auto& c : cases) {
        const ToolSwitchPlan plan = PlanToolSwitch(c.segment, c.current, c.searchType, c.linkManagementType);
        EXPECT_EQ(plan.toolsType, c.toolsType) << c.segment << "/" << c.current;
        EXPECT_EQ(plan.multipleSelection, c.multiple) << c.segment << "/" << c.current;
        EXPECT_EQ(plan.panel, c.segment);
    }
}

// Engines that registered run with the right argument; a missing engine or
// an empty entry runs nothing and says so.
TEST(ToolDispatch, RunsOnlyRegisteredEngines) {
    std::vector<std::string> calls;
    ToolDispatcher dispatcher;
    // Registered once for the operation, this engine answers for both search tools.
    dispatcher.setPreScan(ToolOperation::PreSearch, [&] { calls.push_back("preSearch"); });
    // Serves tools 3 to 6 alike, so the calls for 5 and 4 below both land here.
    dispatcher.setBatch(ToolOperation::ManageLinks,
                        [&](bool selected) { calls.push_back(selected ? "manage:YES" : "manage:NO"); });
    dispatcher.setBatch(ToolOperation::RelinkFoundFiles,
                        [&](bool selected) { calls.push_back(selected ? "found:YES" : "found:NO"); });

    EXPECT_TRUE(dispatcher.doApplicableToolsPreScans(1));
    EXPECT_FALSE(dispatcher.doApplicableToolsPreScans(3));  // swap scanner not registered
    EXPECT_FALSE(dispatcher.doApplicableToolsPreScans(7));
    EXPECT_TRUE(dispatcher.runRelinkAll(5));
    EXPECT_TRUE(dispatcher.runRelinkSelected(4));
    // An engine for RelinkFoundFiles is registered, but the table has no relink-all entry for tool
    // 1, so it is not reached.
    EXPECT_FALSE(dispatcher.runRelinkAll(1));  // find-one has no Relink All
    EXPECT_TRUE(dispatcher.runRelinkSelected(1));
    // The reverse gap: tool 8 has an operation, RenameLinks, but no engine for it.
    EXPECT_FALSE(dispatcher.runRelinkAll(8));
    EXPECT_FALSE(dispatcher.runRelinkSelected(2));
    EXPECT_FALSE(dispatcher.runRelinkAll(100));
    // The refused calls between the accepted ones must add nothing, and NO and YES show that the
    // all and selected variants passed the right flag.
    EXPECT_EQ(calls, (std::vector<std::string>{"preSearch", "manage:NO", "manage:YES", "found:YES"}));
}

}  // namespace
