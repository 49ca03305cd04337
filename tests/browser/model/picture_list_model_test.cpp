// The picture list model over the display list: rows follow the
// inventory's notices (the list view's selection is in browser_views_test).
#include "browser/model/PictureAttributes.h"
#include "browser/model/PictureListModel.h"
#include "core/PictureInventory.h"

#include "BrowserTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace {

using browser_test::Picture;

// A model with two columns over an inventory that each test fills by hand. The tests change the
// inventory's lists first and then announce the change, since the model learns of changes through
// the notices.
class PictureListModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object has to exist before the model is made.
        browser_test::App();
        // Model column 0 shows the name and column 1 the path; the indexes in the tests rely on
        // this order.
        owned = std::make_unique<PictureListModel>(inventory,
                                                   std::vector<long>{PictureAttributeName, PictureAttributePath});
        model = owned.get();
    }

    // Appends records to the display list as the walk does, then says so.
    void Append(std::initializer_list<PicInfo> records) {
        // Taken before the records go in, as it is the row number of the first new one. List and
        // count must both be up to date before the notice, because the model may read them while
        // handling it. With two rows shown, appending one announces first row 2 and count 1.
        const long first = inventory.displayPicCount;
        for (const PicInfo& r : records) inventory.displayPicList.push_back(r);
        inventory.displayPicCount = static_cast<long>(inventory.displayPicList.size());
        inventory.announceRowsAppended(first, inventory.displayPicCount - first);
    }
    // Fills the full list only and sends no notice; the rows appear when the display list is
    // refreshed from it.
    void SetFullList(std::initializer_list<PicInfo> records) {
        inventory.fullPicList = records;
        inventory.fullPicCount = static_cast<long>(inventory.fullPicList.size());
    }
    // Declared before the model that is built on it, so it is destroyed after the model.
    PictureInventory inventory;
    std::unique_ptr<PictureListModel> owned;
    PictureListModel* model = nullptr;
};

// Each walk step must arrive as an insertion, because a reset would make an attached view drop its
// selection and scroll position.
TEST_F(PictureListModelTest, WalkProgressAppendsRowsWithoutAReset) {
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    Append({Picture(1, "a.tif"), Picture(2, "b.tif")});
    Append({Picture(3, "c.tif")});

    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(reset.count(), 0);
    // The signal's arguments are parent, first and last row, so positions 1 and 2 are the ones
    // read below.
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted[1][1].toInt(), 2);  // first new row
    EXPECT_EQ(inserted[1][2].toInt(), 2);  // last new row
    EXPECT_EQ(model->data(model->index(2, 0)).toString(), "c.tif");
    EXPECT_EQ(model->data(model->index(2, 0), PictureListModel::PictureIdRole).toLongLong(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), attributeTitle(PictureAttributeName));
}

// U+202E turns the following text right to left, so the name would read as if it ended in "jpg".
// Both columns must show the replacement character U+FFFD in its place.
TEST_F(PictureListModelTest, NamesAndPathsShowTheirDirectionControls) {
    PicInfo spoofed = Picture(1, "a.tif");
    spoofed.fileNameString = QStringLiteral("photo\u202Egpj.exe");
    spoofed.filePathString = QStringLiteral("/p/photo\u202Egpj.exe");
    Append({spoofed});
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("photo\uFFFDgpj.exe"));
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("/p/photo\uFFFDgpj.exe"));
}

TEST_F(PictureListModelTest, ANoticeOutOfStepResetsInsteadOfShowingWrongRows) {
    Append({Picture(1, "a.tif")});
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    // Replaces the rows without telling the model, which still counts one.
    inventory.displayPicList = {Picture(7, "x.tif"), Picture(8, "y.tif"), Picture(9, "z.tif")};
    inventory.displayPicCount = 3;
    // The notice says the new row is number 2, but the model's next row would be 1. Inserting
    // there would leave a gap, so the model has to read all three rows anew.
    inventory.announceRowsAppended(2, 1);  // the views know of one row, not two
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "x.tif");
}

TEST_F(PictureListModelTest, RefreshFiltersOrdersAndResets) {
    SetFullList({Picture(1, "b.tif"), Picture(2, "a.tif")});
    // Sorts row numbers, not records, so the list stays unchanged while the comparison reads it.
    // For "b.tif", "a.tif" the numbers become {1, 0}, and reorder then applies them.
    inventory.setDisplayOrder([](DisplayPictureList& list, long count) {
        std::vector<long> order(static_cast<size_t>(count));
        std::iota(order.begin(), order.end(), 0L);
        std::sort(order.begin(), order.end(),
                  [&list](long x, long y) { return list[size_t(x)].fileNameString < list[size_t(y)].fileNameString; });
        list.reorder(order);
    });
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    inventory.refreshDisplayList();
    // Building and ordering together cause one reset, so views do not see the unsorted rows in
    // between.
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "a.tif");
}

// The notice carries a picture ID, not a row: ID 2 is found in row 1.
TEST_F(PictureListModelTest, AChangedRecordRedrawsItsRowOnly) {
    Append({Picture(1, "a.tif"), Picture(2, "b.tif")});
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    inventory.displayPicList[1].fileNameString = "renamed.tif";
    inventory.announceRecordChanged(2);
    inventory.announceRecordChanged(99);  // not shown: nothing to redraw
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), "renamed.tif");
}

}  // namespace
