#include "FreshRootTest.h"
#include "core/PictureLists.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// The helpers work on the inventory they are handed; the plug-in object's
// stays empty, so a helper that reached it instead would find nothing.
class PictureLists : public lumora_test::FreshRootTest {
protected:
    PictureInventory inventory;

    static PicInfo record(long id, const char* path = "") {
        PicInfo r;
        r.pictureID = id;
        r.filePathString = path;
        return r;
    }
    // One display entry per character; 'X' is hilited.
    void setDisplaySelection(const std::string& pattern) {
        inventory.displayPicList.clear();
        for (char c : pattern) {
            PicInfo r = record(long(inventory.displayPicList.size()) + 1);
            r.hilited = c == 'X';
            inventory.displayPicList.push_back(r);
        }
        inventory.displayPicCount = long(pattern.size());
    }
    std::vector<long> walkSelection() {
        std::vector<long> walked;
        for (long i = GetListFirstSelectionExtended(inventory); i != -1; i = GetListNextSelectionExtended(inventory, i))
            walked.push_back(i);
        return walked;
    }
};

TEST_F(PictureLists, SelectionHelpers) {
    struct Case {
        std::string pattern;
        long count;  // entries in use; may be fewer than the pattern
        std::vector<long> walk;
        SelectionType type;
    };
    const Case cases[] = {
        {"", 0, {}, SelectionTypeNone},
        {"....", 4, {}, SelectionTypeNone},
        {"..X.", 4, {2}, SelectionTypeSingle},
        {"..X..X", 6, {2, 5}, SelectionTypeMultiple},
        {"XXX", 3, {0, 1, 2}, SelectionTypeMultiple},
        {"X...X", 3, {0}, SelectionTypeSingle},  // entries past the count are not in use
        {"X..", 10, {0}, SelectionTypeSingle},   // a count past the list never reads beyond it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern + " count " + std::to_string(c.count));
        setDisplaySelection(c.pattern);
        inventory.displayPicCount = c.count;
        EXPECT_EQ(walkSelection(), c.walk);
        EXPECT_EQ(GetListSelectionType(inventory), c.type);
        EXPECT_EQ(CountSelectedRows(inventory), long(c.walk.size()));
        EXPECT_EQ(IsMultipleSelection(inventory), c.walk.size() >= 2);
    }
    setDisplaySelection("..X..X");
    EXPECT_EQ(GetListNextSelectionExtended(inventory, 5), -1);
    EXPECT_EQ(GetListNextSelectionExtended(inventory, -7), 2);
    EXPECT_EQ(GetListNextSelectionExtended(inventory, std::numeric_limits<long>::max()), -1);
}

TEST_F(PictureLists, MakeAndDispose) {
    inventory.displayPicCount = 9;
    ASSERT_TRUE(InitializePictureListsInMemory(inventory, 3).ok());
    EXPECT_EQ(inventory.fullPicList.size(), 3u);
    EXPECT_EQ(inventory.fullPicList[2], PicInfo());
    EXPECT_TRUE(inventory.displayPicList.empty());
    EXPECT_TRUE(inventory.toolsPicList.empty());
    EXPECT_EQ(inventory.displayPicCount, 9);  // counts are the caller's

    inventory.fullPicCount = 3;
    inventory.toolsPicCount = 2;
    DisposePictureListsInMemory(inventory);
    EXPECT_TRUE(inventory.fullPicList.empty());
    EXPECT_EQ(inventory.fullPicCount, 0);
    EXPECT_EQ(inventory.toolsPicCount, 0);
    EXPECT_EQ(inventory.displayPicCount, 9);  // zeroed by the program-wide reset instead

    EXPECT_FALSE(InitializePictureListsInMemory(inventory, -1).ok());
}

TEST_F(PictureLists, SyncronizeReplacesTheFirstEntryWithTheId) {
    // The display and the tools list hold their entries differently; both are checked alike.
    const auto check = [this](const char* name, auto& list, long& count,
                              void (*sync)(PictureInventory&, long, const PicInfo&)) {
        SCOPED_TRACE(name);
        list = {record(10, "/a"), record(20, "/b"), record(20, "/c")};
        list[1].hilited = true;
        count = 3;
        const std::vector<PicInfo> before = list;

        sync(inventory, 99, record(99, "/unknown"));
        EXPECT_EQ(std::vector<PicInfo>(list), before);

        PicInfo fresh = record(20, "/fresh");
        sync(inventory, 20, fresh);
        EXPECT_EQ(list[1], fresh);  // the hilited flag is replaced too
        EXPECT_EQ(list[2], before[2]);

        fresh.filePathString = "/changed later";
        EXPECT_EQ(list[1].filePathString, "/fresh");
    };
    check("display", inventory.displayPicList, inventory.displayPicCount, SyncronizeOneDisplayEntry);
    check("tools", inventory.toolsPicList, inventory.toolsPicCount, SyncronizeOneToolsListEntry);
}

TEST_F(PictureLists, FullListLookupByPictureID) {
    inventory.fullPicList = {record(5), record(7), record(7), record(8)};
    inventory.fullPicCount = 3;
    EXPECT_EQ(GetIndexInFullPictureListByPictureID(inventory, 5), 0);
    EXPECT_EQ(GetIndexInFullPictureListByPictureID(inventory, 7), 1);   // the lower of two
    EXPECT_EQ(GetIndexInFullPictureListByPictureID(inventory, 8), -1);  // beyond the count
    EXPECT_EQ(GetIndexInFullPictureListByPictureID(inventory, 6), -1);  // unknown, not index 0

    DisposePictureListsInMemory(inventory);
    EXPECT_EQ(GetIndexInFullPictureListByPictureID(inventory, 5), -1);
}

}  // namespace
