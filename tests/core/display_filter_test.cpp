// The display list: the five filters and the find text, their order, and
// the program-wide build from the full list and the settings.
#include "FreshRootTest.h"
#include "core/DisplayFilter.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of a test layout. The defaults make a plain linked box with status OK on page 1, so a
// row spells out only what its filter looks at.
struct Box {
    long id;
    const char* path;  // external file when non-empty
    long page = 1;     // the owner page for a pasteboard box
    long status = PictureStatusOK;
    bool pasteboard = false;
    bool master = false;
};

// Builds the record from a row. The path decides the type: "/pics/a.tif" gives an external file
// named "a.tif", and an empty path gives no external file and an empty name.
PicInfo Record(const Box& box) {
    PicInfo r;
    r.pictureID = box.id;
    r.filePathString = QString::fromUtf8(box.path);
    r.fileNameString = r.filePathString.section('/', -1);
    r.pictureInternalType =
        r.filePathString.isEmpty() ? PictureInternalTypeNoExternalFile : PictureInternalTypeExternalFile;
    r.pictureStatus = box.status;
    r.isOnPasteBoard = box.pasteboard;
    r.isInMasterPage = box.master;
    // A master box gets -997 whatever page its row names, so the 0 written for box 5 of kLayout
    // never reaches a filter.
    r.pageNumber = box.master ? -997 : box.page;
    return r;
}

std::vector<PicInfo> Records(const std::vector<Box>& boxes) {
    std::vector<PicInfo> records;
    for (const Box& box : boxes) records.push_back(Record(box));
    return records;
}

// Reduces a list to its ids, so one comparison checks which boxes were kept and their order. A
// DisplayPictureList can be passed too, as it converts to a vector of records.
std::vector<long> Ids(const std::vector<PicInfo>& records) {
    std::vector<long> ids;
    for (const PicInfo& r : records) ids.push_back(r.pictureID);
    return ids;
}

// The full list is a named local so that it is still alive while Ids reads the built list, whose
// entries may refer to its records.
std::vector<long> Shown(const std::vector<Box>& boxes, const DisplayFilterSettings& settings) {
    auto full = Records(boxes);
    return Ids(BuildDisplayList(full, long(full.size()), settings));
}

// One layout with a box of every kind the filters tell apart.
const std::vector<Box> kLayout = {
    {1, "/pics/a.tif", 1},
    {2, "/pics/b.tif", 2, PictureStatusMissing},
    {3, "/pics/a.tif", 3},  // second box of a.tif
    {4, "/pics/c.eps", 4, PictureStatusModified, /*pasteboard=*/true},
    {5, "/pics/logo.tif", 0, PictureStatusOK, false, /*master=*/true},
    {6, "", 5, PictureStatusEmbedded},
    {7, "/pics/F.TIF", 6},
};

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// The expected ids refer to kLayout and are in its order.
struct FilterCase {
    const char* name;
    DisplayFilterSettings settings;
    std::vector<long> shown;
};

// Starts from the default settings and applies one change, so a case states only what differs. The
// parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
DisplayFilterSettings With(void (*change)(DisplayFilterSettings&)) {
    DisplayFilterSettings s;
    change(s);
    return s;
}

// Both parameterised tests below run for each FilterCase, so a new row checks the build and the
// in-place filter together.
class DisplayFilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DisplayFilterTable, KeepsTheExpectedBoxesInFullListOrder) {
    EXPECT_EQ(Shown(kLayout, GetParam().settings), GetParam().shown);
}

// The walk filters its list of every record in place; it must keep what the
// filtered build keeps.
TEST_P(DisplayFilterTable, FilteringACopyInPlaceKeepsTheSameBoxes) {
    // The vector made by Records is gone after this statement, so the list needs records of its
    // own before it is filtered.
    DisplayPictureList list = Records(kLayout);
    FilterDisplayList(list, GetParam().settings);
    EXPECT_EQ(Ids(list), GetParam().shown);
}

// The expected ids come from tracing kLayout. For FiltersCombine, hiding duplicates drops 3, OK
// only drops 2, 4 and 6, and of the remaining 1, 5 and 7 only a.tif has an "a" in its name, which
// leaves 1.
INSTANTIATE_TEST_SUITE_P(
    Filters, DisplayFilterTable,
    ::testing::Values(
        FilterCase{"Defaults", {}, {1, 2, 3, 4, 5, 6, 7}},
        FilterCase{"NoPasteboard", With([](auto& s) { s.showPasteboardPictures = false; }), {1, 2, 3, 5, 6, 7}},
        FilterCase{"NoDuplicates", With([](auto& s) { s.showDuplicateEntries = false; }), {1, 2, 4, 5, 6, 7}},
        FilterCase{"OKOnly", With([](auto& s) { s.statusFilter = StatusFilterOKOnly; }), {1, 3, 5, 7}},
        FilterCase{"MissingOnly", With([](auto& s) { s.statusFilter = StatusFilterMissingOnly; }), {2}},
        FilterCase{"ModifiedOnly", With([](auto& s) { s.statusFilter = StatusFilterModifiedOnly; }), {4}},
        FilterCase{"EmbeddedOnly", With([](auto& s) { s.statusFilter = StatusFilterEmbeddedOnly; }), {6}},
        // Pop-up indexes that are no status filter (title, separator, unknown) show all.
        FilterCase{"TitleIndexShowsAll", With([](auto& s) { s.statusFilter = 0; }), {1, 2, 3, 4, 5, 6, 7}},
        FilterCase{"SeparatorIndexShowsAll", With([](auto& s) { s.statusFilter = 2; }), {1, 2, 3, 4, 5, 6, 7}},
        FilterCase{"UnknownIndexShowsAll", With([](auto& s) { s.statusFilter = 7; }), {1, 2, 3, 4, 5, 6, 7}},
        // Pages 3 to 5: the pasteboard box of page 4 counts with it; the
        // master box is left to the master-page setting.
        FilterCase{"PageRange3To5",
                   With([](auto& s) { s.showPagesType = PageFilterRange, s.fromPage = 2, s.toPage = 4; }),
                   {3, 4, 5, 6}},
        FilterCase{"PageRangeWithoutMasterPages",
                   With([](auto& s) {
                       // Range bounds count from 0 while records count pages from 1, so 2 to 4
                       // means pages 3 to 5. The range alone keeps 3, 4, 5 and 6; turning master
                       // pages off then removes box 5.
                       s.showPagesType = PageFilterRange, s.fromPage = 2, s.toPage = 4,
                       s.showMasterPagePictures = false;
                   }),
                   {3, 4, 6}},
        FilterCase{"RangeIgnoredForAllPages",
                   With([](auto& s) { s.showPagesType = PageFilterAllPages, s.fromPage = 2, s.toPage = 2; }),
                   {1, 2, 3, 4, 5, 6, 7}},
        FilterCase{"NoMasterPages", With([](auto& s) { s.showMasterPagePictures = false; }), {1, 2, 3, 4, 6, 7}},
        FilterCase{"FindIgnoresCase", With([](auto& s) { s.findText = "A.TIF"; }), {1, 3}},
        FilterCase{"FindLowerCaseMatchesCapitals", With([](auto& s) { s.findText = "f.tif"; }), {7}},
        FilterCase{"FindMatchesPartOfTheName", With([](auto& s) { s.findText = "tif"; }), {1, 2, 3, 5, 7}},
        FilterCase{"FindLooksAtTheNameNotTheFolder", With([](auto& s) { s.findText = "pics"; }), {}},
        FilterCase{
            "FiltersCombine",
            With(
                [](auto& s) { s.showDuplicateEntries = false, s.statusFilter = StatusFilterOKOnly, s.findText = "a"; }),
            {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The duplicate filter compares with the boxes already kept, so whether a
// later box of a file shows depends on what happened to the first one.
TEST(DisplayFilterDuplicates, LaterBoxShowsOnlyWhenTheFirstWasDroppedByALaterFilter) {
    DisplayFilterSettings noDuplicates;
    noDuplicates.showDuplicateEntries = false;

    // Both boxes use a.tif. With master pages shown, box 1 is kept and box 2 is its duplicate.
    // With them hidden, box 1 is never kept, so box 2 is the first of its file and shows.
    const std::vector<Box> masterFirst = {{1, "/p/a.tif", 0, PictureStatusOK, false, true}, {2, "/p/a.tif", 1}};
    EXPECT_EQ(Shown(masterFirst, noDuplicates), (std::vector<long>{1}));
    DisplayFilterSettings noMaster = noDuplicates;
    noMaster.showMasterPagePictures = false;
    EXPECT_EQ(Shown(masterFirst, noMaster), (std::vector<long>{2}));

    const std::vector<Box> pages1And3 = {{1, "/p/a.tif", 1}, {2, "/p/a.tif", 3}, {3, "/p/a.tif", 3}};
    DisplayFilterSettings page3 = noDuplicates;
    // Bounds 2 to 2 select page 3 only. Box 1 is on page 1 and falls out, box 2 is kept, and box 3
    // repeats box 2. Removing duplicates in a separate pass before the range would leave nothing.
    page3.showPagesType = PageFilterRange, page3.fromPage = 2, page3.toPage = 2;
    EXPECT_EQ(Shown(pages1And3, page3), (std::vector<long>{2}));

    // The pasteboard filter follows the same rule: box 1 is hidden, so it must not count as the
    // kept box of a.tif.
    const std::vector<Box> onPasteboardFirst = {{1, "/p/a.tif", 1, PictureStatusOK, true}, {2, "/p/a.tif", 2}};
    DisplayFilterSettings noPasteboard = noDuplicates;
    noPasteboard.showPasteboardPictures = false;
    EXPECT_EQ(Shown(onPasteboardFirst, noPasteboard), (std::vector<long>{2}));
}

TEST(DisplayFilterDuplicates, OnlyExternalFilesWithTheSamePathAreDuplicates) {
    DisplayFilterSettings noDuplicates;
    noDuplicates.showDuplicateEntries = false;
    // Embedded pictures share the empty path; different case is a different path.
    const std::vector<Box> boxes = {{1, ""}, {2, ""}, {3, "/p/a.tif"}, {4, "/p/A.tif"}, {5, "/p/a.tif"}};
    // Only box 5 goes, because its path equals that of box 3 exactly.
    EXPECT_EQ(Shown(boxes, noDuplicates), (std::vector<long>{1, 2, 3, 4}));

    // An embedded record that carries a path does not hide a linked box of it.
    auto full = Records({{1, "/p/a.tif"}, {2, "/p/a.tif"}});
    // Box 1 keeps its path but no longer counts as linked, so box 2 is the first external file
    // with that path and both must show.
    full[0].pictureInternalType = PictureInternalTypeNoExternalFile;
    EXPECT_EQ(Ids(BuildDisplayList(full, 2, noDuplicates)), (std::vector<long>{1, 2}));
}

TEST(DisplayFilterDuplicates, ManyBoxesOfFewFilesKeepOneEach) {
    std::vector<PicInfo> full;
    // Record sees an empty path here and marks the box as having no external file. The two loops
    // below therefore set the path and then the type; without the type no box would count as a
    // duplicate.
    for (long i = 0; i < 10000; ++i) full.push_back(Record({i, "", 1}));
    for (long i = 0; i < 10000; ++i) full[size_t(i)].filePathString = QString("/p/%1.tif").arg(i % 250);
    for (PicInfo& r : full) r.pictureInternalType = PictureInternalTypeExternalFile;
    DisplayFilterSettings noDuplicates;
    noDuplicates.showDuplicateEntries = false;
    const auto shown = BuildDisplayList(full, long(full.size()), noDuplicates);
    // Paths repeat every 250 boxes, so ids 0 to 249 are the first of their files. Stopping on a
    // wrong size also keeps the index below from wrapping round on an empty list.
    ASSERT_EQ(shown.size(), 250u);
    EXPECT_EQ(shown[shown.size() - 1].pictureID, 249);
}

// The count limits the build to the first records: 3 gives boxes 1 to 3. A count past the end, 100
// for 7 records, is cut to the size of the list, and a negative one gives an empty list.
TEST(DisplayFilterCount, ReadsOnlyTheRecordsInUse) {
    auto full = Records(kLayout);
    std::vector<PicInfo> none;
    const DisplayFilterSettings all;
    EXPECT_EQ(Ids(BuildDisplayList(full, 3, all)), (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(BuildDisplayList(full, 100, all).size(), full.size());
    EXPECT_TRUE(BuildDisplayList(full, -1, all).empty());
    EXPECT_TRUE(BuildDisplayList(none, 0, all).empty());
}

// The program-wide build: settings, filter state and find text in, the
// display list and its count out.
class DisplayListBuild : public lumora_test::FreshRootTest {
protected:
    // Renewing the plug-in object comes first, as it clears the settings; the default preferences
    // go in after it. The two inventory fields are then set so that status and page range hide
    // nothing.
    void SetUp() override {
        FreshRootTest::SetUp();
        LumoraGlobals::setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
        inventory.filterByStatusType = StatusFilterAll;
        inventory.showPagesType = PageFilterAllPages;
    }
    // Changes the live preferences, which the next build reads. The status filter and page range
    // are fields of the inventory instead, so a test sets those directly.
    static void setPreference(const char* key, bool value) { LumoraGlobals::getPreferencesValue().insert(key, value); }

    PictureInventory inventory;
};

TEST_F(DisplayListBuild, ReplacesTheDisplayListFromSettingsStateAndFindText) {
    inventory.fullPicList = Records(kLayout);
    // The vector now holds eight records but the count stays at seven, so box 8 must not appear.
    inventory.fullPicList.push_back(Record({8, "/pics/beyond-count.tif"}));  // not in use
    inventory.fullPicCount = long(kLayout.size());
    // A leftover entry that the build has to replace; if it appended, 99 would still be in the
    // result.
    inventory.displayPicList = Records({{99, "/old.tif"}});
    inventory.displayPicCount = 1;

    buildDisplayPictureList(inventory);
    EXPECT_EQ(Ids(inventory.displayPicList), (std::vector<long>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(inventory.displayPicCount, 7);

    // Hiding duplicates drops box 3, hiding master pages drops 5 and hiding the pasteboard drops
    // 4, which leaves 1, 2, 6 and 7.
    setPreference(SettingsKey::showDuplicateEntries, false);
    setPreference(SettingsKey::showMasterPagePictures, false);
    setPreference(SettingsKey::showPasteboardPictures, false);
    buildDisplayPictureList(inventory);
    EXPECT_EQ(Ids(inventory.displayPicList), (std::vector<long>{1, 2, 6, 7}));

    // The preferences changed above still apply. OK only cuts 1, 2, 6 and 7 down to 1 and 7, the
    // range 0 to 5 covers pages 1 to 6 and keeps both, and "F.T" matches F.TIF but not a.tif.
    inventory.filterByStatusType = StatusFilterOKOnly;
    inventory.showPagesType = PageFilterRange;
    inventory.showFromPage = 0;
    inventory.showToPage = 5;
    inventory.setFindTextSource([] { return QStringLiteral("F.T"); });
    buildDisplayPictureList(inventory);
    EXPECT_EQ(Ids(inventory.displayPicList), (std::vector<long>{7}));
    EXPECT_EQ(inventory.displayPicCount, 1);
}

TEST_F(DisplayListBuild, FileExistsLooksAtExternalEntriesInUse) {
    inventory.displayPicList = Records({{1, "/p/a.tif"}, {2, "/p/b.tif"}, {3, "/p/c.tif"}});
    inventory.displayPicList[1].pictureInternalType = PictureInternalTypeNoExternalFile;
    inventory.displayPicCount = 2;
    EXPECT_TRUE(fileExistsInDisplayPictureList(inventory, "/p/a.tif"));
    EXPECT_FALSE(fileExistsInDisplayPictureList(inventory, "/p/A.tif"));
    EXPECT_FALSE(fileExistsInDisplayPictureList(inventory, "/p/b.tif"));  // not an external file
    EXPECT_FALSE(fileExistsInDisplayPictureList(inventory, "/p/c.tif"));  // beyond the count
    // A count larger than the list must not lead the search past its end. Box 3 now lies within
    // the count, so c.tif is found.
    inventory.displayPicCount = 10;
    EXPECT_TRUE(fileExistsInDisplayPictureList(inventory, "/p/c.tif"));
}

}  // namespace
