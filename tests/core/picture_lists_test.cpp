#include "FreshRootTest.h"
#include "core/PictureLists.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

class PictureLists : public lumora_test::FreshRootTest {
protected:
    static PicInfo record(long id, const char* path = "") {
        PicInfo r;
        r.pictureID = id;
        r.filePathString = path;
        return r;
    }
    // One display entry per character; 'X' is hilited.
    static void setDisplaySelection(const std::string& pattern) {
        Inventory().displayPicList.clear();
        for (char c : pattern) {
            PicInfo r = record(long(Inventory().displayPicList.size()) + 1);
            r.hilited = c == 'X';
            Inventory().displayPicList.push_back(r);
        }
        Inventory().displayPicCount = long(pattern.size());
    }
    static std::vector<long> walkSelection() {
        std::vector<long> walked;
        for (long i = GetListFirstSelectionExtended(Inventory()); i != -1;
             i = GetListNextSelectionExtended(Inventory(), i))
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
        Inventory().displayPicCount = c.count;
        EXPECT_EQ(walkSelection(), c.walk);
        EXPECT_EQ(GetListSelectionType(Inventory()), c.type);
        EXPECT_EQ(CountSelectedRows(Inventory()), long(c.walk.size()));
        EXPECT_EQ(IsMultipleSelection(Inventory()), c.walk.size() >= 2);
    }
    setDisplaySelection("..X..X");
    EXPECT_EQ(GetListNextSelectionExtended(Inventory(), 5), -1);
    EXPECT_EQ(GetListNextSelectionExtended(Inventory(), -7), 2);
    EXPECT_EQ(GetListNextSelectionExtended(Inventory(), std::numeric_limits<long>::max()), -1);
}

TEST_F(PictureLists, MakeAndDispose) {
    Inventory().displayPicCount = 9;
    ASSERT_EQ(InitializePictureListsInMemory(Inventory(), 3), 0);
    EXPECT_EQ(Inventory().fullPicList.size(), 3u);
    EXPECT_EQ(Inventory().fullPicList[2], PicInfo());
    EXPECT_TRUE(Inventory().displayPicList.empty());
    EXPECT_TRUE(Inventory().toolsPicList.empty());
    EXPECT_EQ(Inventory().displayPicCount, 9);  // counts are the caller's

    Inventory().fullPicCount = 3;
    Inventory().toolsPicCount = 2;
    DisposePictureListsInMemory(Inventory());
    EXPECT_TRUE(Inventory().fullPicList.empty());
    EXPECT_EQ(Inventory().fullPicCount, 0);
    EXPECT_EQ(Inventory().toolsPicCount, 0);
    EXPECT_EQ(Inventory().displayPicCount, 9);  // zeroed by the program-wide reset instead

    EXPECT_NE(InitializePictureListsInMemory(Inventory(), -1), 0);
}

TEST_F(PictureLists, SyncronizeReplacesTheFirstEntryWithTheId) {
    struct Target {
        const char* name;
        std::vector<PicInfo>& list;
        long& count;
        void (*sync)(PictureInventory&, long, const PicInfo&);
    };
    const Target targets[] = {
        {"display", Inventory().displayPicList, Inventory().displayPicCount, SyncronizeOneDisplayEntry},
        {"tools", Inventory().toolsPicList, Inventory().toolsPicCount, SyncronizeOneToolsListEntry},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        t.list = {record(10, "/a"), record(20, "/b"), record(20, "/c")};
        t.list[1].hilited = true;
        t.count = 3;
        const std::vector<PicInfo> before = t.list;

        t.sync(Inventory(), 99, record(99, "/unknown"));
        EXPECT_EQ(t.list, before);

        PicInfo fresh = record(20, "/fresh");
        t.sync(Inventory(), 20, fresh);
        EXPECT_EQ(t.list[1], fresh);  // the hilited flag is replaced too
        EXPECT_EQ(t.list[2], before[2]);

        fresh.filePathString = "/changed later";
        EXPECT_EQ(t.list[1].filePathString, "/fresh");
    }
}

TEST_F(PictureLists, FullListLookupByPictureID) {
    Inventory().fullPicList = {record(5), record(7), record(7), record(8)};
    Inventory().fullPicCount = 3;
    EXPECT_EQ(GetIndexInFullPictureListByPictureID(Inventory(), 5), 0);
    EXPECT_EQ(GetIndexInFullPictureListByPictureID(Inventory(), 7), 1);   // the lower of two
    EXPECT_EQ(GetIndexInFullPictureListByPictureID(Inventory(), 8), -1);  // beyond the count
    EXPECT_EQ(GetIndexInFullPictureListByPictureID(Inventory(), 6), -1);  // unknown, not index 0

    DisposePictureListsInMemory(Inventory());
    EXPECT_EQ(GetIndexInFullPictureListByPictureID(Inventory(), 5), -1);
}

}  // namespace
