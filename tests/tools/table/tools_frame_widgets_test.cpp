// The tools tab's frame on screen: the live rename pencil over the table,
// the panel area sized by the shown panel, and the page pop-ups.
#include "tools/table/ToolsCategoryControl.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsPagesPopover.h"
#include "tools/table/ToolsRenamePencil.h"
#include "tools/table/ToolsRowDelegate.h"
#include "tools/table/ToolsRowImages.h"
#include "tools/table/ToolsTableCellView.h"

#include "TestApplication.h"
#include "core/PictureInventory.h"
#include "tools/RegisteredTools.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Qt widgets may be built only once an application object exists, so it is made before each test
// body runs.
class ToolsFrameWidgets : public ::testing::Test {
protected:
    void SetUp() override { lumora_test::App(); }
};

// Sends the event straight to the viewport, so no real pointer is involved and the handlers have
// run on return. The position is in viewport coordinates.
void moveTo(QWidget* viewport, const QPoint& position) {
    QMouseEvent move(QEvent::MouseMove, position, viewport->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

// Sends the press without a release, so whatever the test sees afterwards was done on the press
// alone.
void pressAt(QWidget* viewport, const QPoint& position) {
    QMouseEvent press(QEvent::MouseButtonPress, position, viewport->mapToGlobal(position), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
}

// Follows the pencil through its states: refused on a fixed row, pending on a renamable name,
// dropped when the pointer leaves, shown after the delay, and gone after a click or new rows.
TEST_F(ToolsFrameWidgets, TablePencilShowsAfterTheRestOnRenamableRowsOnly) {
    ToolsListModel model{RegisteredTools()};
    std::vector<PicInfo> rows(2);
    rows[0].pictureID = 11;
    rows[0].fileNameString = "renamable.tif";
    rows[1].pictureID = 12;
    rows[1].fileNameString = "fixed.tif";
    model.setRows(rows);
    QTableView table;
    table.setModel(&model);
    // The view does not take ownership of its delegate, so the table is made its parent.
    auto* delegate = new ToolsRowDelegate(&table);
    table.setItemDelegate(delegate);
    table.verticalHeader()->setDefaultSectionSize(ToolsTableCellView::kRowHeight);
    table.horizontalHeader()->setStretchLastSection(true);
    table.resize(800, 300);
    table.show();
    // Only row 0 passes this test for renaming, which makes the second row the fixed one.
    ToolsRenamePencil pencil(&table, delegate, [](const QModelIndex& index) { return index.row() == 0; });
    QWidget* viewport = table.viewport();
    const QRect name0 = delegate->fileNameRect(model.index(0, 0), table.visualRect(model.index(0, 0)));
    const QRect name1 = delegate->fileNameRect(model.index(1, 0), table.visualRect(model.index(1, 0)));
    ASSERT_FALSE(name0.isEmpty());

    // A row that may not be renamed: never.
    moveTo(viewport, name1.center());
    EXPECT_FALSE(pencil.pending());
    // Waits 100 ms beyond the delay, so a pencil that was going to appear would have done so.
    QTest::qWait(ToolsRenamePencil::kDelayMs + 100);
    EXPECT_EQ(pencil.shownPictureID(), 0);

    // Away from the name within the delay: never.
    moveTo(viewport, name0.center());
    EXPECT_TRUE(pencil.pending());
    QTest::qWait(100);
    // One row height further down is the name of row 1, which may not be renamed. The pending wait
    // is therefore dropped and no new one starts.
    moveTo(viewport, name0.center() + QPoint(0, ToolsTableCellView::kRowHeight));
    QTest::qWait(ToolsRenamePencil::kDelayMs + 100);
    EXPECT_EQ(pencil.shownPictureID(), 0);

    // Resting: shown; a click on it reports the row's picture and hides it.
    moveTo(viewport, name0.center());
    QTest::qWait(50);
    moveTo(viewport, name0.center() + QPoint(3, 0));  // small moves on the name do not restart the wait
    EXPECT_TRUE(QTest::qWaitFor([&] { return pencil.shownPictureID() == 11; }, 2000));
    QSignalSpy clicked(&pencil, &ToolsRenamePencil::renamePencilClicked);
    // The pencil's place is worked out from the name's rectangle, the same rectangle the hover is
    // tested against.
    pressAt(viewport, ToolsRowDelegate::pencilRect(name0).center());
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0][0].toLongLong(), 11);
    EXPECT_EQ(pencil.shownPictureID(), 0);

    // New rows: no pencil survives, and none is pending.
    moveTo(viewport, name1.center());
    // Coming from the other row makes this a fresh entry on the name, so a wait is running when
    // the rows are replaced. It must be dropped, as it belongs to a row of the old list.
    moveTo(viewport, name0.center());
    model.setRows(rows);
    EXPECT_FALSE(pencil.pending());
}

// The height asked for must follow the selected panel and not the tallest one. Otherwise the forty
// lines of the last panel would take room from the table while the short one is shown.
TEST_F(ToolsFrameWidgets, PanelAreaTakesTheHeightOfTheShownPanelOnly) {
    // A panel as tall as its forty rows of options.
    auto* tall = new QLabel(QStringLiteral("option\n").repeated(40));
    ToolsCategoryControl control({{"Search", {}, nullptr},
                                  {"Swap", {}, new QLabel("short")},
                                  {"Move / Copy", {}, nullptr},
                                  {"Rename", {}, tall}});
    control.setSelectedSegment(1);
    EXPECT_LT(control.sizeHint().height(), 300);
    // The minimum is checked as well, because it is what stops a window from being made smaller.
    EXPECT_LT(control.minimumSizeHint().height(), 300);
    control.setSelectedSegment(3);
    // Forty lines reach 600 pixels at 15 pixels a line.
    EXPECT_GE(control.sizeHint().height(), 600);
}

// The pop-ups count from 0 and their texts from 1, so entry 3 reads "4" and the range {1, 2} means
// pages 2 to 3. No pages leaves them empty.
TEST_F(ToolsFrameWidgets, PagePopUpsListTheLayoutsPages) {
    ToolsPagesPopover popover;
    popover.loadPages(0);
    EXPECT_EQ(popover.fromPagePopUp()->count(), 0);
    popover.loadPages(4);
    EXPECT_EQ(popover.toPagePopUp()->count(), 4);
    EXPECT_EQ(popover.toPagePopUp()->itemText(3), "4");
    // Listens before the range is shown: setting the pop-ups from the filter must not come back as
    // a user's choice.
    QSignalSpy chosen(&popover, &ToolsPagesPopover::toPageChosen);
    popover.showRange({1, 2});
    EXPECT_EQ(popover.fromPagePopUp()->currentIndex(), 1);
    EXPECT_EQ(popover.toPagePopUp()->currentIndex(), 2);
    EXPECT_TRUE(chosen.isEmpty());  // showing reports nothing
}

// The first request returns a null image and starts the work. The signal then names the picture,
// and the same request made again gets the finished image.
TEST_F(ToolsFrameWidgets, FoundFilePictureComesOffTheMainThreadAtRowSize) {
    QTemporaryDir folder;
    const QString path = folder.filePath("found.png");
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(path));

    PictureInventory inventory;
    ToolsRowImages images(inventory);
    // Connected before the first request, so the signal cannot be missed.
    QSignalSpy ready(&images, &ToolsRowImages::imageReady);
    EXPECT_TRUE(images.foundImageFor(7, path).isNull());  // being made
    ASSERT_TRUE(ready.wait(5000));
    EXPECT_EQ(ready[0][0].toLongLong(), 7);
    const QImage shown = images.foundImageFor(7, path);
    ASSERT_FALSE(shown.isNull());
    // The source is 800 by 600, so the longer side may be at most 400.
    EXPECT_LE(std::max(shown.width(), shown.height()), 800 / 2);  // not the full picture
    EXPECT_TRUE(images.foundImageFor(7, QString()).isNull());
}

}  // namespace
