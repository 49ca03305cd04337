/*
 * Tests the plain functions that turn the full picture list into table rows: filtering with one
 * row per file, sorting by a chosen key, and the texts and page ranges shown around the table. The
 * inputs are records built in memory, so neither a host nor a widget is needed. Filter pages count
 * from 0 while the records' pages count from 1. Repeats are merged after the filter, so which box
 * stands for a file depends on the filter.
 */
#include "tools/table/ToolsPictureList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A master box gets page -997 whatever page is passed, so a page range cannot match it by number.
PicInfo box(long id, long page, long status, const QString& path, bool master = false, long occurrencies = 0) {
    PicInfo r;
    r.pictureID = id;
    r.pageNumber = master ? -997 : page;
    r.isInMasterPage = master;
    r.pictureStatus = status;
    r.pictureInternalType = PictureInternalTypeExternalFile;
    r.filePathString = path;
    r.fileNameString = path.section('/', -1);
    r.occurrenciesCount = occurrencies;
    return r;
}

std::vector<long> ids(const std::vector<PicInfo>& rows) {
    std::vector<long> out;
    for (const PicInfo& r : rows) out.push_back(r.pictureID);
    return out;
}

// A layout as the info pass leaves it: /a.tif used by a master box (1), a box
// on page 2 (4) and one on page 3 (6), the first of them carrying the count.
std::vector<PicInfo> layout() {
    // An embedded picture has no path, so there is no file it could share and it keeps a row of
    // its own.
    PicInfo embedded = box(7, 3, PictureStatusEmbedded, QString());
    embedded.pictureInternalType = PictureInternalTypeNoExternalFile;
    return {box(1, 0, 0, "/a.tif", true, 2),
            box(2, 1, 1, "/b.tif"),
            box(3, 2, 2, "/c.tif"),
            box(4, 2, 0, "/a.tif", false, -1),
            box(5, 3, 1, "/d.tif"),
            box(6, 3, 0, "/a.tif", false, -1),
            embedded};
}

// In "range keeps masters" the range {1, 2} means pages 2 and 3: box 2 on page 1 drops out, while
// master box 1 stays and stands for boxes 4 and 6. Without masters box 4 is the first left with
// /a.tif, and on page 3 alone it is box 6.
TEST(ToolsPictureList, FiltersByStatusPagesMastersAndRepeats) {
    const struct {
        const char* name;
        ToolsListFilter filter;
        std::vector<long> expected;
    } cases[] = {
        {"all", {}, {1, 2, 3, 5, 7}},
        {"OK only", {ToolsShowOK}, {1}},
        {"missing only", {ToolsShowMissing}, {2, 5}},
        {"modified only", {ToolsShowModified}, {3}},
        {"range keeps masters", {ToolsShowAll, ToolsShowPageRange, 1, 2}, {1, 3, 5, 7}},
        {"no masters", {ToolsShowAll, ToolsShowAllPages, 0, 0, false}, {2, 3, 4, 5, 7}},
        // The first box of /a.tif is on a master page: the file is still
        // listed, through the first box in range.
        {"range without masters", {ToolsShowAll, ToolsShowPageRange, 2, 2, false}, {5, 6, 7}},
        {"OK without masters", {ToolsShowOK, ToolsShowAllPages, 0, 0, false}, {4}},
        {"page 1 only", {ToolsShowAll, ToolsShowPageRange, 0, 0, false}, {2}},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(BuildToolsPictureList(layout(), c.filter)), c.expected) << c.name;
}

// Only the first box of a file carries the count in the full list; the repeats hold -1. Whichever
// box is shown must take the count over: /a.tif has three boxes, so it is 2. A file used once,
// such as /b.tif, has 0.
TEST(ToolsPictureList, ARowStandsForEveryBoxOfItsFile) {
    const auto rows = BuildToolsPictureList(layout(), {ToolsShowAll, ToolsShowPageRange, 2, 2, false});
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[1].pictureID, 6);
    EXPECT_EQ(rows[1].occurrenciesCount, 2);  // was -1 in the full list
    EXPECT_EQ(BuildToolsPictureList(layout(), {}).front().occurrenciesCount, 2);
    EXPECT_EQ(BuildToolsPictureList(layout(), {})[1].occurrenciesCount, 0);
    EXPECT_TRUE(BuildToolsPictureList({}, {}).empty());
}

// Names compare without case and by number, giving A1, a2, a10. An unknown key leaves the order
// alone, and equal keys keep theirs even when descending, so that is not a plain reversal.
TEST(ToolsPictureList, SortsByTheChosenKey) {
    auto named = [](long id, const QString& name, long page, const QString& folder) {
        PicInfo r = box(id, page, 0, "/x/" + name);
        r.folderString = folder;
        r.formatString = QStringLiteral("TIFF");
        return r;
    };
    const std::vector<PicInfo> rows = {named(1, "a10", 2, "B"), named(2, "a2", 1, "a"), named(3, "A1", 3, "c")};
    // The folder is a null string. As the first row's value it leaves the list unsorted, giving 4,
    // 1, 2; in a later row it sorts as empty, ahead of "a" and "B", giving 4, 2, 1.
    PicInfo nullFirst = named(4, "z", 1, QString());
    const struct {
        const char* name;
        std::vector<PicInfo> rows;
        long type, order;
        std::vector<long> expected;
    } cases[] = {
        {"document order", rows, 0, 0, {1, 2, 3}},
        {"out of range", rows, 8, 0, {1, 2, 3}},
        {"natural names", rows, 3, 0, {3, 2, 1}},
        {"natural names descending", rows, 3, 1, {1, 2, 3}},
        {"folder ignores case", rows, 1, 0, {2, 1, 3}},
        {"page", rows, 5, 0, {2, 1, 3}},
        {"page descending", rows, 5, 1, {3, 1, 2}},
        {"equal keys keep their order", rows, 2, 1, {1, 2, 3}},
        {"first value nil", {nullFirst, rows[0], rows[1]}, 1, 0, {4, 1, 2}},
        {"later nil sorts as empty", {rows[0], nullFirst, rows[1]}, 1, 0, {4, 2, 1}},
    };
    for (const auto& c : cases) {
        // The sort works in place and the table of cases is const, so each case sorts its own
        // copy.
        std::vector<PicInfo> sorted = c.rows;
        SortToolsPicList(sorted, c.type, c.order);
        EXPECT_EQ(ids(sorted), c.expected) << c.name;
    }
}

TEST(ToolsPictureList, TotalsAndPageRange) {
    EXPECT_EQ(ToolsListTotalsText(0, 0), "No images to display");
    EXPECT_EQ(ToolsListTotalsText(1, 1), "1 image; 1 selected");
    EXPECT_EQ(ToolsListTotalsText(12, 3), "12 images; 3 selected");
    // The range holds indexes from 0, so 0 to 0 is shown as page 1 to page 1.
    EXPECT_EQ(ShowPagesRangeButtonTitle(0, 0), QString::fromUtf8("1 \u2014 1"));

    // A range may not run backwards, so the other end is pulled along: choosing 4 as "from" in {1,
    // 2} moves "to" up to 4.
    const PageRange from = PageRangeAfterChoosingFrom({1, 2}, 4);
    EXPECT_EQ(from.fromPage, 4);
    EXPECT_EQ(from.toPage, 4);
    // The same downwards: choosing 1 as "to" in {3, 5} brings "from" down to 1.
    const PageRange to = PageRangeAfterChoosingTo({3, 5}, 1);
    EXPECT_EQ(to.fromPage, 1);
    EXPECT_EQ(to.toPage, 1);
    // Here 5 lies beyond "from", so the range merely widens and "from" stays at 1.
    EXPECT_EQ(PageRangeAfterChoosingTo({1, 2}, 5).fromPage, 1);
}

}  // namespace
