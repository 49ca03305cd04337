// The tools rows' controls over a small layout: a click on a painted row's
// show-in-layout button reaches the host, the actions pull-down selects its
// row alone and enables its items by status, the selection button toggles
// its row, and the candidate controls stay within the found files.
#include "RootSettings.h"
#include "WalkFixture.h"

#include "platform/TempFiles.h"
#include "tools/RegisteredTools.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/link/LinkTools.h"
#include "tools/rename/RenameTool.h"
#include "tools/table/RelinkAndUpdate.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsRowActions.h"
#include "tools/table/ToolsRowDelegate.h"
#include "tools/table/ToolsTableCellView.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using lumora_test::DiskPicture;
using lumora_test::OnePageLayout;
using lumora_test::PictureBox;

class RowActions : public lumora_test::WalkFixture {
protected:
    // The order of steps matters: the layout is opened and walked before the controller builds its
    // rows, and the table exists before the row actions that are given a pointer to it. The result
    // is two rows, box 1 on a file that exists and box 2 on a path at which nothing was written,
    // so the tests have both a present and a missing picture.
    void SetUp() override {
        WalkFixture::SetUp();
        ok = files.filePath("ok.png");
        // The 64 bytes are no image data; the tests need a file at this path, not a picture that
        // can be decoded.
        ASSERT_TRUE(lumora_test::writeFile(ok, QByteArray(64, 'x')));
        ASSERT_TRUE(Open(OnePageLayout(
            {PictureBox(1, 1, DiskPicture(ok)), PictureBox(2, 1, DiskPicture(files.filePath("gone.png")))})));
        Walk();
        // The controller's last argument hands it pluginInventory().fullPicList, so the forced
        // table has its rows from the walk above.
        controller.forceNewToolsTable();
        tableView = std::make_unique<QTableView>();
        QTableView& table = *tableView;
        table.setModel(&model);
        table.setSelectionBehavior(QAbstractItemView::SelectRows);
        // A view does not take ownership of its delegate, so the table is also made its parent and
        // deletes it.
        table.setItemDelegate(new ToolsRowDelegate(&table));
        // Rows as high as the cell keep painted positions equal to those the tests work out on a
        // cell of their own.
        table.verticalHeader()->setDefaultSectionSize(ToolsTableCellView::kRowHeight);
        table.horizontalHeader()->setStretchLastSection(true);
        table.resize(800, 400);
        table.show();
        actions = std::make_unique<ToolsRowActions>(tableView.get(), model, relink, HostFunctions(), [] {
            return RegisteredTools().mode(toolsTypeValue(ToolTypeSwap));
        });
    }
    // The row actions hold on to the table and go first; both are gone before the base fixture
    // ends.
    void TearDown() override {
        actions.reset();
        tableView.reset();
        WalkFixture::TearDown();
    }
    // Searches the model for the row of a picture, since the tests know pictures by ID and not by
    // position. An unknown ID records a failure and gives -1, but does not stop the calling test.
    int RowOf(long pictureID) {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, 0).data(ToolsListModel::PictureIDRole).toLongLong() == pictureID) return row;
        ADD_FAILURE() << pictureID;
        return -1;
    }

    QTemporaryDir files;
    QString ok;
    HostPictureRelinker relinker{pluginInventory(), HostFunctions(), LumoraPlugin::instance().parts().tables};
    ToolsListModel model{RegisteredTools()};
    // Rebuilds asked for by the controller pass through this control's runWhenIdle(). No test here
    // starts a batch, and the rows are read straight after SetUp.
    ToolsBatchControl batch{model};
    ToolDispatcher dispatcher{RegisteredTools()};
    ToolsListController controller{RegisteredTools(),
                                   model,
                                   [this](std::function<void()> rebuild) { batch.runWhenIdle(std::move(rebuild)); },
                                   dispatcher,
                                   lumora_test::RootSettings(),
                                   [] { return pluginInventory().fullPicList; }};
    RelinkAndUpdate relink{pluginInventory(),
                           HostFunctions(),
                           LumoraPlugin::instance().services(),
                           LumoraPlugin::instance().parts().tables,
                           relinker,
                           model,
                           controller,
                           dispatcher,
                           {}};
    std::unique_ptr<QTableView> tableView;  // made once the application exists
    std::unique_ptr<ToolsRowActions> actions;
};

TEST_F(RowActions, ClickOnAPaintedShowInLayoutButtonShowsTheBox) {
    QTableView& table = *tableView;
    const int row = RowOf(2);
    const QRect rect = table.visualRect(model.index(row, 0));
    // Where the delegate draws the button in that row.
    ToolsTableCellView cell;
    // The row is painted, so the table holds no button widget to ask. A second cell with the same
    // display data and the same size gives the button's place instead.
    cell.setRowDisplay(model.index(row, 0).data(ToolsListModel::RowDisplayRole).value<ToolsRowDisplay>());
    cell.resize(rect.size());
    // Rendering makes the hidden cell lay out its children; without it the button would have no
    // settled geometry. The picture itself is thrown away, so one pixel is enough.
    QPixmap scratch(1, 1);
    cell.render(&scratch);
    QToolButton* button = cell.revealInDocumentButton();
    // Cell coordinates become viewport coordinates by adding the row's corner: a button centre at
    // (700, 20) in a row starting at (0, 80) is clicked at (700, 100).
    const QPoint at = rect.topLeft() + button->mapTo(&cell, button->rect().center());

    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(host().lastScrolledBox(), 2);
}

TEST_F(RowActions, SelectionButtonTogglesItsRowAndAddsToASelectionOfSeveral) {
    QTableView& table = *tableView;
    table.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Gives the viewport point of a row's selection button, again measured on a scratch cell of
    // the row's size.
    const auto buttonOf = [&](int row) {
        const QRect rect = table.visualRect(model.index(row, 0));
        ToolsTableCellView cell;
        cell.setRowDisplay(model.index(row, 0).data(ToolsListModel::RowDisplayRole).value<ToolsRowDisplay>());
        cell.resize(rect.size());
        QPixmap scratch(1, 1);
        cell.render(&scratch);
        return rect.topLeft() + cell.selectedButton()->mapTo(&cell, cell.selectedButton()->rect().center());
    };
    QItemSelectionModel& selection = *table.selectionModel();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, buttonOf(0));
    EXPECT_TRUE(selection.isRowSelected(0, {}));
    // A plain click in extended selection would normally replace the selection; on the button it
    // must add row 1 and leave row 0 selected.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, buttonOf(1));
    EXPECT_TRUE(selection.isRowSelected(0, {}));
    EXPECT_TRUE(selection.isRowSelected(1, {}));
    // The second click on the same button takes its row out and leaves the other one selected.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, buttonOf(0));
    EXPECT_FALSE(selection.isRowSelected(0, {}));
    EXPECT_TRUE(selection.isRowSelected(1, {}));

    // One row at a time: the button's row replaces the selection.
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, buttonOf(0));
    EXPECT_TRUE(selection.isRowSelected(0, {}));
    EXPECT_FALSE(selection.isRowSelected(1, {}));
}

TEST_F(RowActions, PullDownSelectsItsRowAloneAndEnablesByStatus) {
    QTableView& table = *tableView;
    const int okRow = RowOf(1), missingRow = RowOf(2);
    // The other row starts out selected, so the test can tell replacing the selection from adding
    // to it.
    table.selectionModel()->select(model.index(okRow, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    ASSERT_TRUE(actions->menuForRow(missingRow));
    const QModelIndexList selected = table.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), missingRow);
    // Box 2 has no file to reveal, yet it can be updated or given a new file. The rename item is
    // hidden because the fixture's mode callback reports the swap tool.
    EXPECT_FALSE(actions->revealAction()->isEnabled());
    EXPECT_TRUE(actions->updateAction()->isEnabled());
    EXPECT_TRUE(actions->chooseNewFileAction()->isEnabled());
    EXPECT_FALSE(actions->renameAction()->isVisible());

    ASSERT_TRUE(actions->menuForRow(okRow));
    EXPECT_TRUE(actions->revealAction()->isEnabled());
    EXPECT_FALSE(actions->updateAction()->isEnabled());
    // rowCount() is one past the last row, and such a row gets no menu.
    EXPECT_EQ(actions->menuForRow(model.rowCount()), nullptr);
}

TEST_F(RowActions, CandidateStepsStayWithinTheFoundFiles) {
    const int row = RowOf(2);
    // Two candidates make 0 and 1 the valid indices. The record is changed through the model by
    // picture ID, not by row.
    ASSERT_TRUE(model.changeRecord(2, [](PicInfo& record) {
        record.search_FoundList = {{"/x/a.png", 1}, {"/y/a.png", 2}};
        record.search_foundShownIndex = 0;
    }));
    const auto shown = [&] { return model.recordForPictureID(2)->search_foundShownIndex; };
    // From 0 the first step reaches 1 and the second stays there; two steps back reach 0 and stay
    // at 0, with no wrap-around at either end.
    actions->stepCandidate(row, 1);
    EXPECT_EQ(shown(), 1);
    actions->stepCandidate(row, 1);
    EXPECT_EQ(shown(), 1);
    actions->stepCandidate(row, -1);
    actions->stepCandidate(row, -1);
    EXPECT_EQ(shown(), 0);
    actions->chooseCandidate(row, 1);
    EXPECT_EQ(shown(), 1);
    // Index 5 lies outside the two candidates, so the earlier choice of 1 stands.
    actions->chooseCandidate(row, 5);
    EXPECT_EQ(shown(), 1);
}

}  // namespace
