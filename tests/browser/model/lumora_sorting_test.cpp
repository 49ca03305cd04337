// Sorting of the display list, the sort choices and the Select menu.
#include "DefaultSettingsScope.h"
#include "browser/model/LumoraSorting.h"
#include "browser/model/PictureAttributes.h"
#include "core/DisplayFilter.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/ProgramState.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// Reads the first count records by index without a bounds check, so count must not exceed the
// list's size. Taking the count separately lets a test leave out spare records at the end.
std::vector<long> Ids(const std::vector<PicInfo>& list, long count) {
    std::vector<long> ids;
    for (long i = 0; i < count; ++i) ids.push_back(list[i].pictureID);
    return ids;
}

// Walks the whole vector rather than a count in use, so a flag wrongly set past the count shows up
// in the result.
std::vector<long> Selected(const std::vector<PicInfo>& list) {
    std::vector<long> ids;
    for (const PicInfo& r : list)
        if (r.hilited) ids.push_back(r.pictureID);
    return ids;
}

// Default settings and C locale, restored afterwards, over a session of its own.
class SortingTest : public testing::Test {
protected:
    static void setPreference(const QString& key, long value) { DefaultSettingsScope::setPreference(key, value); }
    // Keeps the list and its count in step. The count is read from the inventory because the
    // parameter has already been moved from.
    void setDisplayList(std::vector<PicInfo> list) {
        inventory.displayPicList = std::move(list);
        inventory.displayPicCount = long(inventory.displayPicList.size());
    }

    PictureInventory inventory;

private:
    DefaultSettingsScope settings_;
};

// ---- Sort keys ----------------------------------------------------------------

// Gives a record the value of rank 0, 1 or 2 of one attribute, chosen so that
// a sort by the wrong field or a plain string comparison misorders them.
struct KeyCase {
    // Becomes the last part of the generated test name, so it must be unique in the suite and hold
    // no spaces or punctuation.
    const char* name;
    long code;
    std::function<void(PicInfo&, int rank)> setRank;
};

// GoogleTest finds this by argument lookup and prints the name when a case fails; without it the
// parameter would appear as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs each KeyCase on the session fixture. The parameter interface is mixed in separately because
// the fixture itself has no parameter.
class SortKeys : public SortingTest, public testing::WithParamInterface<KeyCase> {};

// Ranks 2, 0, 1, 0 for ids 1..4: ids 2 and 4 tie.
std::vector<PicInfo> RankedRecords(const KeyCase& c) {
    std::vector<PicInfo> list;
    long id = 1;
    // The highest rank comes first and the tied pair is split by rank 1, so the starting order is
    // correct for neither direction.
    for (int rank : {2, 0, 1, 0}) {
        PicInfo r;
        r.pictureID = id++;
        c.setRank(r, rank);
        list.push_back(r);
    }
    return list;
}

TEST_P(SortKeys, AscendingAndDescendingKeepTiesInListOrder) {
    DisplayPictureList list = RankedRecords(GetParam());
    sortPictureList(list, 4, GetParam().code, true);
    // Ids 2 and 4 hold rank 0, id 3 rank 1 and id 1 rank 2.
    EXPECT_EQ(Ids(list, 4), (std::vector<long>{2, 4, 3, 1}));

    // Start again from the unsorted records, so that the descending result owes nothing to the
    // sort before.
    list = RankedRecords(GetParam());
    sortPictureList(list, 4, GetParam().code, false);
    // Descending is not the ascending result reversed: that would be 1, 3, 4, 2. The tied ids 2
    // and 4 keep their list order in both directions.
    EXPECT_EQ(Ids(list, 4), (std::vector<long>{1, 3, 2, 4}));
}

// Builds a setRank function for cases where one field decides the order. T is deduced from the
// field and from the values, so literals must have the field's exact type, such as 72.5f for a
// float or 999L for a long.
template <typename T, std::size_t N>
std::function<void(PicInfo&, int)> Set(T PicInfo::*field, const T (&values)[N]) {
    // Ranks run from 0 to 2 and index the array directly, so it needs exactly three values.
    static_assert(N == 3);
    // The values are copied into the closure. A braced list at the call site is a temporary that
    // is gone by the time a test runs, so capturing the reference would leave it dangling.
    return [field, values = std::to_array(values)](PicInfo& r, int rank) { r.*field = values[rank]; };
}

// A case-sensitive comparison would put "pic 10.tif" last, and one that ignores case but not
// number values would put it first. Only natural order gives 2, 10, 30.
const QString kName[] = {"Pic 2.tif", "pic 10.tif", "Pic 30.tif"};
// Every < comparison with NaN is false, so a bare < would treat NaN as equal to both 72 and 300
// and give the sort no consistent order. The expected rule is NaN before all numbers.
const float kNaNFirst[] = {std::numeric_limits<float>::quiet_NaN(), 72.0f, 300.0f};

// Values are listed from rank 0 to rank 2, the expected ascending order. Many would misorder as
// text: "1000" sorts before "999", "11" before "2" and "disk 10" before "Disk 9". Every case runs
// through the same ascending and descending test.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, SortKeys,
    testing::Values(
        KeyCase{"NameNaturalOrder", PictureAttributeName, Set(&PicInfo::fileNameString, kName)},
        KeyCase{"ThumbSortsByName", PictureAttributeThumb, Set(&PicInfo::fileNameString, kName)},
        KeyCase{"VolumeEmptyFirst", PictureAttributeVolume,
                Set(&PicInfo::volumeString, {QString(), QString("Disk 9"), QString("disk 10")})},
        KeyCase{"StatusText", PictureAttributeStatus,
                Set(&PicInfo::pictureStatusString, {QString("Missing"), QString("Modified"), QString("OK")})},
        KeyCase{"AngleNegativeFirst", PictureAttributeAngle, Set(&PicInfo::angle, {-45.0f, 0.0f, 12.5f})},
        KeyCase{"ResolutionNaNFirst", PictureAttributeResolution, Set(&PicInfo::resolution, kNaNFirst)},
        KeyCase{"EffectiveResolution", PictureAttributeEffectiveResolution,
                Set(&PicInfo::effectiveResolution, {72.5f, 150.0f, 1200.0f})},
        KeyCase{"SizeBeyond32Bits", PictureAttributeSize, Set(&PicInfo::fileSize, {999L, 1000L, 5000000000L})},
        KeyCase{"EpsColors", PictureAttributeEPSColors, Set(&PicInfo::customColorsCount, {0L, 2L, 11L})},
        KeyCase{"PageMasterFirstNotByText", PictureAttributePage,
                [](PicInfo& r, int rank) {
                    // The number decides: -997 comes before 2 and 10. Sorting by the text would
                    // give "10", "2", "A-Master", which is wrong at both ends.
                    const long pages[] = {-997, 2, 10};
                    r.pageNumber = pages[rank];
                    r.pageNumberString = rank == 0 ? "A-Master" : QString::number(pages[rank]);
                }},
        KeyCase{"DimensionsByArea", PictureAttributeDimensions,
                [](PicInfo& r, int rank) {
                    // The areas are 10, 12 and 20.
                    const long sides[][2] = {{10, 1}, {2, 6}, {1, 20}};  // widths in the opposite order
                    r.width = sides[rank][0];
                    r.height = sides[rank][1];
                }},
        KeyCase{"EpsFontsBySum", PictureAttributeEPSFonts,
                [](PicInfo& r, int rank) {
                    // The sums are 3, 4 and 5, while the first count alone runs 3, 1, 0 and would
                    // reverse the order.
                    const long counts[][2] = {{3, 0}, {1, 3}, {0, 5}};
                    r.postScriptFontsCount = counts[rank][0];
                    r.embeddedFontsCount = counts[rank][1];
                }},
        KeyCase{"ScalingByProduct", PictureAttributeScaling,
                [](PicInfo& r, int rank) {
                    // The products are 5000, 6000 and 6400. Neither scale alone gives this order,
                    // and the sums 150, 160 and 160 would leave the last two tied.
                    const float scales[][2] = {{100, 50}, {60, 100}, {80, 80}};
                    r.horizontalScale = scales[rank][0];
                    r.verticalScale = scales[rank][1];
                }},
        KeyCase{"ModifiedMissingFirst", PictureAttributeModified,
                [](PicInfo& r, int rank) {
                    // Rank 0 keeps its default, invalid date and must sort first. The other two
                    // share a day and differ by an hour, so comparing dates without times would
                    // tie them.
                    if (rank == 1) r.modifiedDate = QDateTime(QDate(2020, 5, 1), QTime(9, 0), Qt::UTC);
                    if (rank == 2) r.modifiedDate = QDateTime(QDate(2020, 5, 1), QTime(10, 0), Qt::UTC);
                }}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Text order puts "Pic 10" before "Pic 2" because '1' comes before '2'. The records start that way
// round, so a sort that ignores number values fails.
TEST(SortNaturalOrder, NumbersInNamesCompareByValueInAnyLocale) {
    // A default-constructed QLocale takes the current default, so this must be read before the
    // loop replaces it.
    const QLocale saved;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English), QLocale(QLocale::German)}) {
        QLocale::setDefault(locale);
        DisplayPictureList list = std::vector<PicInfo>(2);
        list[0].fileNameString = "Pic 10";
        list[1].fileNameString = "Pic 2";
        sortPictureList(list, 2, PictureAttributeName, true);
        EXPECT_EQ(list[0].fileNameString, "Pic 2") << locale.name().toStdString();
    }
    // The default locale is shared by the whole process. The checks in the loop do not end the
    // test on failure, so this line is still reached and later tests get their locale back.
    QLocale::setDefault(saved);
}

// The names start as c, b, a, so any sort by name would move "c" from the front.
TEST(SortLimits, UnsortableCodesAndEntriesPastTheCountStayPut) {
    DisplayPictureList list = std::vector<PicInfo>(3);
    list[0].fileNameString = "c";
    list[1].fileNameString = "b";
    list[2].fileNameString = "a";
    for (long code : {0L, 1L, 24L}) {
        sortPictureList(list, 3, code, true);
        EXPECT_EQ(list[0].fileNameString, "c") << code;
    }
    // With a count of 2 only c and b change places. The "a" in third place stays there, although
    // it would sort first, until the next call takes in the whole list.
    sortPictureList(list, 2, PictureAttributeName, true);
    EXPECT_EQ(list[0].fileNameString, "b");
    EXPECT_EQ(list[2].fileNameString, "a");
    sortPictureList(list, 99, PictureAttributeName, true);  // a count beyond the list is clamped
    EXPECT_EQ(list[0].fileNameString, "a");
}

// ---- Sorting by the settings ------------------------------------------------

std::vector<PicInfo> PagedRecords(std::initializer_list<long> pages) {
    // Ids follow the position from 1, so an expected id list reads as positions in the original
    // order.
    std::vector<PicInfo> list;
    long id = 1;
    for (long page : pages) {
        PicInfo r;
        r.pictureID = id++;
        r.pageNumber = page;
        list.push_back(r);
    }
    return list;
}

TEST_F(SortingTest, SortFileListFollowsTheSettings) {
    struct Case {
        long attribute;
        long order;
        std::vector<long> ids;
    };
    // With pages 3, 1, 2 for ids 1 to 3, ascending gives ids 2, 3, 1. No sort attribute, or an
    // order that is neither of the two known ones, leaves the list as it was.
    const Case cases[] = {
        {PictureAttributePage, SortOrderAscending, {2, 3, 1}},
        {PictureAttributePage, SortOrderDescending, {1, 3, 2}},
        {PictureAttributeNone, SortOrderAscending, {1, 2, 3}},
        {PictureAttributePage, 2, {1, 2, 3}},  // an order set outside the program
    };
    for (const Case& c : cases) {
        // The sort works in place, so each case needs the unsorted list again.
        setDisplayList(PagedRecords({3, 1, 2}));
        setPreference(SettingsKey::sortAttribute, c.attribute);
        setPreference(SettingsKey::sortOrder, c.order);
        SortFileList(inventory);
        EXPECT_EQ(Ids(inventory.displayPicList, 3), c.ids) << c.attribute << "/" << c.order;
    }
}

// Pages 2, 1, 2, 1, 3 belong to ids 1 to 5, so ids 1 and 3 tie, and so do 2 and 4.
TEST_F(SortingTest, ForceResortFiltersAgainThenSortsWithTiesInFullListOrder) {
    inventory.fullPicList = PagedRecords({2, 1, 2, 1, 3});
    // Id 5 is the one the pasteboard setting below must filter out.
    inventory.fullPicList[4].isOnPasteBoard = true;
    inventory.fullPicList.push_back(PicInfo());  // a spare record past the count
    // The count is one less than the vector's size, so a filter that walks the vector would let
    // the spare record into the display list.
    inventory.fullPicCount = 5;
    inventory.filterByStatusType = StatusFilterAll;
    inventory.showPagesType = PageFilterAllPages;
    setPreference(SettingsKey::showPasteboardPictures, false);
    // A stale display list that the first resort must replace, not sort or extend.
    setDisplayList(PagedRecords({9}));

    ForceResortOfPictureList(inventory);  // the default sort: page, ascending
    EXPECT_EQ(Ids(inventory.displayPicList, inventory.displayPicCount), (std::vector<long>{2, 4, 1, 3}));
    setPreference(SettingsKey::sortOrder, SortOrderDescending);
    // Each call fills the display list from the full list again, so the ties come out as 1, 3 and
    // 2, 4 whatever order the previous sort left. Going back to ascending below must therefore
    // repeat the first result.
    ForceResortOfPictureList(inventory);
    EXPECT_EQ(Ids(inventory.displayPicList, inventory.displayPicCount), (std::vector<long>{1, 3, 2, 4}));
    setPreference(SettingsKey::sortOrder, SortOrderAscending);
    ForceResortOfPictureList(inventory);
    EXPECT_EQ(Ids(inventory.displayPicList, inventory.displayPicCount), (std::vector<long>{2, 4, 1, 3}));
}

// ---- Sort choices -----------------------------------------------------------------

TEST(SortChoices, PopUpItemsMapToCodesAndBack) {
    // Items 1 and 20 map to the item plus one, but item 21 breaks that pattern and gives the
    // volume code. Items 0 and 22, on either side of the range, give no code.
    EXPECT_EQ(sortAttributeForPopUpItem(0), std::nullopt);
    EXPECT_EQ(sortAttributeForPopUpItem(1), 2);
    EXPECT_EQ(sortAttributeForPopUpItem(20), 21);
    EXPECT_EQ(sortAttributeForPopUpItem(21), PictureAttributeVolume);
    EXPECT_EQ(sortAttributeForPopUpItem(22), std::nullopt);
    for (long item = 1; item <= 21; ++item)
        EXPECT_EQ(popUpItemForSortAttribute(*sortAttributeForPopUpItem(item)), item);
    // Code 22 is what item 21 would give by the plus-one pattern; it has no item, like the other
    // codes here.
    for (long code : {0L, 1L, 22L, 24L}) EXPECT_EQ(popUpItemForSortAttribute(code), std::nullopt) << code;
}

TEST(SortChoices, HeaderClicksFlipTheSortedColumnAndKeepTheDirectionForAnother) {
    // The functions return a new choice and leave their input alone, so start and once can serve
    // several clicks below.
    const SortChoice start{PictureAttributePage, SortOrderAscending};
    const SortChoice once = sortChoiceAfterHeaderClick(start, PictureAttributePage);
    EXPECT_EQ(once.order, SortOrderDescending);
    EXPECT_EQ(sortChoiceAfterHeaderClick(once, PictureAttributePage).order, SortOrderAscending);
    const SortChoice other = sortChoiceAfterHeaderClick(once, PictureAttributeName);
    EXPECT_EQ(other.attribute, PictureAttributeName);
    // once was descending, so the new column takes over descending and does not begin again at
    // ascending.
    EXPECT_EQ(other.order, SortOrderDescending);
    EXPECT_EQ(sortChoiceAfterHeaderClick(start, PictureAttributeNone).attribute, PictureAttributeNone);
    EXPECT_EQ(toggledSortOrder(5), SortOrderAscending);  // a stray order starts again ascending
}

// ---- Select menu ------------------------------------------------------------------

std::vector<PicInfo> Pictures(long n) {
    // The record at index i has id i + 1, which is why indices and expected ids below differ by
    // one.
    std::vector<PicInfo> list(n);
    for (long i = 0; i < n; ++i) list[i].pictureID = i + 1;
    return list;
}

TEST(SelectMenu, AllNoneAndInvert) {
    DisplayPictureList list = Pictures(12);
    // These indices are ids 1, 4, 5, 9 and 12; inverting must select exactly the other seven.
    for (long i : {0, 3, 4, 8, 11}) list[i].hilited = true;
    invertPictureSelection(list, 12);
    EXPECT_EQ(Selected(list), (std::vector<long>{2, 3, 6, 7, 8, 10, 11}));
    selectNoPictures(list, 12);
    EXPECT_TRUE(Selected(list).empty());
    selectAllPictures(list, 10);  // only the entries in use
    // Ids 11 and 12 lie past the count of 10. They were cleared by the step before and must stay
    // so.
    EXPECT_EQ(Selected(list), (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// The first selected record, id 2, supplies the format. Ids 3 and 5 match it, the latter
// regardless of case, while id 4 is an EPS that stays only because it was already selected.
TEST(SelectMenu, SameFormatAddsToTheSelection) {
    DisplayPictureList list = Pictures(5);
    const char* formats[] = {"TIFF", "JPEG", "JPEG", "EPS", "jpeg"};
    for (int i = 0; i < 5; ++i) list[i].formatString = formats[i];
    list[0].hilited = false;
    list[1].hilited = true;  // first selected: a JPEG
    list[3].hilited = true;
    EXPECT_TRUE(selectPicturesMatchingFirstSelected(list, 5, PictureAttributeFormat));
    EXPECT_EQ(Selected(list), (std::vector<long>{2, 3, 4, 5}));
}

// The function fills three records: the reference, one that must match it and one that must not.
// Fields it leaves alone keep their defaults, which some cases use as the missing value.
struct MatchCase {
    const char* name;
    long code;
    std::function<void(PicInfo& reference, PicInfo& same, PicInfo& other)> set;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectSame : public testing::TestWithParam<MatchCase> {};

TEST_P(SelectSame, AddsOnlyEqualValues) {
    DisplayPictureList list = Pictures(3);
    GetParam().set(list[0], list[1], list[2]);
    // Only the reference is selected, which makes it the first selected record and so the source
    // of the value to match.
    list[0].hilited = true;
    selectPicturesMatchingFirstSelected(list, 3, GetParam().code);
    EXPECT_EQ(Selected(list), (std::vector<long>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(ByKind, SelectSame,
                         testing::Values(MatchCase{"NameIgnoresCase", PictureAttributeName,
                                                   [](PicInfo& a, PicInfo& b, PicInfo& c) {
                                                       // The third name begins with the whole reference
                                                       // name, so a prefix match would wrongly select it.
                                                       a.fileNameString = "A.TIF";
                                                       b.fileNameString = "a.tif";
                                                       c.fileNameString = "a.tiff";
                                                   }},
                                         MatchCase{"ResolutionByNumberNotText", PictureAttributeResolution,
                                                   [](PicInfo& a, PicInfo& b, PicInfo& c) {
                                                       // The texts are set to mislead: the record that must
                                                       // match has a different text, and the one that must
                                                       // not has the same text as the reference.
                                                       a.resolution = 300;
                                                       a.resolutionString = "300";
                                                       b.resolution = 300.0f;
                                                       b.resolutionString = "300.0";
                                                       c.resolution = 300.5f;
                                                       c.resolutionString = "300";
                                                   }},
                                         MatchCase{"MissingTextMatchesEmptyOnly", PictureAttributeProfile,
                                                   [](PicInfo&, PicInfo& b, PicInfo& c) {
                                                       // The reference keeps its default string, which must
                                                       // count as equal to an empty one.
                                                       b.colorProfileString = "";
                                                       c.colorProfileString = "sRGB";
                                                   }},
                                         MatchCase{"MissingDateMatchesMissingOnly", PictureAttributeModified,
                                                   [](PicInfo&, PicInfo&, PicInfo& c) {
                                                       // The first two records keep invalid dates and must
                                                       // match each other. Any valid date would do for the
                                                       // third.
                                                       c.modifiedDate = QDateTime::currentDateTimeUtc();
                                                   }},
                                         MatchCase{"SameInstantInAnotherZone", PictureAttributeModified,
                                                   [](PicInfo& a, PicInfo& b, PicInfo& c) {
                                                       // Noon UTC and 13:00 at an offset of one hour are
                                                       // the same instant, so they match. One second later
                                                       // does not.
                                                       a.modifiedDate =
                                                           QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC);
                                                       b.modifiedDate = a.modifiedDate.toOffsetFromUtc(3600);
                                                       c.modifiedDate = a.modifiedDate.addSecs(1);
                                                   }},
                                         MatchCase{"DimensionsByArea", PictureAttributeDimensions,
                                                   [](PicInfo& a, PicInfo& b, PicInfo& c) {
                                                       // The areas are 200, 200 and 220. The third record
                                                       // shares the reference's width, so matching by width
                                                       // would pick the wrong one.
                                                       a.width = 20, a.height = 10;
                                                       b.width = 10, b.height = 20;
                                                       c.width = 20, c.height = 11;
                                                   }},
                                         MatchCase{"UnknownCodeUsesTheName", 30,
                                                   [](PicInfo& a, PicInfo& b, PicInfo& c) {
                                                       // Code 30 falls back to the name. Only the reference
                                                       // gets a format, so a fallback to the format would
                                                       // not select the second record.
                                                       a.fileNameString = b.fileNameString = "x.png";
                                                       a.formatString = "PNG";
                                                       c.fileNameString = "y.png";
                                                   }}),
                         [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// With no selected record there is no value to match, so the call reports false and sets no flag.
TEST(SelectMenu, SameAnythingWithNothingSelectedChangesNothing) {
    DisplayPictureList list = Pictures(3);
    EXPECT_FALSE(selectPicturesMatchingFirstSelected(list, 3, PictureAttributeName));
    EXPECT_TRUE(Selected(list).empty());
}

TEST(SelectMenu, MenuItemsMapToCodes) {
    // Items 4 and 26 border the mapped items, which start at 5 with the angle and end at 25 with
    // the volume.
    for (long item : {0L, 1L, 2L, 3L, 4L, 26L}) EXPECT_EQ(selectAttributeForMenuItem(item), std::nullopt) << item;
    EXPECT_EQ(selectAttributeForMenuItem(5), PictureAttributeAngle);
    EXPECT_EQ(selectAttributeForMenuItem(13), PictureAttributeFormat);
    EXPECT_EQ(selectAttributeForMenuItem(24), PictureAttributeStatus);
    EXPECT_EQ(selectAttributeForMenuItem(25), PictureAttributeVolume);
}

TEST_F(SortingTest, SelectActionChangesTheDisplayListAndTellsTheViews) {
    std::vector<PicInfo> list = Pictures(4);
    list[0].volumeString = "Work";
    list[2].volumeString = "work";
    list[0].hilited = true;
    setDisplayList(list);
    std::vector<std::vector<long>> selectionNoticed;
    // Serves as the connection's context. It is declared after the vector, so it is destroyed
    // first and ends the connection before the captured vector goes; the inventory, a fixture
    // member, outlives both.
    QObject listener;
    QObject::connect(&inventory, &PictureInventory::selectionChanged, &listener,
                     [&] { selectionNoticed.push_back(Selected(inventory.displayPicList)); });

    // Id 3 matches "Work" regardless of case; ids 2 and 4 have no volume and stay unselected.
    selectPopUpAction(inventory, SelectMenuItemVolume);
    EXPECT_EQ(Selected(inventory.displayPicList), (std::vector<long>{1, 3}));
    selectPopUpAction(inventory, 3);  // no action, but the views are still refreshed
    EXPECT_EQ(Selected(inventory.displayPicList), (std::vector<long>{1, 3}));
    selectPopUpAction(inventory, SelectMenuItemInvert);
    EXPECT_EQ(Selected(inventory.displayPicList), (std::vector<long>{2, 4}));

    // One notice per action, after the flags changed.
    EXPECT_EQ(selectionNoticed, (std::vector<std::vector<long>>{{1, 3}, {1, 3}, {2, 4}}));
}

}  // namespace
