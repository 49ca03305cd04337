/*
 * Checks which tools may scan, relink all and relink the selection, and which tool a segment of
 * the category control leads to. Small engines that write a line into a list stand in for the real
 * ones, so the tests see both the dispatcher's yes or no and which engine ran with which argument.
 * The expected answers come from the modes in RegisteredTools(), while engines are registered by
 * tool type. An operation runs when the tool offers it and an engine was registered for it. The
 * switch tests feed sub-settings into the choice of a tool and its fallback.
 */
#include "tools/tool/ToolCatalog.h"
#include "tools/tool/ToolDispatcher.h"

#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "tools/RegisteredTools.h"
#include "tools/link/LinkTools.h"
#include "tools/search/SearchTool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a snapshot holding just the two settings that the segment choice depends on. The casts to
// qint64 give the QVariant one fixed type, whatever the width of long on the platform.
PreferencesSnapshot SubSettings(long searchType, long linkManagementType) {
    return PreferencesSnapshot(QVariantMap{{SettingsKey::searchType, qint64(searchType)},
                                           {SettingsKey::linkManagementType, qint64(linkManagementType)}});
}

// Every entry of the three tables, with 2, 7 and values out of range empty:
// each registered tool's engine runs for its own type only.
TEST(ToolDispatch, TablesByToolType) {
    const ToolCatalog& tools = RegisteredTools();
    std::vector<std::string> calls;
    ToolDispatcher dispatcher(tools);
    // Engines go to the tools found in the segments, so 2, 7, 9 and -1 have none. Each lambda
    // copies its type, because the loop variable is gone by the time it runs.
    for (int segment = 0; segment < tools.segmentCount(); ++segment)
        for (const ToolMode& mode : tools.segment(segment).modes) {
            const long type = toolsTypeValue(mode.type);
            dispatcher.setPreScan(mode.type, [&calls, type] { calls.push_back("scan " + std::to_string(type)); });
            dispatcher.setBatch(mode.type, [&calls, type](bool selected) {
                calls.push_back((selected ? "selected " : "all ") + std::to_string(type));
            });
        }
    // Tool 1 is the uneven entry: it scans and relinks the selection but has no relink for all. An
    // empty category means that no segment holds the tool.
    const struct {
        long toolsType;
        bool preScan, relinkAll, relinkSelected;
        std::optional<int> category;
    } cases[] = {
        {0, true, true, true, 0},
        {1, true, false, true, 0},
        {2, false, false, false, std::nullopt},
        {3, true, true, true, 1},
        {4, true, true, true, 2},
        {5, true, true, true, 2},
        {6, true, true, true, 2},
        {7, false, false, false, std::nullopt},
        {8, true, true, true, 3},
        {9, false, false, false, std::nullopt},
        {-1, false, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        calls.clear();
        const std::string type = std::to_string(c.toolsType);
        EXPECT_EQ(dispatcher.doApplicableToolsPreScans(c.toolsType), c.preScan) << c.toolsType;
        EXPECT_EQ(dispatcher.runRelinkAll(c.toolsType), c.relinkAll) << c.toolsType;
        EXPECT_EQ(dispatcher.runRelinkSelected(c.toolsType), c.relinkSelected) << c.toolsType;
        // Built in the order of the three calls above. Tool 1 must give "scan 1" and "selected 1"
        // without "all 1", although its batch engine is registered and could run.
        std::vector<std::string> expected;
        if (c.preScan) expected.push_back("scan " + type);
        if (c.relinkAll) expected.push_back("all " + type);
        if (c.relinkSelected) expected.push_back("selected " + type);
        EXPECT_EQ(calls, expected) << c.toolsType;
        EXPECT_EQ(tools.segmentOf(c.toolsType), c.category) << c.toolsType;
    }
    EXPECT_FALSE(tools.mode(1)->multipleSelection);
    EXPECT_TRUE(tools.mode(0)->multipleSelection);
}

TEST(ToolDispatch, SwitchReadsTheSubSettings) {
    // Segment 0 follows searchType and segment 2 follows linkManagementType, where 0, 1 and 2 give
    // tools 4, 5 and 6. Segments 1 and 3 have one tool each whatever the settings say. A value
    // without a tool, or segment 4, gives no choice.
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
    for (const auto& c : cases) {
        const std::optional<ToolType> chosen =
            ToolChosenBySegment(RegisteredTools(), c.segment, SubSettings(c.searchType, c.linkManagementType));
        EXPECT_EQ(chosen ? std::optional(toolsTypeValue(*chosen)) : std::nullopt, c.toolsType) << c.segment;
    }
}

TEST(ToolDispatch, SwitchPlan) {
    // When the sub-setting names no tool, the current one stays: segment 0 with searchType 7 keeps
    // tool 1, and segment 2 with 9 keeps tool 8. Multiple selection is then allowed, even for tool
    // 1, which is single when it is chosen properly. The panel follows the segment in each case.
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
        const ToolSwitchPlan plan =
            PlanToolSwitch(RegisteredTools(), c.segment, c.current, SubSettings(c.searchType, c.linkManagementType));
        EXPECT_EQ(plan.toolsType, c.toolsType) << c.segment << "/" << c.current;
        EXPECT_EQ(plan.multipleSelection, c.multiple) << c.segment << "/" << c.current;
        EXPECT_EQ(plan.panel, c.segment);
    }
}

// Engines that registered run with the right argument; a missing engine or
// an empty entry runs nothing and says so.
TEST(ToolDispatch, RunsOnlyRegisteredEngines) {
    std::vector<std::string> calls;
    ToolDispatcher dispatcher(RegisteredTools());
    dispatcher.setPreScan(ToolTypeFindOne, [&] { calls.push_back("preSearch"); });
    // Move and copy share one engine text, so the list shows the argument and not which of the two
    // ran.
    for (const ToolType tool : {ToolTypeMove, ToolTypeCopy})
        dispatcher.setBatch(tool, [&](bool selected) { calls.push_back(selected ? "manage:YES" : "manage:NO"); });
    dispatcher.setBatch(ToolTypeFindOne, [&](bool selected) { calls.push_back(selected ? "found:YES" : "found:NO"); });

    EXPECT_TRUE(dispatcher.doApplicableToolsPreScans(1));
    EXPECT_FALSE(dispatcher.doApplicableToolsPreScans(3));  // swap scanner not registered
    EXPECT_FALSE(dispatcher.doApplicableToolsPreScans(7));
    // Relinking all passes false and relinking the selection passes true, which the engines write
    // as NO and YES.
    EXPECT_TRUE(dispatcher.runRelinkAll(5));
    EXPECT_TRUE(dispatcher.runRelinkSelected(4));
    EXPECT_FALSE(dispatcher.runRelinkAll(1));  // find-one has no Relink All
    EXPECT_TRUE(dispatcher.runRelinkSelected(1));
    // The rename tool does offer relink all, but no engine was registered for it here.
    EXPECT_FALSE(dispatcher.runRelinkAll(8));
    EXPECT_FALSE(dispatcher.runRelinkSelected(2));
    EXPECT_FALSE(dispatcher.runRelinkAll(100));
    // Four entries for the four accepted calls, in call order; the refused ones left no trace.
    EXPECT_EQ(calls, (std::vector<std::string>{"preSearch", "manage:NO", "manage:YES", "found:YES"}));
}

}  // namespace
