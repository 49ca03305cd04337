// The picture list model over the display list and the plain table that
// shows it: rows follow the inventory's notices, selection follows the
// records' hilited flags both ways.
#include "browser/PictureAttributes.h"
#include "browser/PictureListModel.h"
#include "browser/PictureListTable.h"
#include "core/LumoraPlugin.h"
#include "core/Main.h"

#include <QApplication>
#include <QDialog>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The application is made once, on first use, and is never deleted; one that already exists is
// reused, since Qt allows a single instance. The arguments are static because QApplication keeps
// referring to them for as long as it lives.
QApplication& App() {
    static int argc = 1;
    static char name[] = "browser_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

PicInfo Picture(long id, const QString& name, bool hilited = false) {
    PicInfo r;
    r.pictureID = id;
    // Box and picture share one number, so each record stands for a picture with exactly one box.
    r.theboxid = id;
    r.fileNameString = name;
    r.hilited = hilited;
    return r;
}

// The inventory outlives the single test, so the fixture empties it both before and after. A test
// that leaves records, a count or an ordering behind would otherwise change the rows the next one
// sees.
class PictureListModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        DisposePictureListsInMemory();
        Inventory().displayPicCount = 0;
        window = std::make_unique<QDialog>();
        // The table is handed the window, not this widget, so the named content widget and its
        // layout are put in place before the table is built.
        auto* content = new QWidget(window.get());
        content->setObjectName(QStringLiteral("listsView"));
        content->setLayout(new QVBoxLayout);
        model = new PictureListModel(Inventory(), {PictureAttributeName, PictureAttributePath}, window.get());
        table = new PictureListTable(window.get(), *model, Inventory());
    }
    void TearDown() override {
        // The window goes first, and the widgets in it with it, so none of them is left showing
        // records while the lists are emptied.
        window.reset();
        // Takes away an ordering a test may have installed; left in place, it would sort the lists
        // of later tests too.
        Inventory().setDisplayOrder({});
        DisposePictureListsInMemory();
        Inventory().displayPicCount = 0;
    }

    // Appends records to the display list as the walk does, then says so.
    static void Append(std::initializer_list<PicInfo> records) {
        // Taken before the records go in, because the notice names the first new row and the
        // number of new rows: one record added to two is announced as (2, 1).
        const long first = Inventory().displayPicCount;
        for (const PicInfo& r : records) Inventory().displayPicList.push_back(r);
        // The count is a field apart from the list's own size. It is brought into step before the
        // notice, so a listener finds list and count in agreement.
        Inventory().displayPicCount = static_cast<long>(Inventory().displayPicList.size());
        Inventory().announceRowsAppended(first, Inventory().displayPicCount - first);
    }
    // Sends no notice and leaves the display list alone; the rows appear only once the caller runs
    // refreshDisplayList.
    static void SetFullList(std::initializer_list<PicInfo> records) {
        Inventory().fullPicList = records;
        Inventory().fullPicCount = static_cast<long>(Inventory().fullPicList.size());
    }
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (const QModelIndex& i : table->table()->selectionModel()->selectedRows()) rows.push_back(i.row());
        // The selection model promises no row order, so the rows are sorted before they are
        // compared with a fixed list.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    std::unique_ptr<QDialog> window;
    PictureListModel* model = nullptr;
    PictureListTable* table = nullptr;
};

TEST_F(PictureListModelTest, WalkProgressAppendsRowsWithoutAReset) {
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    Append({Picture(1, "a.tif"), Picture(2, "b.tif")});
    Append({Picture(3, "c.tif")});

    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(reset.count(), 0);
    // One insertion for each append, not for each record: the first covers rows 0 and 1, the
    // second row 2 alone.
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted[1][1].toInt(), 2);  // first new row
    EXPECT_EQ(inserted[1][2].toInt(), 2);  // last new row
    EXPECT_EQ(model->data(model->index(2, 0)).toString(), "c.tif");
    EXPECT_EQ(model->data(model->index(2, 0), PictureListModel::PictureIdRole).toLongLong(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), attributeTitle(PictureAttributeName));
}

TEST_F(PictureListModelTest, ANoticeOutOfStepResetsInsteadOfShowingWrongRows) {
    Append({Picture(1, "a.tif")});
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    // Replaces the list behind the model's back while it still shows the single row of a.tif.
    // Appending one row would give two rows for three records, with the old name in the first, so
    // the model must read everything again.
    Inventory().displayPicList = {Picture(7, "x.tif"), Picture(8, "y.tif"), Picture(9, "z.tif")};
    Inventory().displayPicCount = 3;
    Inventory().announceRowsAppended(2, 1);  // the views know of one row, not two
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "x.tif");
}

TEST_F(PictureListModelTest, RefreshFiltersOrdersAndResets) {
    SetFullList({Picture(1, "b.tif"), Picture(2, "a.tif")});
    // The ordering receives the whole vector and a count, and sorts just that many entries from
    // the front; entries past the count are not part of the list.
    Inventory().setDisplayOrder([](std::vector<PicInfo>& list, long count) {
        std::sort(list.begin(), list.begin() + count,
                  [](const PicInfo& x, const PicInfo& y) { return x.fileNameString < y.fileNameString; });
    });
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    // Builds the display list from the full list and then applies the ordering, so a.tif comes
    // first although it was stored second. All of this reaches the views as a single reset.
    Inventory().refreshDisplayList();
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "a.tif");
}

TEST_F(PictureListModelTest, AChangedRecordRedrawsItsRowOnly) {
    Append({Picture(1, "a.tif"), Picture(2, "b.tif")});
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    Inventory().displayPicList[1].fileNameString = "renamed.tif";
    // The notice carries a picture ID, not a row: ID 2 sits in row 1, and the model has to look it
    // up.
    Inventory().announceRecordChanged(2);
    Inventory().announceRecordChanged(99);  // not shown: nothing to redraw
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), "renamed.tif");
}

TEST_F(PictureListModelTest, TheTableShowsEveryHilitedRecordAfterARebuild) {
    // Selecting row by row used to keep only the last of two hilited rows.
    SetFullList({Picture(1, "a.tif", true), Picture(2, "b.tif"), Picture(3, "c.tif", true)});
    Inventory().refreshDisplayList();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));

    // Writing the flag alone does not reach the table; the selection follows with the notice on
    // the next line.
    Inventory().displayPicList[1].hilited = true;
    Inventory().announceSelectionChanged();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
    // Needs no separate notice from the caller: clearing the flags and updating the table come
    // with the one call.
    Inventory().deselectAll();
    EXPECT_TRUE(SelectedRows().empty());
}

TEST_F(PictureListModelTest, SelectingInTheTableSetsTheFlagsAndTellsTheInventoryOnce) {
    Append({Picture(1, "a.tif"), Picture(2, "b.tif"), Picture(3, "c.tif")});
    QSignalSpy noticed(&Inventory(), &PictureInventory::selectionChanged);
    QItemSelection rows;
    // The block spans both columns, name and path, of rows 1 and 2. selectedRows reports a row
    // only if all its columns are selected, so a block of one column would not count.
    rows.select(model->index(1, 0), model->index(2, 1));
    table->table()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);

    EXPECT_FALSE(Inventory().displayPicList[0].hilited);
    EXPECT_TRUE(Inventory().displayPicList[1].hilited);
    EXPECT_TRUE(Inventory().displayPicList[2].hilited);
    // Two flags changed, but the inventory announces it once, so its listeners do their work once
    // for a whole block.
    EXPECT_EQ(noticed.count(), 1);
    EXPECT_EQ(CountSelectedRows(), 2);
}

}  // namespace
