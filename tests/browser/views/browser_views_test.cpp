// The browsing tab's views over the display list, offscreen: the list shows
// the records' selection after every rebuild and re-sort and gives its own
// back to the flags, the grid's clicks change the flags, a right click
// selects as the context menu's rules say, and the options panel's column
// choices show in the list at once.
#include "RootSettings.h"
#include "browser/BrowserControllers.h"
#include "browser/model/ListViewOptions.h"
#include "browser/model/LumoraSorting.h"
#include "browser/model/PictureAttributes.h"
#include "browser/model/PictureListModel.h"
#include "browser/panels/BrowsingPanels.h"
#include "browser/views/BrowserViews.h"
#include "browser/views/PictureGridView.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "plugin/LumoraPlugin.h"

#include "BrowserTestSupport.h"
#include "DefaultSettingsScope.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using browser_test::Picture;

class BrowserViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        browser_test::App();
        DisposePictureListsInMemory(inventory);
        inventory.displayPicCount = 0;
        inventory.setDisplayOrder(
            [settings = PreferenceAccess(lumora_test::RootSettings())](DisplayPictureList& list, long count) {
                sortPictureListBySettings(settings, list, count);
            });
        window = std::make_unique<QDialog>();
        window->setLayout(new QVBoxLayout);
        for (const char* name : {"listsView", "viewBox", "sortBox", "openWithBox"}) {
            auto* box = new QWidget(window.get());
            box->setObjectName(QLatin1String(name));
            box->setLayout(new QVBoxLayout);
            window->layout()->addWidget(box);
        }
        window->resize(700, 900);
        views = new BrowserViews(window.get(), inventory, parts.host, parts.settings, parts.window, parts.tables);
    }
    void TearDown() override {
        window.reset();
        PreferenceAccess settings{lumora_test::RootSettings()};
        settings.set(SettingsKey::sortAttribute, 15);
        settings.set(SettingsKey::sortOrder, 0);
        settings.set(SettingsKey::viewType, 0);
        inventory.setDisplayOrder({});
        DisposePictureListsInMemory(inventory);
        inventory.displayPicCount = 0;
    }

    void SetPictures(std::initializer_list<PicInfo> records) {
        inventory.fullPicList = records;
        inventory.fullPicCount = static_cast<long>(inventory.fullPicList.size());
        inventory.refreshDisplayList();
    }
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (const QModelIndex& i : views->listView()->selectionModel()->selectedRows()) rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::vector<long> HilitedIDs() const {
        std::vector<long> ids;
        for (long i = 0; i < inventory.displayPicCount; ++i)
            if (inventory.displayPicList[size_t(i)].hilited)
                ids.push_back(inventory.displayPicList[size_t(i)].pictureID);
        return ids;
    }

    // The plug-in object's session and parts, as the browser's controllers are handed them.
    const PluginParts parts = LumoraPlugin::instance().parts();
    PictureInventory& inventory = parts.inventory;
    std::unique_ptr<QDialog> window;
    BrowserViews* views = nullptr;
};

constexpr int kNameColumn = 2;  // the default columns: Page, Thumb, Name, …

TEST_F(BrowserViewsTest, TheListShowsTheRecordsSelectionAfterARebuildAndEveryResort) {
    SetPictures({Picture(1, "c.tif", true), Picture(2, "a.tif"), Picture(3, "b.tif", true)});
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));

    // A header click sorts by the column ascending; the selection follows the pictures.
    views->headerClicked(kNameColumn);
    ASSERT_EQ(inventory.displayPicList[0].fileNameString, "a.tif");
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2}));
    // The same header again flips the direction.
    views->headerClicked(kNameColumn);
    ASSERT_EQ(inventory.displayPicList[0].fileNameString, "c.tif");
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1}));
    EXPECT_EQ(PreferenceAccess(lumora_test::RootSettings()).get(SettingsKey::sortOrder), SortOrderDescending);

    // The sort-order button flips back and clears the selection.
    views->sortOrderButtonAction();
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_TRUE(HilitedIDs().empty());
}

// The sort-order button draws an arrow, tinted, that points the way the list
// is sorted: its ink is a thin shape, heavier at the head's end.
TEST_F(BrowserViewsTest, TheSortOrderButtonPointsTheWayTheListIsSorted) {
    SetPictures({Picture(1, "a.tif"), Picture(2, "b.tif")});
    auto* button = window->findChild<QAbstractButton*>(QStringLiteral("sortOrderButton"));
    ASSERT_NE(button, nullptr);
    button->resize(28, 28);
    // The ink's share of the button, and its height's centre against the middle.
    auto ink = [button] {
        const QImage image = button->grab().toImage();
        const QRgb ground = image.pixel(image.width() / 2, 2);
        qint64 count = 0, rows = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (std::abs(qRed(p) - qRed(ground)) + std::abs(qGreen(p) - qGreen(ground)) +
                        std::abs(qBlue(p) - qBlue(ground)) >
                    120) {
                    ++count;
                    rows += y;
                }
            }
        return std::pair{double(count) / (image.width() * image.height()),
                         count ? double(rows) / count - image.height() / 2.0 : 0.0};
    };
    for (const long order : {SortOrderAscending, SortOrderDescending}) {
        if (PreferenceAccess(lumora_test::RootSettings()).get(SettingsKey::sortOrder) != order)
            views->sortOrderButtonAction();
        const auto [share, centre] = ink();
        EXPECT_GT(share, 0.04) << order;
        EXPECT_LT(share, 0.35) << order << ": a disc, not an arrow";
        // Descending points up (head at the top), ascending down.
        if (order == SortOrderDescending)
            EXPECT_LT(centre, -0.3);
        else
            EXPECT_GT(centre, 0.3);
    }
}

TEST_F(BrowserViewsTest, GridClicksFollowTheGridRules) {
    SetPictures({Picture(1, "a.tif"), Picture(2, "b.tif"), Picture(3, "c.tif"), Picture(4, "d.tif")});
    window->show();
    views->selectView(ViewTypeGrid);
    PictureGridView* grid = views->gridView();
    QApplication::processEvents();
    auto cell = [grid](int row) { return grid->visualRect(grid->model()->index(row, 0)).center(); };

    struct Click {
        int row;  // -1: below the last picture
        Qt::KeyboardModifiers modifiers;
        std::vector<long> hilited;
    };
    const Click clicks[] = {
        {1, Qt::NoModifier, {2}},
        {3, Qt::ShiftModifier, {2, 3, 4}},
        {2, Qt::ControlModifier, {2, 4}},
        {0, Qt::ShiftModifier, {1, 2, 3, 4}},  // before the first: to the last selected
        {-1, Qt::NoModifier, {}},
    };
    for (const Click& click : clicks) {
        const QPoint at = click.row >= 0 ? cell(click.row) : QPoint(5, grid->viewport()->height() - 3);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, click.modifiers, at);
        EXPECT_EQ(HilitedIDs(), click.hilited) << "row " << click.row;
    }
    // The grid keeps no selection of its own; right-clicks change nothing.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell(0));
    EXPECT_TRUE(HilitedIDs().empty());
}

// The pictures of the grid's first row, by their cells' tops.
int PicturesInFirstGridRow(PictureGridView* grid) {
    const int top = grid->visualRect(grid->model()->index(0, 0)).top();
    int count = 0;
    while (count < grid->model()->rowCount() && grid->visualRect(grid->model()->index(count, 0)).top() == top) ++count;
    return count;
}

// A filter that leaves too few pictures for a scroll bar used to give the
// pictures more room than the grid lays out in, and a column went.
TEST_F(BrowserViewsTest, TheGridsColumnsFollowItsWidthAloneWhateverTheFilterLeaves) {
    const auto pictures = [](int count) {
        std::vector<PicInfo> records;
        for (int i = 1; i <= count; ++i) records.push_back(Picture(i, QStringLiteral("p%1.tif").arg(i)));
        return records;
    };
    PreferenceAccess(lumora_test::RootSettings()).set(SettingsKey::gridViewRowSize, 200);
    window->show();
    views->selectView(ViewTypeGrid);
    PictureGridView* grid = views->gridView();
    for (const int width : {640, 700, 777}) {
        window->resize(width, 900);
        inventory.fullPicList = pictures(30);
        inventory.fullPicCount = 30;
        inventory.refreshDisplayList();
        QApplication::processEvents();
        const long columns = grid->thumbsPerRow();
        EXPECT_GE(columns, 3) << width;
        EXPECT_EQ(PicturesInFirstGridRow(grid), columns) << width << ", scroll bar shown";

        inventory.fullPicList = pictures(int(columns) + 1);
        inventory.fullPicCount = long(columns) + 1;
        inventory.refreshDisplayList();
        QApplication::processEvents();
        EXPECT_EQ(grid->thumbsPerRow(), columns) << width;
        EXPECT_EQ(PicturesInFirstGridRow(grid), columns) << width << ", no scroll bar";
    }
}

// The grid first lays its pictures out in one column, before the window has
// its size: the selected picture it scrolled to must still show, with the
// first row, once the rows take their length.
TEST_F(BrowserViewsTest, TheGridOpensWithTheSelectedPictureAndTheFirstRowInView) {
    PreferenceAccess(lumora_test::RootSettings()).set(SettingsKey::gridViewRowSize, 200);
    PreferenceAccess(lumora_test::RootSettings()).set(SettingsKey::viewType, ViewTypeGrid);
    window->resize(200, 400);
    window->show();
    QApplication::processEvents();
    std::vector<PicInfo> records;
    for (int i = 1; i <= 20; ++i) records.push_back(Picture(i, QStringLiteral("p%1.tif").arg(i), i == 2));
    inventory.fullPicList = records;
    inventory.fullPicCount = 20;
    inventory.refreshDisplayList();
    QApplication::processEvents();
    PictureGridView* grid = views->gridView();
    ASSERT_EQ(grid->thumbsPerRow(), 1);

    window->resize(700, 900);
    QApplication::processEvents();
    ASSERT_GE(grid->thumbsPerRow(), 2);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(1, 0))));

    // A view switch shows a picture further down, scrolled no further than it needs.
    views->selectView(ViewTypeList);
    for (PicInfo& picture : inventory.displayPicList) picture.hilited = picture.pictureID == 19;
    inventory.announceSelectionChanged();
    views->selectView(ViewTypeGrid);
    QApplication::processEvents();
    const QRect shown = grid->visualRect(grid->model()->index(18, 0));
    EXPECT_TRUE(grid->viewport()->rect().contains(shown));
    EXPECT_EQ(shown.bottom(), grid->viewport()->rect().bottom());
}

TEST_F(BrowserViewsTest, ARightClickSelectsAnUnselectedRowAndKeepsASelectionItFallsIn) {
    SetPictures({Picture(1, "a.tif", true), Picture(2, "b.tif", true), Picture(3, "c.tif")});
    window->show();
    QApplication::processEvents();
    QTableView* list = views->listView();
    auto rightClick = [list](int row) {
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
    };
    auto enabled = [this](const QString& title) {
        for (QAction* action : views->contextMenu()->actions())
            if (action->text() == title) return action->isEnabled();
        return false;
    };

    rightClick(0);
    EXPECT_EQ(HilitedIDs(), (std::vector<long>{1, 2}));
    EXPECT_FALSE(enabled("Show in Layout"));  // two pictures
    EXPECT_TRUE(enabled("Reveal in Folder"));
    views->contextMenu()->close();

    rightClick(2);
    EXPECT_EQ(HilitedIDs(), (std::vector<long>{3}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
    EXPECT_TRUE(enabled("Show in Layout"));
    views->contextMenu()->close();
}

TEST_F(BrowserViewsTest, TheListShowsEveryHilitedRecordAfterARebuildAndEveryNotice) {
    // Selecting row by row used to keep only the last of two hilited rows.
    SetPictures({Picture(1, "a.tif", true), Picture(2, "b.tif"), Picture(3, "c.tif", true)});
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));

    inventory.displayPicList[1].hilited = true;
    inventory.announceSelectionChanged();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
    inventory.deselectAll();
    EXPECT_TRUE(SelectedRows().empty());

    // Rows the walk appends come with the selection the layout gave them,
    // and the rows already there keep theirs.
    inventory.displayPicList[0].hilited = true;
    inventory.announceSelectionChanged();
    inventory.displayPicList.push_back(Picture(4, "d.tif"));
    inventory.displayPicList.push_back(Picture(5, "e.tif", true));
    inventory.displayPicCount = 5;
    inventory.announceRowsAppended(3, 2);
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 4}));
    EXPECT_EQ(HilitedIDs(), (std::vector<long>{1, 5})) << "showing the rows changes no flag";
}

TEST_F(BrowserViewsTest, SelectingInTheListSetsTheFlagsAndTellsTheInventoryOnce) {
    SetPictures({Picture(1, "a.tif"), Picture(2, "b.tif"), Picture(3, "c.tif")});
    QSignalSpy noticed(&inventory, &PictureInventory::selectionChanged);
    QItemSelection rows;
    rows.select(views->model().index(1, 0), views->model().index(2, 1));
    views->listView()->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    EXPECT_FALSE(inventory.displayPicList[0].hilited);
    EXPECT_TRUE(inventory.displayPicList[1].hilited);
    EXPECT_TRUE(inventory.displayPicList[2].hilited);
    EXPECT_EQ(noticed.count(), 1);
    EXPECT_EQ(CountSelectedRows(inventory), 2);
    EXPECT_EQ(HilitedIDs(), (std::vector<long>{2, 3}));
}

TEST_F(BrowserViewsTest, AColumnChosenInTheOptionsShowsInTheListAtOnce) {
    DefaultSettingsScope defaults;
    auto* panels = new BrowsingPanels(window.get(), views->model(), inventory, HostFunctions(), parts.settings,
                                      parts.services, parts.window);
    ConnectBrowsingPanels(*views, *panels);
    SetPictures({Picture(1, "a.tif"), Picture(2, "b.tif")});
    auto* popUp = window->findChild<QComboBox*>(QStringLiteral("columnPopUp3"));
    auto* widthField = window->findChild<QSpinBox*>(QStringLiteral("columnWidthTextField3"));
    ASSERT_TRUE(popUp && widthField);
    QTableView* list = views->listView();
    auto title = [list] { return list->model()->headerData(kNameColumn, Qt::Horizontal).toString(); };
    auto choose = [popUp](long code) {
        popUp->setCurrentIndex(int(code));
        emit popUp->activated(int(code));
    };
    ASSERT_EQ(title(), attributeTitle(PictureAttributeName));

    // No rebuild in between: the list follows each change by itself.
    choose(PictureAttributeNone);
    EXPECT_EQ(views->model().columnAttributes()[kNameColumn], PictureAttributeNone);
    EXPECT_TRUE(list->isColumnHidden(kNameColumn)) << "a column showing nothing takes no room";
    choose(PictureAttributePath);
    EXPECT_FALSE(list->isColumnHidden(kNameColumn));
    EXPECT_EQ(title(), attributeTitle(PictureAttributePath));
    EXPECT_EQ(list->columnWidth(kNameColumn), int(ListViewOptions::kNewColumnWidth));
    widthField->setValue(123);
    EXPECT_EQ(list->columnWidth(kNameColumn), 123);
}

// The context menu's column attribute is the options panel's pop-up of that
// column: None leaves no empty column behind, and the panel shows the choice.
TEST_F(BrowserViewsTest, TheContextMenusColumnNoneHidesTheColumnAsTheOptionsDo) {
    DefaultSettingsScope defaults;
    auto* panels = new BrowsingPanels(window.get(), views->model(), inventory, HostFunctions(), parts.settings,
                                      parts.services, parts.window);
    ConnectBrowsingPanels(*views, *panels);
    SetPictures({Picture(1, "a.tif"), Picture(2, "b.tif")});
    window->show();
    QApplication::processEvents();
    QTableView* list = views->listView();
    const auto chooseFromMenu = [&](const QString& title) {
        const QPoint at = list->visualRect(list->model()->index(0, kNameColumn)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        QMenu* columns = nullptr;
        for (QAction* action : views->contextMenu()->actions())
            if (action->text() == "Column Attribute") columns = action->menu();
        ASSERT_TRUE(columns);
        for (QAction* action : columns->actions())
            if (action->text() == title) action->trigger();
        views->contextMenu()->close();
    };
    auto* popUp = window->findChild<QComboBox*>(QStringLiteral("columnPopUp3"));
    ASSERT_TRUE(popUp);
    PreferenceAccess settings{lumora_test::RootSettings()};

    chooseFromMenu("None");
    EXPECT_TRUE(list->isColumnHidden(kNameColumn));
    EXPECT_EQ(settings.get(SettingsKey::widthColumn(3)), 0);
    EXPECT_EQ(popUp->currentText(), "None");
}

// The default columns show their titles whole ("Thumb" and "Eff Resolution"
// used to be cut).
TEST_F(BrowserViewsTest, TheDefaultColumnsShowTheirTitlesWhole) {
    DefaultSettingsScope defaults;
    SetPictures({Picture(1, "a.tif")});
    views->loadControls();
    QHeaderView* header = views->listView()->horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < kListColumnCount; ++column) {
        const QString title = views->model().headerData(column, Qt::Horizontal).toString();
        EXPECT_LE(metrics.horizontalAdvance(title) + margins, header->sectionSize(column)) << title.toStdString();
    }
}

// The row-size slider of the list keeps every Thumb column 4 wider than the
// rows are high; other columns keep their widths.
TEST_F(BrowserViewsTest, TheListRowSizeSliderWidensTheThumbColumns) {
    DefaultSettingsScope defaults;
    PreferenceAccess settings{lumora_test::RootSettings()};
    settings.set(SettingsKey::optionsColumn(1), ListViewOptions::kThumbColumnCode);
    settings.set(SettingsKey::optionsColumn(2), PictureAttributeName);
    settings.set(SettingsKey::widthColumn(2), 150);
    SetPictures({Picture(1, "a.tif"), Picture(2, "b.tif")});
    auto* slider = window->findChild<QSlider*>(QStringLiteral("rowSizeSlider"));
    ASSERT_TRUE(slider);
    slider->setValue(60);
    QTableView* list = views->listView();
    EXPECT_EQ(settings.get(SettingsKey::widthColumn(1)), 64);
    EXPECT_EQ(list->columnWidth(0), 64);
    EXPECT_EQ(list->columnWidth(1), 150);
}

}  // namespace
