// The display list's entries: references to the full list's records, or
// records of their own, and what ordering, filtering and copying do to each.
#include "core/DisplayPictureList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

PicInfo Record(long id) {
    PicInfo r;
    r.pictureID = id;
    r.fileNameString = QString::number(id);
    return r;
}

std::vector<long> Ids(const DisplayPictureList& list) {
    std::vector<long> ids;
    for (const PicInfo& r : list) ids.push_back(r.pictureID);
    return ids;
}

class DisplayPictureListTest : public testing::Test {
protected:
    // The list needs its full list before references are added. References are indexes, not ids:
    // 3, 1 and 2 give ids 4, 2 and 3, an order unlike the full list's.
    void SetUp() override {
        full = {Record(1), Record(2), Record(3), Record(4)};
        list.referTo(full);
        for (size_t i : {3u, 1u, 2u}) list.appendReference(i);
    }
    std::vector<PicInfo> full;
    DisplayPictureList list;
};

TEST_F(DisplayPictureListTest, EntriesAreTheFullListsRecords) {
    EXPECT_EQ(Ids(list), (std::vector<long>{4, 2, 3}));
    // Changes pass both ways, since an entry is the full list's record itself.
    list[0].hilited = true;
    EXPECT_TRUE(full[3].hilited);
    full[1].fileNameString = "renamed";
    EXPECT_EQ(list[1].fileNameString, "renamed");
}

TEST_F(DisplayPictureListTest, OrderingAndFilteringMoveEntriesNeverRecords) {
    // Each number is the old position of the entry that moves there: from 4, 2, 3, positions 2, 0
    // and 1 give 3, 4, 2.
    list.reorder({2, 0, 1});
    EXPECT_EQ(Ids(list), (std::vector<long>{3, 4, 2}));
    list.keepIf([](const PicInfo& r) { return r.pictureID != 4; });
    EXPECT_EQ(Ids(list), (std::vector<long>{3, 2}));
    EXPECT_EQ(&list[0], &full[2]);
    for (long id = 1; id <= 4; ++id) EXPECT_EQ(full[size_t(id - 1)].pictureID, id) << "the full list kept its order";
}

TEST_F(DisplayPictureListTest, ACopyHoldsCopiesOfTheRecords) {
    const DisplayPictureList copy = list;
    // Converting to a vector copies the records as well, so the later rename reaches neither copy.
    const std::vector<PicInfo> records = list;
    full[3].fileNameString = "changed";
    EXPECT_EQ(copy[0].fileNameString, "4");
    EXPECT_EQ(records[0].fileNameString, "4");
    EXPECT_EQ(Ids(copy), Ids(list));
}

TEST_F(DisplayPictureListTest, ReplacingByAnotherRecordTakesACopy) {
    list.replace(1, full[1]);  // the entry is that record already
    EXPECT_EQ(&list[1], &full[1]);

    PicInfo other = Record(2);
    other.fileNameString = "other";
    // This record is outside the full list, so the entry becomes a copy: later changes to the
    // source or to full[1] must not show in it.
    list.replace(1, other);
    other.fileNameString = "changed later";
    full[1].fileNameString = "full changed";
    EXPECT_EQ(list[1].fileNameString, "other");
    EXPECT_NE(&list[1], &full[1]);
}

}  // namespace
