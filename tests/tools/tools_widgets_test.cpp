/*
 * Drives the widgets of the tools tab and reads back their texts, geometry, signals and painted
 * pixels. Rows start as a PicInfo, pass through BuildToolsRowDisplay and end in a
 * ToolsTableCellView, either on its own or painted by the delegate for a table. The batch tests
 * run a job on a queue of their own, held by an atomic flag, while the strip and its control are
 * watched from the test's thread. The presets fixture joins the pop-up to a real presets
 * controller and resets the shared globals before each test.
 */
#include "RootSettings.h"
#include "tools/RegisteredTools.h"
#include "tools/batch/ToolsBatchButton.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/batch/ToolsBatchStrip.h"
#include "tools/link/LinkTools.h"
#include "tools/look/ToolsGlyphLabel.h"
#include "tools/look/ToolsSymbols.h"
#include "tools/look/ToolsTabLook.h"
#include "tools/presets/ToolsPresetsPopover.h"
#include "tools/rename/RenameTool.h"
#include "tools/search/SearchTool.h"
#include "tools/table/SingleItemPopUpButton.h"
#include "tools/table/ToolsCategoryControl.h"
#include "tools/table/ToolsFilterButtons.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsRowDelegate.h"
#include "tools/table/ToolsTableCellView.h"
#include "tools/table/ToolsTableRowView.h"

#include "QtTextPrinters.h"
#include "TestApplication.h"
#include "core/PictureInventory.h"
#include "core/ProgramState.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "ui/Appearance.h"
#include "ui/CustomButtons.h"
#include "ui/LumoraWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Sends the enter event straight to the widget, so the handler has run on return and the real
// pointer plays no part.
void enter(QWidget* widget) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// A missing picture with two found files, both named "pic.tif", which therefore differ by folder
// only. The shown index is left at its default.
PicInfo locateRow() {
    PicInfo r;
    r.pictureID = 4;
    r.fileNameString = "pic.tif";
    r.pictureStatus = 1;
    r.pictureStatusString = "Missing";
    r.search_foundStatus = 4;
    r.search_FoundList = {{"/v/A/pic.tif", 1}, {"/v/B/pic.tif", 104}};
    return r;
}

class ToolsWidgets : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is made.
    void SetUp() override { lumora_test::App(); }
};

// The tools table as the tab sets it up: one column of rows the delegate draws.
ToolsRowDelegate* ShowRows(QTableView& table, ToolsListModel& model, int width) {
    table.setModel(&model);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    // The table is the delegate's parent and deletes it, so the returned pointer is good for as
    // long as the table lives.
    auto* delegate = new ToolsRowDelegate(&table);
    table.setItemDelegate(delegate);
    table.verticalHeader()->setDefaultSectionSize(ToolsTableCellView::kRowHeight);
    table.horizontalHeader()->setStretchLastSection(true);
    table.horizontalHeader()->hide();
    table.verticalHeader()->hide();
    table.resize(width, 200);
    table.show();
    return delegate;
}

TEST_F(ToolsWidgets, CellShowsTheRowAndKeepsNothingOnReuse) {
    ToolsTableCellView cell;
    cell.resize(700, ToolsTableCellView::kRowHeight);
    cell.show();
    cell.setRowDisplay(BuildToolsRowDisplay(locateRow(), RegisteredTools().mode(0)));
    EXPECT_EQ(cell.rowToolTabView()->currentIndex(), 0);
    EXPECT_EQ(cell.foundPopUp()->count(), 2);
    EXPECT_EQ(cell.foundPopUp()->currentText(), "pic.tif");
    // Previous is shut and next is open, which fits the first of two candidates being shown.
    EXPECT_FALSE(cell.previousFoundButton()->isEnabled());
    EXPECT_TRUE(cell.nextFoundButton()->isEnabled());
    EXPECT_EQ(cell.foundCountField()->text(), "2 found");
    EXPECT_EQ(cell.foundFolderField()->text(), QString::fromUtf8("\U00100216 A"));
    EXPECT_FALSE(cell.revealInFinderButton()->isEnabled());
    EXPECT_EQ(cell.toolStatusField()->textColor(), ToolsColor(ToolsColorRole::Green, cell.palette()));
    // The cell only asks for a step; it does not move the index itself. The argument is the
    // direction, +1 here, and not a target index.
    QSignalSpy step(&cell, &ToolsTableCellView::foundStepRequested);
    cell.nextFoundButton()->click();
    ASSERT_EQ(step.size(), 1);
    EXPECT_EQ(step[0][0].toInt(), 1);

    // The record still carries its two found files. Under the move tool the pop-up must
    // nevertheless be empty and hidden, which shows that the cell clears what the locate tool left
    // in it.
    PicInfo moved = locateRow();
    moved.pictureStatus = 0;
    moved.link_relinkStatus = 3;
    cell.setRowDisplay(BuildToolsRowDisplay(moved, RegisteredTools().mode(4)));
    EXPECT_EQ(cell.rowToolTabView()->currentIndex(), 1);
    EXPECT_EQ(cell.toolStatusField()->text(), "No destination folder selected");
    EXPECT_EQ(cell.foundPopUp()->count(), 0);
    EXPECT_TRUE(cell.foundPopUp()->isHidden());
    EXPECT_TRUE(cell.revealInFinderButton()->isEnabled());

    // Number 7 has no registered tool, so the tool area as a whole disappears.
    cell.setRowDisplay(BuildToolsRowDisplay(moved, RegisteredTools().mode(7)));
    EXPECT_TRUE(cell.rowToolTabView()->isHidden());
}

TEST_F(ToolsWidgets, PencilShowsAfterTheRestOnly) {
    ToolsTableCellView cell;
    cell.resize(700, ToolsTableCellView::kRowHeight);
    cell.show();
    QWidget* name = cell.textField();
    QToolButton* pencil = cell.renamePencilButton();

    // Not renamable: never.
    enter(name);
    // Proving that nothing appears means waiting out the full delay with some margin.
    QTest::qWait(ToolsTableCellView::kPencilDelayMs + 100);
    EXPECT_TRUE(pencil->isHidden());

    // Away again within the delay: never.
    cell.setAllowsInlineRename(true);
    enter(name);
    EXPECT_TRUE(cell.pencilPending());
    // Long enough to be a real stay, but meant to end before the delay does, so the leave event
    // meets a pencil that is still pending.
    QTest::qWait(100);
    leave(name);
    QTest::qWait(ToolsTableCellView::kPencilDelayMs + 100);
    EXPECT_TRUE(pencil->isHidden());

    // Resting: shown at the right end of the name, then a click starts renaming.
    enter(name);
    // Polls for up to two seconds instead of sleeping for the exact delay, which keeps a slow
    // machine from failing the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pencil->isVisible(); }, 2000));
    // The pencil ends one pixel inside the right edge of the name field.
    EXPECT_EQ(pencil->geometry().right(), name->geometry().right() - 1);
    QSignalSpy clicked(&cell, &ToolsTableCellView::renamePencilClicked);
    pencil->click();
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_TRUE(pencil->isHidden());

    // Turning renaming off, or reusing the cell, cancels a pending pencil.
    enter(name);
    cell.prepareForReuse();
    EXPECT_FALSE(cell.pencilPending());
    // Entering again starts a new wait before renaming is turned off. The check comes after the
    // whole delay, as a timer left running would show the pencil by then.
    enter(name);
    cell.setAllowsInlineRename(false);
    QTest::qWait(ToolsTableCellView::kPencilDelayMs + 100);
    EXPECT_TRUE(pencil->isHidden());
}

TEST_F(ToolsWidgets, SingleItemPopUpOpensOnlyWithChoices) {
    SingleItemPopUpButton popUp;
    popUp.addItem("one.tif");
    popUp.show();
    // The pop-up is tried both by call and by mouse, since with one item neither way may open it.
    popUp.showPopup();
    EXPECT_FALSE(popUp.view()->isVisible());
    QTest::mouseClick(&popUp, Qt::LeftButton);
    EXPECT_FALSE(popUp.view()->isVisible());
    popUp.addItem("two.tif");
    popUp.showPopup();
    EXPECT_TRUE(popUp.view()->isVisible());
    // An open pop-up is a window of its own, so it is closed before the test ends.
    popUp.hidePopup();
}

// Every line of a row in every tool, with the instances line shown.
TEST_F(ToolsWidgets, EveryTextOfTheRowHasItsWholeHeight) {
    PicInfo record = locateRow();
    record.fileNameString = "IMG_1.jpg";  // an underscore is the first to go in a squeezed line
    record.pageNumberString = "2";
    record.occurrenciesCount = 3;
    // One number for each state of the tool area: the search tab, the link tab and none at all.
    for (const long toolsType : {0L, 4L, 7L}) {
        ToolsTableCellView cell;
        cell.resize(700, ToolsTableCellView::kRowHeight);
        cell.setRowDisplay(BuildToolsRowDisplay(record, RegisteredTools().mode(toolsType)));
        // Shown before the labels are measured, because isVisible() is false for the children of a
        // cell that was not shown.
        cell.show();
        for (QLabel* label : cell.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            // A squeezed layout would cut letters without any error; comparing with the height of
            // the label's own font catches that for each line of text.
            EXPECT_GE(label->height(), label->fontMetrics().height())
                << toolsType << " " << label->text().toStdString();
        }
    }
}

TEST_F(ToolsWidgets, RowSelectionLook) {
    for (const bool dark : {false, true}) {
        auto* cell = new ToolsTableCellView;
        ToolsTableRowView row(cell);
        // The window colour is what sets dark and light apart here, so the test needs no change of
        // the system's theme.
        QPalette palette = row.palette();
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(236, 236, 236));
        row.setPalette(palette);
        row.resize(700, ToolsTableCellView::kRowHeight);
        cell->setRowDisplay(BuildToolsRowDisplay(locateRow(), RegisteredTools().mode(0)));
        row.show();
        // Taken before selecting, as the reference for the images compared below.
        const QImage plain = row.grab().toImage();
        row.setSelected(true);
        EXPECT_TRUE(cell->selectedButton()->property("selectedLook").toBool());
        // The split must lie strictly inside the row, at neither edge.
        EXPECT_GT(row.splitX(), 0);
        EXPECT_LT(row.splitX(), row.width());
        const QImage selected = row.grab().toImage();
        EXPECT_NE(plain, selected) << dark;
        // The top line in the line colour over the background.
        EXPECT_NE(selected.pixelColor(1, 0), plain.pixelColor(1, 0)) << dark;
        row.setSelected(false);
        EXPECT_FALSE(cell->selectedButton()->property("selectedLook").toBool());
    }
}

TEST_F(ToolsWidgets, TheTableDrawsItsRowsWithTheRowView) {
    ToolsListModel model(RegisteredTools());
    model.setToolsType(1);  // find one
    PicInfo row = locateRow();
    // With no search status the row offers any found file, the starting point of the find-one
    // tool.
    row.search_foundStatus = 0;
    model.setRows({row});
    QTableView table;
    ShowRows(table, model, 800);
    const auto grabRow = [&] { return table.viewport()->grab(QRect(0, 0, 798, 80)).toImage(); };
    const QImage plain = grabRow();
    // The row's own background, not the view's base.
    EXPECT_NE(plain.pixelColor(790, 40), table.palette().color(QPalette::Base));

    // The one selected row with no result chosen shows the hint below its status.
    table.selectRow(0);
    // The two calls differ only in the flag that says a result was chosen. Row, path and selection
    // stay the same, so a difference between the images comes from the hint.
    model.setFindOneSelection(row.pictureID, false, QString());
    const QImage hinted = grabRow();
    model.setFindOneSelection(row.pictureID, true, QString());
    const QImage unhinted = grabRow();
    int differing = 0;
    // Compares the part below and right of the row's upper left, 50 lines of 398 pixels. More than
    // 50 of those 19900 must differ, so a few stray pixels do not pass for a text.
    for (int y = 30; y < 80; ++y)
        for (int x = 400; x < 798; ++x) differing += hinted.pixel(x, y) != unhinted.pixel(x, y);
    EXPECT_GT(differing, 50);
}

TEST_F(ToolsWidgets, FilterButtonsHighlightTheChosenOne) {
    std::unique_ptr<ToolsFilterButtons> buttons(ToolsFilterButtons::makeShowWhatButtons());
    buttons->show();
    QSignalSpy chosen(buttons.get(), &ToolsFilterButtons::chosenByUser);
    // A click on the button counts as the user's choice and must send its index once.
    buttons->button(2)->click();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
    const QColor accent = colorForButton(buttons->palette());
    // Line and text colour are both checked on all four buttons, so a highlight left on an earlier
    // choice is found too.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons->lineHighlight(i)->isVisible(), i == 2) << i;
        EXPECT_EQ(buttons->button(i)->palette().color(QPalette::ButtonText) == accent, i == 2) << i;
    }
    buttons->setChosen(0);  // a control load: no signal
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_TRUE(buttons->lineHighlight(0)->isVisible());
    EXPECT_FALSE(buttons->lineHighlight(2)->isVisible());
}

// Shut while a batch runs, the filters look shut: not one pixel of the
// chosen filter's accent is left, in light or dark.
TEST_F(ToolsWidgets, FilterButtonsLookShutWhileShut) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        std::unique_ptr<ToolsFilterButtons> buttons(ToolsFilterButtons::makeShowWhatButtons());
        // The palette changes before the accent is read, because colorForButton() takes the accent
        // from the palette.
        if (dark) {
            QPalette palette = buttons->palette();
            palette.setColor(QPalette::Window, QColor(40, 40, 40));
            palette.setColor(QPalette::ButtonText, Qt::white);
            buttons->setPalette(palette);
        }
        buttons->setChosen(2);
        buttons->show();
        const QColor accent = colorForButton(buttons->palette());
        // Counts pixels near the accent, adding the distances of the three channels. For an accent
        // of (0, 120, 250), the pixel (10, 130, 245) is 25 away and counts, while (40, 150, 250)
        // is 70 away and does not. The margin takes in softened edges.
        const auto accentPixels = [&] {
            const QImage drawn = buttons->grab().toImage();
            int count = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) {
                    const QColor c = drawn.pixelColor(x, y);
                    count += std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) +
                                 std::abs(c.blue() - accent.blue()) <
                             60;
                }
            return count;
        };
        // Shows first that the count does find the accent; otherwise the zero below would prove
        // nothing.
        EXPECT_GT(accentPixels(), 20);
        buttons->setEnabled(false);
        EXPECT_EQ(accentPixels(), 0);
        // Opening the buttons again must bring the highlight back without a new choice.
        buttons->setEnabled(true);
        EXPECT_GT(accentPixels(), 20);
    }
}

TEST_F(ToolsWidgets, CategoryControlShowsThePanelOfTheSegment) {
    // Just the fourth segment gets a panel of its own. The others pass null and still have a page,
    // as the index 2 below shows.
    QLabel* renamePanel = new QLabel("rename");
    ToolsCategoryControl control(
        {{"Search", {}, nullptr}, {"Swap", {}, nullptr}, {"Move / Copy", {}, nullptr}, {"Rename", {}, renamePanel}});
    control.show();
    QSignalSpy chosen(&control, &ToolsCategoryControl::segmentChosen);
    // A click switches the panel and sends the signal.
    control.segmentButton(2)->click();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
    EXPECT_EQ(control.panels()->currentIndex(), 2);
    // Setting the segment from code moves the panel too, but sends nothing, so loading the
    // controls does not look like a choice by the user.
    control.setSelectedSegment(3);
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_EQ(control.selectedSegment(), 3);
    EXPECT_EQ(control.panels()->currentWidget(), renamePanel);
    // A tool of no segment: none looks chosen.
    control.clearSelectedSegment();
    EXPECT_EQ(control.selectedSegment(), -1);
    for (int i = 0; i < control.segmentCount(); ++i) EXPECT_FALSE(control.segmentButton(i)->isChecked());
}

TEST_F(ToolsWidgets, BatchStripRunsCancelsAndEnds) {
    ToolsListModel model(RegisteredTools());
    model.setToolsType(5);
    std::vector<PicInfo> rows;
    for (long id = 1; id <= 3; ++id) {
        PicInfo r;
        r.pictureID = id;
        rows.push_back(r);
    }
    model.setRows(rows);
    ToolsBatchControl control(model);
    ToolsBatchStrip strip(control);
    strip.show();
    // One picture of the three is passed as selected, which is why the two counts read 3 and 1.
    strip.showButtons(ComputeBatchButtons(model.rows(), RegisteredTools().mode(5), {{2}, false}));
    EXPECT_EQ(strip.relinkAllButton()->title(), "Copy & Relink All");
    EXPECT_EQ(strip.relinkAllReadyCount()->text(), "3 pictures to copy");
    EXPECT_EQ(strip.relinkSelectedReadyCount()->text(), "1 picture to copy");

    JobQueue queue(1);
    // Read on the worker's thread while the test's thread goes on, hence atomic. It stays false in
    // this test, so the batch cannot end before it is cancelled.
    std::atomic<bool> release{false};
    auto work = [&](JobContext& job, const std::vector<PicInfo>& snapshot, const BatchRowReporter& report) {
        for (const PicInfo& r : snapshot) {
            while (!release && !job.isCanceled()) QThread::msleep(1);
            // Stops before the report, so a row that was cancelled while waiting is not given as
            // done. The work still returns success; that the batch was cancelled is known from the
            // job.
            if (job.isCanceled()) break;
            report({r.pictureID, QString(), {}});
        }
        return Success();
    };
    // The strip only asks for a batch; starting it is left to the receiver, here the test.
    QObject::connect(&strip, &ToolsBatchStrip::relinkAllRequested,
                     [&] { control.start(*RegisteredTools().mode(5), false, {}, work, &queue); });
    QSignalSpy ended(&strip, &ToolsBatchStrip::batchEnded);
    // The click runs the connected start before it returns, so the running state can be checked at
    // once.
    strip.relinkAllButton()->click();
    ASSERT_TRUE(control.isRunning());
    EXPECT_EQ(strip.relinkAllButton()->title(), "Cancel");
    EXPECT_FALSE(strip.relinkSelectedButton()->isEnabled());
    EXPECT_TRUE(strip.relinkSelectedReadyCount()->text().isEmpty());
    EXPECT_EQ(strip.progressIndicator()->maximum(), 3);
    EXPECT_TRUE(strip.progressIndicator()->isVisible());
    strip.showButtons(ComputeBatchButtons(model.rows(), RegisteredTools().mode(5), {}));  // ignored while running
    EXPECT_EQ(strip.relinkAllButton()->title(), "Cancel");

    // The same button now cancels and must not ask for another batch.
    strip.relinkAllButton()->click();  // Cancel
    // Waiting this way keeps events moving on this thread, which a plain sleep would not do, so
    // the end of the job can reach the control.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control.isRunning(); }, 5000));
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(strip.statusTextField()->text(), "Relinking canceled");
    EXPECT_TRUE(strip.progressIndicator()->isHidden());
    // The buttons take new contents again once the batch is over.
    strip.showButtons(ComputeBatchButtons(model.rows(), RegisteredTools().mode(5), {}));
    EXPECT_EQ(strip.relinkAllButton()->title(), "Copy & Relink All");
}

// One cell draws every row in turn: a bold 12-point state of one row never
// carries over to the rows drawn after it.
TEST_F(ToolsWidgets, EveryRowStartsFromTheCellsOwnFont) {
    ToolsTableCellView cell;
    cell.resize(700, ToolsTableCellView::kRowHeight);
    PicInfo found = locateRow();
    found.pictureStatus = 0;
    found.link_relinkStatus = 8;  // "Found – Ready to swap with:", bold 12
    found.link_swapFilePath = "/v/B/pic.tif";
    cell.setRowDisplay(BuildToolsRowDisplay(found, RegisteredTools().mode(3)));
    // Confirms the bold 12-point state first, so the cases after it really have something to shed.
    EXPECT_TRUE(cell.toolStatusField()->font().bold());
    EXPECT_EQ(cell.toolStatusField()->font().pointSize(), 12);
    for (const long link : {0L, 10L}) {  // plain, then bold at the default size
        found.link_relinkStatus = link;
        cell.setRowDisplay(BuildToolsRowDisplay(found, RegisteredTools().mode(3)));
        // Status 0 must return to the cell's own size and weight, and status 10 must then be bold
        // at 12 points.
        EXPECT_EQ(cell.toolStatusField()->font().pointSizeF(), link == 10 ? 12 : cell.font().pointSizeF()) << link;
        EXPECT_EQ(cell.toolStatusField()->font().bold(), link == 10) << link;
    }
}

// A row text too long for its place ends in an ellipsis, and resting the
// pointer on it shows the whole text; a text that fits shows no tip.
TEST_F(ToolsWidgets, AShortenedRowTextShowsWholeAsItsToolTip) {
    ToolsListModel model(RegisteredTools());
    model.setToolsType(4);  // move
    PicInfo row = locateRow();
    row.pictureStatus = 0;
    row.link_relinkStatus = 13;
    // Far too long for a table 600 pixels wide, so the painted text must be cut.
    row.link_relinkErrorMessage = "1 instance(s) also relinked; 2 boxes in other layouts still use the old file";
    model.setRows({row});
    QTableView table;
    ToolsRowDelegate* delegate = ShowRows(table, model, 600);
    const QModelIndex index = model.index(0, 0);
    const QRect rowRect = table.visualRect(index);
    // Gives the tip shown at the middle of a text, or an empty string. Passing an empty text first
    // asks Qt to hide the tip of the previous probe. The event goes to the viewport because the
    // view passes tool tip events there on to the delegate.
    const auto tipAt = [&](const QRect& rect) {
        QToolTip::showText(QPoint(), QString());
        QHelpEvent event(QEvent::ToolTip, rect.center(), table.viewport()->mapToGlobal(rect.center()));
        QCoreApplication::sendEvent(table.viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Without this flag the test would pass if the note were not among the painted texts at all.
    bool noteSeen = false;
    for (const QVariant& entry : delegate->shownTexts(index, rowRect)) {
        const QVariantMap text = entry.toMap();
        const QString whole = text["text"].toString();
        if (whole == row.link_relinkErrorMessage) {
            noteSeen = true;
            EXPECT_TRUE(text["cut"].toBool());
            EXPECT_EQ(tipAt(text["rect"].toRect()), whole);
        } else if (whole == "pic.tif") {
            EXPECT_FALSE(text["cut"].toBool());
            // Asks only that the full name is not offered as a tip; it does not demand that there
            // be no tip.
            EXPECT_NE(tipAt(text["rect"].toRect()), whole);
        }
    }
    EXPECT_TRUE(noteSeen);
    // Tool tips belong to the whole application, so this one is taken down before the next test.
    QToolTip::hideText();
}

// A locate row names the candidate it shows, at the width a row has beside
// the tool panel in the default window.
TEST_F(ToolsWidgets, ALocateRowNamesItsCandidate) {
    ToolsTableCellView cell;
    cell.resize(556, ToolsTableCellView::kRowHeight);
    PicInfo row = locateRow();
    // Both candidates have the same name, so the text to look for does not depend on which one is
    // shown.
    row.search_FoundList = {{"/v/A/Harbour at dawn.tif", 1}, {"/v/B/Harbour at dawn.tif", 104}};
    cell.setRowDisplay(BuildToolsRowDisplay(row, RegisteredTools().mode(0)));
    cell.show();
    bool named = false;
    // Finding the name is not enough: it must be uncut. If several texts carry it, the last one
    // decides.
    for (const ToolsCellText& text : cell.shownTexts())
        if (text.text == "Harbour at dawn.tif") named = !text.cut;
    EXPECT_TRUE(named);
}

// An unchecked check box or radio button in a dark tool box stays visible:
// its square lighter than the box, white again after a switch to light.
TEST_F(ToolsWidgets, CheckSquaresStandOutOfDarkToolBoxes) {
    QWidget page;
    auto* area = new QWidget(&page);
    auto* box = new QWidget(area);
    auto* check = new QCheckBox(QStringLiteral("Ignore case"), box);
    auto* radio = new QRadioButton(QStringLiteral("Rename all"), box);
    const auto paletteWithWindow = [](const QColor& window, const QColor& base) {
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::Base, base);
        return palette;
    };
    // The dark palette is in place before the look is made, so the first check covers how it
    // starts and the later one how it follows a change.
    page.setPalette(paletteWithWindow(QColor(40, 40, 40), QColor(30, 30, 30)));
    new ToolsTabLook(&page, area, {box}, {});
    // Lightness runs from 0 to 255. With a box at 50, for example, the squares must be above 70 to
    // stand out.
    const int boxLightness = box->palette().color(QPalette::Window).lightness();
    for (QWidget* button : {static_cast<QWidget*>(check), static_cast<QWidget*>(radio)})
        EXPECT_GT(button->palette().color(QPalette::Base).lightness(), boxLightness + 20);
    // Nothing but the page's palette changes here; the look has to notice that by itself and
    // restyle both buttons.
    page.setPalette(paletteWithWindow(QColor(236, 236, 236), Qt::white));
    for (QWidget* button : {static_cast<QWidget*>(check), static_cast<QWidget*>(radio)})
        EXPECT_EQ(button->palette().color(QPalette::Base), QColor(Qt::white));
}

// The strip sits under the table, which takes the rest of the page: any
// height the strip gains when a batch starts would lift its buttons away
// from the pointer that pressed them.
TEST_F(ToolsWidgets, BatchStripButtonsStayWhereTheyWereWhateverItShows) {
    ToolsListModel model(RegisteredTools());
    model.setToolsType(5);
    std::vector<PicInfo> rows(3);
    for (size_t i = 0; i < rows.size(); ++i) rows[i].pictureID = static_cast<long>(i) + 1;
    model.setRows(rows);
    ToolsBatchControl control(model);
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    // The table takes all spare height through its stretch of 1. If the strip grew by 10 pixels,
    // its top would move up by 10 and the buttons with it.
    column->addWidget(new QTableView(&page), 1);
    auto* strip = new ToolsBatchStrip(control, &page);
    column->addWidget(strip);
    page.resize(600, 500);
    page.show();
    strip->showButtons(ComputeBatchButtons(model.rows(), RegisteredTools().mode(5), {{2}, false}));
    // Both layouts are activated by hand, the outer one first, so that a pending change of size is
    // already in the positions. They are mapped to the page, as a position inside the strip would
    // not show the strip moving.
    const auto where = [&] {
        column->activate();
        strip->layout()->activate();
        return std::pair(strip->relinkAllButton()->mapTo(&page, QPoint()),
                         strip->relinkSelectedButton()->mapTo(&page, QPoint()));
    };
    const auto before = where();

    JobQueue queue(1);
    std::atomic<bool> release{false};
    // Reports no row and just holds the batch open until it is released, since this test is about
    // the layout alone.
    auto work = [&](JobContext& job, const std::vector<PicInfo>&, const BatchRowReporter&) {
        while (!release && !job.isCanceled()) QThread::msleep(1);
        return Success();
    };
    QObject::connect(strip, &ToolsBatchStrip::relinkAllRequested,
                     [&] { control.start(*RegisteredTools().mode(5), false, {}, work, &queue); });
    strip->relinkAllButton()->click();
    ASSERT_TRUE(control.isRunning());
    EXPECT_EQ(where(), before) << "the batch started";
    // Lets the batch finish by itself, so the strip is also measured after an ordinary end and not
    // after a cancel.
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control.isRunning(); }, 5000));
    EXPECT_EQ(where(), before) << "the batch ended";
    // Empties the count labels, which must go on taking up their height.
    strip->disableButtons();
    EXPECT_EQ(where(), before) << "both counts emptied";
}

TEST_F(ToolsWidgets, GlyphLabelDrawsSymbolsNotBoxes) {
    ToolsGlyphLabel label;
    label.setText(QString::fromUtf8("\U00100216 Images"));
    label.setTextColor(Qt::red);
    // Grabbing a label that was not shown needs a size set by hand.
    label.resize(label.sizeHint());
    const QImage image = label.grab().toImage();
    // The folder symbol is drawn in the text colour at the start.
    bool redFound = false;
    const int side = QFontMetrics(label.font()).height();
    for (int x = 0; x < side && !redFound; ++x)
        for (int y = 0; y < image.height() && !redFound; ++y) redFound = image.pixelColor(x, y).red() > 200;
    EXPECT_TRUE(redFound);
    // Drawing a symbol in place of the character must leave the stored text as it was.
    EXPECT_EQ(label.text(), QString::fromUtf8("\U00100216 Images"));
}

// ---- The presets pop-up over the real controller ------------------------------------

class PresetsPopover : public ToolsWidgets {
protected:
    // The root globals outlive a single test, so preferences, presets and the change flag are
    // reset first. The tool type is put in after the defaults, which would otherwise replace it.
    // The pop-up is attached to the panels before the controller loads its controls.
    void SetUp() override {
        ToolsWidgets::SetUp();
        inventory.inBrowsingMode = false;
        lumora_test::RootGlobals().setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
        lumora_test::RootGlobals().setCustomPresetsValue({});
        lumora_test::RootGlobals().resetPotentialPresetChangedFlag();
        lumora_test::RootGlobals().getPreferencesValue().insert(SettingsKey::toolsType, qint64(3));
        host_ = std::make_unique<QWidget>();
        LumoraCustomPresets::Outlets panels;
        // Each preset type gets its own button, name field and marker. They are children of the
        // host, which deletes them.
        for (const PresetType i : {PresetTypeSearch, PresetTypeSwap, PresetTypeLink, PresetTypeRename}) {
            panels.presetsSettingsButtons[i] = new QPushButton(host_.get());
            panels.currentPresetTextFields[i] = new QLabel(host_.get());
            panels.modifiedYellowDots[i] = MakeModifiedPresetMarker(host_.get());
        }
        panels_ = panels;
        popover_ = new ToolsPresetsPopover(presets_, host_.get());
        popover_->attach(panels);
        // Replaces the warning sound with nothing, so the tests stay silent.
        presets_.setBeep([] {});
        presets_.loadCustomPresetsControls();
        host_->show();
    }
    // The names as the pop-up lists them, top to bottom. Row 0 is the fixed "No Preset" entry, so
    // saved presets start at row 1.
    QStringList rows() const {
        QStringList names;
        for (int r = 0; r < popover_->presetsTableView()->rowCount(); ++r)
            names << popover_->presetsTableView()->item(r, 0)->text();
        return names;
    }

    PictureInventory inventory;
    std::unique_ptr<QWidget> host_;
    LumoraCustomPresets presets_{inventory, lumora_test::RootSettings(), RegisteredTools()};
    LumoraCustomPresets::Outlets panels_;
    // Owned by the host widget, its parent, and therefore not deleted here.
    ToolsPresetsPopover* popover_ = nullptr;
};

TEST_F(PresetsPopover, SaveRenameOverwriteMarkAndDelete) {
    panels_.presetsSettingsButtons[PresetTypeSwap]->click();  // the swap panel's presets button
    ASSERT_TRUE(popover_->isVisible());
    EXPECT_EQ(popover_->titleLabel()->text(), QString::fromUtf8("Presets \u2013 Swap Panel"));
    EXPECT_EQ(rows(), QStringList{"No Preset"});
    // "No Preset" is not a saved preset and cannot be removed.
    EXPECT_FALSE(popover_->removeButton()->isEnabled());

    // Adding also makes the new preset the current one, as the swap panel's name field shows.
    popover_->addButton()->click();
    EXPECT_EQ(rows(), (QStringList{"No Preset", "Untitled Preset"}));
    EXPECT_EQ(panels_.currentPresetTextFields[PresetTypeSwap]->text(), "Untitled Preset");
    // Renaming takes the two steps of an editor: the first may refuse the name, and only an
    // accepted one is passed to the second. Index 1 is the row of the new preset.
    QString name = "Press";
    ASSERT_TRUE(presets_.textShouldEndEditing(1, name));
    presets_.controlTextDidEndEditing(1, name);
    EXPECT_EQ(panels_.currentPresetTextFields[PresetTypeSwap]->text(), "Press");

    // A changed swap option marks the preset; overwriting takes the change in.
    PreferenceAccess panel(lumora_test::RootSettings(), PreferenceAccess::PresetTracking::RecordChanges);
    // Kept as the starting value, so the test works whichever way the option was set.
    const bool stored = panel.get(SettingsKey::swapIgnoreCase);
    panel.set(SettingsKey::swapIgnoreCase, !stored);
    // The check is called by hand after each change; the markers are read straight after it.
    presets_.checkForPresetChange();
    EXPECT_TRUE(popover_->modifiedMarker()->isVisibleTo(popover_));
    EXPECT_FALSE(panels_.modifiedYellowDots[PresetTypeSwap]->isHidden());
    // From here the preset holds the flipped value, which makes the option and the preset agree
    // again and clears the mark.
    popover_->overwriteButton()->click();
    presets_.checkForPresetChange();
    EXPECT_FALSE(popover_->modifiedMarker()->isVisibleTo(popover_));

    // Revert puts the preset's value back.
    panel.set(SettingsKey::swapIgnoreCase, stored);
    popover_->revertButton()->click();
    // The value after reverting is the overwritten one, !stored, and not the one the preset was
    // first saved with.
    EXPECT_EQ(panel.get(SettingsKey::swapIgnoreCase), !stored);

    // Row 1 is the saved preset. Once it is removed, no preset is current and the panel's name
    // field is empty.
    popover_->presetsTableView()->selectRow(1);
    popover_->removeButton()->click();
    EXPECT_EQ(rows(), QStringList{"No Preset"});
    EXPECT_TRUE(panels_.currentPresetTextFields[PresetTypeSwap]->text().isEmpty());

    popover_->closeButton()->click();
    EXPECT_FALSE(popover_->isVisible());
}

}  // namespace
