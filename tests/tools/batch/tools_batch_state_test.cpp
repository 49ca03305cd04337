/*
 * Checks the functions that turn picture rows, a tool number and a selection into what the batch
 * buttons show: counts, titles, count texts and enabled flags. A small helper builds the rows, so
 * that a case states little more than the status numbers it is about, and tables of cases run
 * through shared assertions. Further tests look for the first row with a result and check the
 * wording of the end and progress texts. The tests share no state, so they can run in any order.
 */
#include "QtTextPrinters.h"
#include "RegisteredTool.h"
#include "tools/RegisteredTools.h"
#include "tools/batch/ToolsBatchState.h"
#include "tools/relink/RelinkProgress.h"

#include <gtest/gtest.h>

namespace {

// The rename values default to zero, so cases about searching or linking can leave them out.
PicInfo row(long id, long search, long link, long renameRun = 0, long renameType = 0) {
    PicInfo r;
    r.pictureID = id;
    r.search_foundStatus = search;
    r.link_relinkStatus = link;
    r.rename_relinkStatus = renameRun;
    r.renameType = renameType;
    return r;
}

// Five rows: ids 1-3 found/swappable/movable, 4-5 not; rename ready on 1 and 5.
std::vector<PicInfo> rows() {
    return {row(1, 4, 8, 1, 1), row(2, 4, 8, 1, 0), row(3, 4, 0, 0, 1), row(4, 5, 10), row(5, 0, 13, 1, 1)};
}

TEST(ToolsBatchState, CountsAndEnablesByTool) {
    // These are picture ids, not row positions. For tool 0, ids 1 and 3 have search status 4,
    // which gives the expected 2; read as positions they would pick ids 2, 4 and 5 and give 1.
    const ToolsSelection selection{{1, 3, 4}, false};
    const struct {
        long toolsType;
        long all, selected;
        const char* allTitle;
        const char* allCount;
        const char* selectedCount;
    } cases[] = {
        {0, 3, 2, "Relink All", "3 pictures to relink", "2 pictures to relink"},
        {3, 2, 1, "Swap & Relink All", "2 pictures to swap", "1 picture to swap"},
        {4, 1, 1, "Move & Relink All", "1 picture to move", "1 picture to move"},
        {5, 1, 1, "Copy & Relink All", "1 picture to copy", "1 picture to copy"},
        {6, 1, 1, "Collect All", "1 picture to collect", "1 picture to collect"},
        {8, 2, 1, "Rename & Relink All", "2 pictures to rename", "1 picture to rename"},
    };
    // Worked for tool 8: id 2 has rename type 0 and id 3 has run status 0, so just ids 1 and 5
    // count, and of these the selection holds id 1. That gives 2 and 1, and the second text must
    // switch to the singular.
    for (const auto& c : cases) {
        const BatchButtonsState s = ComputeBatchButtons(rows(), Tool(c.toolsType), selection);
        EXPECT_TRUE(s.known);
        EXPECT_EQ(s.counts.all, c.all) << c.toolsType;
        EXPECT_EQ(s.counts.selected, c.selected) << c.toolsType;
        EXPECT_EQ(s.titles.relinkAll, QString::fromUtf8(c.allTitle));
        EXPECT_TRUE(s.titles.relinkSelected.endsWith(QStringLiteral("Selected \U00100062")));
        EXPECT_EQ(s.relinkAllCount, QString::fromUtf8(c.allCount));
        EXPECT_EQ(s.relinkSelectedCount, QString::fromUtf8(c.selectedCount));
        EXPECT_TRUE(s.relinkAllEnabled && s.relinkSelectedEnabled);
        EXPECT_EQ(s.showFoundLegends, c.toolsType == 0);
    }
    // With nothing selected the text reads "No pictures", not "0 pictures".
    const BatchButtonsState none = ComputeBatchButtons(rows(), Tool(3), {});
    EXPECT_FALSE(none.relinkSelectedEnabled);
    EXPECT_EQ(none.relinkSelectedCount, "No pictures to swap");

    // Tool 1 is in neither list because its rules differ; the next test covers it.
    for (long unknown : {2L, 7L, 9L}) {
        const BatchButtonsState s = ComputeBatchButtons(rows(), Tool(unknown), selection);
        EXPECT_FALSE(s.known || s.relinkAllEnabled || s.relinkSelectedEnabled) << unknown;
        EXPECT_TRUE(s.titles.relinkAll.isEmpty());
    }
}

TEST(ToolsBatchState, FindOneNeedsOneReadyRowAndAResult) {
    const std::vector<PicInfo> list = {row(1, 0, 0), row(2, 1, 0)};
    // Picture 1 is ready and picture 2, with search status 1, is not. Selecting both gives 0
    // although one of them is ready: the selection itself must be a single row.
    const struct {
        ToolsSelection selection;
        long selected;
    } cases[] = {
        {{{1}, true}, 1}, {{{1}, false}, 0}, {{{2}, true}, 0}, {{{1, 2}, true}, 0}, {{{}, true}, 0},
    };
    for (const auto& c : cases) {
        const BatchButtonsState s = ComputeBatchButtons(list, Tool(1), c.selection);
        EXPECT_EQ(s.counts.selected, c.selected);
        EXPECT_EQ(s.relinkSelectedEnabled, c.selected == 1);
        // This tool has no batch over the whole list, so that button stays off with no count text,
        // yet it keeps its title.
        EXPECT_FALSE(s.relinkAllEnabled);
        EXPECT_TRUE(s.relinkAllCount.isEmpty());
        EXPECT_EQ(s.titles.relinkAll, "Relink All");
    }
}

TEST(ToolsBatchState, FirstRowWithAResultByTool) {
    // Results: row 1 search relinked and rename failed, row 2 link done,
    // row 3 search failed and link failed; row 0 has none.
    const std::vector<PicInfo> results = {row(1, 4, 8, 1, 1), row(2, 6, 0, 5), row(3, 0, 13), row(4, 7, 14, 4)};
    // The expected value is a zero-based position. The last row has results for searching, linking
    // and renaming, yet no case expects 3, because an earlier row wins each time.
    const struct {
        long toolsType;
        std::optional<int> first;
    } cases[] = {{0, 1}, {1, 1}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {8, 1}, {2, std::nullopt}, {9, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(FirstResultRow(results, Tool(c.toolsType)), c.first) << c.toolsType;
    // Rename run statuses of 0 and 1 are not results, and the link status 13 on the last row must
    // not count for the rename tool.
    EXPECT_EQ(FirstResultRow(rows(), Tool(8)), std::nullopt);
}

TEST(ToolsBatchState, EndTextsSayWhatHappened) {
    const struct {
        long done, failed;
        bool canceled;
        const char* text;
    } cases[] = {
        {4, 0, false, "Relinking completed"},        {3, 1, false, "Relinking completed: 3 done, 1 failed"},
        {0, 4, false, "Relinking failed: 4 failed"}, {0, 0, false, "Nothing was relinked"},
        {0, 0, true, "Relinking canceled"},          {2, 1, true, "Relinking canceled: 2 done, 1 failed"},
    };
    // Numbers appear once something has failed: 4 and 0 gives the bare sentence, 3 and 1 gives
    // both counts, 0 and 4 gives the failures alone. With 0 and 0 the canceled flag decides
    // between the two wordings.
    for (const auto& c : cases) EXPECT_EQ(BatchEndText(c.done, c.failed, c.canceled), c.text);

    // Every batch words a failed row the same way.
    EXPECT_EQ(RowFailureText(QStringLiteral("Permission denied"), 13), QStringLiteral("Permission denied (13)"));
}

TEST(ToolsBatchState, Progress) {
    EXPECT_EQ(RelinkProgressText(3, 12), QString::fromUtf8("Relinking\u2026 25%"));
    EXPECT_EQ(RelinkProgressText(0, 0), QString::fromUtf8("Relinking\u2026 0%"));
    // 5 of 12 is 41.67 percent, so 42 shows rounding, not truncation. The 0 of 0 case above must
    // not divide by zero.
    EXPECT_EQ(RelinkProgressText(5, 12), QString::fromUtf8("Relinking\u2026 42%"));
    EXPECT_EQ(RelinkProgressText(4, 4), QString::fromUtf8("Relinking\u2026 100%"));
    // Due at multiples of five and at the total: 12 is no multiple of five but ends the run. 0 is
    // not due, although it divides by five.
    EXPECT_TRUE(RelinkProgressIsDue(5, 12));
    EXPECT_FALSE(RelinkProgressIsDue(6, 12));
    EXPECT_TRUE(RelinkProgressIsDue(12, 12));
    EXPECT_FALSE(RelinkProgressIsDue(0, 12));
}

}  // namespace
