/*
 * Checks the browser's decisions as plain functions, without building a view: where a grid cell's
 * picture and name go, what a click does to the selection, how a cell's text looks, and what
 * double-clicks, context menus and reveal do. Each takes simple values or records and returns its
 * outcome, apart from the grid click, which changes the flags in the list it is given. Most tests
 * walk a table whose rows sit at the points where one rule gives way to another.
 */
#include "browser/model/ContextMenuRules.h"
#include "browser/model/DoubleClickAction.h"
#include "browser/model/ShowAndRevealRules.h"
#include "browser/views/BrowserCellStyle.h"
#include "browser/views/GridGeometry.h"
#include "browser/views/GridSelection.h"

#include <gtest/gtest.h>

#include <QPalette>

#include <string>

namespace {

// A cell size of 240 gives pictures 205 wide, so three take 615. The remaining 185 is shared among
// six sides, and integer division makes each margin 30.
TEST(GridGeometryTest, MarginsAndPlaces) {
    EXPECT_EQ(gridCentringMargin(800, 240, 3), (800 - 615) / 6);
    // Three pictures do not fit into 100, and the margin stops at zero instead of going negative.
    EXPECT_EQ(gridCentringMargin(100, 240, 3), 0);
    const QRect square = gridPictureSquare(2, 240, 30);
    // Neighbours are two margins apart, so the third picture starts at 30 + 2 * 265 = 560. Its
    // name strip begins 2 below the square, at 209, and ends within the cell's 240.
    EXPECT_EQ(square, QRect(30 + 2 * (205 + 60), 2, 205, 205));
    EXPECT_EQ(gridNameStrip(2, 240, 30), QRect(square.left(), 2 + 205 + 2, 205, 26));
}

// One character stands for one picture, and x means selected. The function below turns a list back
// into the same notation, so a failure prints as a readable pattern.
std::vector<PicInfo> entries(const std::string& hilites) {
    std::vector<PicInfo> list(hilites.size());
    for (size_t i = 0; i < hilites.size(); ++i) list[i].hilited = hilites[i] == 'x';
    return list;
}

std::string hilites(const std::vector<PicInfo>& list) {
    std::string text;
    for (const PicInfo& p : list) text += p.hilited ? 'x' : '.';
    return text;
}

TEST(GridSelectionTest, ClickShiftAndCtrlRules) {
    struct Case {
        const char* before;
        long index;
        bool ctrl, shift;
        const char* after;
    };
    // Indexes count from zero, so 6 is the first place past these six pictures, and clicking there
    // clears the selection even with Ctrl. Shift at 5 runs from the first selected, 2, up to 5;
    // Shift at 0 runs to the last selected, 4. With both keys down, Ctrl wins.
    const Case cases[] = {
        {"..x.x.", 1, false, false, ".x...."},  // plain: that one only
        {"..x.x.", 1, true, false, ".xx.x."},   // Ctrl toggles on
        {"..x.x.", 2, true, true, "....x."},    // Ctrl-Shift toggles off
        {"..x.x.", 5, false, true, "..xxxx"},   // Shift after the first: first … click
        {"..x.x.", 0, false, true, "xxxxx."},   // Shift before it: click … last
        {"......", 3, false, true, "...x.."},   // Shift with nothing selected
        {"..x.x.", 6, false, false, "......"},  // past the last picture
        {"..x.x.", 9, true, false, "......"},
    };
    for (const Case& c : cases) {
        // The click rewrites the flags in place, so each row needs a fresh list.
        DisplayPictureList list = entries(c.before);
        applyGridClick(list, long(list.size()), c.index, c.ctrl, c.shift);
        EXPECT_EQ(hilites(list), c.after) << c.before << " click " << c.index;
    }
}

TEST(CellStyleTest, StatusColoursBoldAndSizes) {
    struct Case {
        long content, status;
        bool selected, exporting;
        CellTextRole role;
        bool bold;
    };
    // The rows fix an order of precedence for the colour: selected first, then a status that calls
    // for attention, then exporting, then the plain label. Bold follows the status alone, so a
    // selected missing picture takes the selection's colour and stays bold.
    const Case cases[] = {
        {19, PictureStatusMissing, false, false, CellTextRole::Missing, true},
        {19, PictureStatusModified, false, false, CellTextRole::Changed, true},
        {19, PictureStatusEmbedded, false, true, CellTextRole::Changed, true},
        {19, PictureStatusMissing, true, false, CellTextRole::Selected, true},
        {19, PictureStatusOK, false, false, CellTextRole::Label, false},
        {19, PictureStatusNoDiskFile, false, true, CellTextRole::Printed, false},
        {10, PictureStatusMissing, false, false, CellTextRole::Label, false},  // only the Status column
        {10, PictureStatusOK, true, true, CellTextRole::Selected, false},
    };
    for (const Case& c : cases) {
        const CellTextStyle style = listCellTextStyle(c.content, c.status, c.selected, c.exporting, 32);
        EXPECT_EQ(style.role, c.role) << c.content << "/" << c.status;
        EXPECT_EQ(style.bold, c.bold) << c.content << "/" << c.status;
    }
    // 19 and 20 sit on either side of the step from 9 to 10 points.
    EXPECT_EQ(listCellPointSize(19), 9);
    EXPECT_EQ(listCellPointSize(20), 10);
    EXPECT_EQ(listCellPointSize(40), 11);
    EXPECT_TRUE(listCellShowsPathToolTip(21));
    EXPECT_FALSE(listCellShowsPathToolTip(8));

    // A size of 180 is the first to get the larger bold name; 179 still gets 9 points.
    const CellTextStyle large = gridNameTextStyle(180, false);
    EXPECT_TRUE(large.bold);
    EXPECT_EQ(large.pointSize, 10);
    EXPECT_EQ(gridNameTextStyle(179, true).role, CellTextRole::Printed);
    EXPECT_EQ(gridNameTextStyle(179, false).pointSize, 9);
    QPalette palette;
    // Compares the two colours with each other, so the shades may change as long as they can be
    // told apart.
    EXPECT_NE(colorForCellTextRole(CellTextRole::Missing, palette),
              colorForCellTextRole(CellTextRole::Changed, palette));
}

TEST(ViewActionsTest, DoubleClickAndContextMenuRules) {
    struct Case {
        long setting, selected;
        DoubleClickOutcome outcome;
    };
    // Setting 2 needs exactly one selected picture, while 3 and 4 accept one or more. Other
    // settings do nothing, and they do not beep for an empty selection either.
    const Case cases[] = {
        {2, 1, DoubleClickOutcome::ShowInDocument},
        {2, 2, DoubleClickOutcome::Beep},
        {3, 3, DoubleClickOutcome::RevealInFolder},
        {3, 0, DoubleClickOutcome::Beep},
        {4, 2, DoubleClickOutcome::OpenWithDefaultApplication},
        {4, 0, DoubleClickOutcome::Beep},
        {0, 1, DoubleClickOutcome::Nothing},
        {1, 1, DoubleClickOutcome::Nothing},
        {9, 0, DoubleClickOutcome::Nothing},
    };
    for (const Case& c : cases) EXPECT_EQ(doubleClickOutcome(c.setting, c.selected), c.outcome) << c.setting;

    // A row of -1 means the click hit no picture.
    EXPECT_EQ(contextClickSelection(-1, false), ContextClickSelection::DeselectAll);
    EXPECT_EQ(contextClickSelection(3, false), ContextClickSelection::SelectClickedOnly);
    EXPECT_EQ(contextClickSelection(3, true), ContextClickSelection::Keep);

    const ContextMenuState several = contextMenuState(2, 0, true, false);
    EXPECT_FALSE(several.showInDocument);
    // Two selected pictures rule out showing in the document, which needs exactly one, but leave
    // the other actions available.
    EXPECT_TRUE(several.revealInFolder && several.moveToLayer && several.columnAttribute);
    EXPECT_TRUE(several.readTiffChecked);
    EXPECT_FALSE(several.readEpsChecked);
    const ContextMenuState none = contextMenuState(0, 1, false, true);
    EXPECT_FALSE(none.showInDocument || none.revealInFolder || none.moveToLayer || none.columnAttribute);
    EXPECT_TRUE(contextMenuState(1, 0, false, false).showInDocument);
}

// Every way to reveal goes by the first selected picture: one with no file
// to show beeps, whatever follows it; otherwise every selected file with a
// path goes to the file manager, a missing one after it too.
TEST(ViewActionsTest, RevealBeepsForAFirstPictureWithNoFile) {
    const auto picture = [](long status, const QString& path) {
        PicInfo p;
        p.pictureStatus = status;
        p.filePathString = path;
        return p;
    };
    // Paths differ from record to record, so the planned list shows which records went in and in
    // what order.
    const PicInfo ok = picture(PictureStatusOK, "/a/ok.tif"), modified = picture(PictureStatusModified, "/a/mod.tif"),
                  missing = picture(PictureStatusMissing, "/a/lost.tif"),
                  embedded = picture(PictureStatusEmbedded, "/a/in.png"),
                  noDiskFile = picture(PictureStatusNoDiskFile, QString()),
                  noPath = picture(PictureStatusOK, QString());
    struct Case {
        const char* name;
        QList<PicInfo> selected;
        bool beep;
        QStringList paths;
    };
    // The embedded picture has a path and still beeps, so status counts as well as path. In the
    // mixed row the picture without a disk file drops out because its path is empty, and the
    // others keep their order.
    const Case cases[] = {
        {"nothing selected", {}, true, {}},
        {"missing first", {missing, ok}, true, {}},
        {"embedded first", {embedded}, true, {}},
        {"no disk file first", {noDiskFile, ok}, true, {}},
        {"a file first", {ok, missing, noDiskFile, modified}, false, {"/a/ok.tif", "/a/lost.tif", "/a/mod.tif"}},
        {"modified", {modified}, false, {"/a/mod.tif"}},
        {"no path at all", {noPath}, true, {}},
    };
    for (const Case& c : cases) {
        const RevealPlan plan = revealPlan(c.selected);
        EXPECT_EQ(plan.beep, c.beep) << c.name;
        EXPECT_EQ(plan.paths, c.paths) << c.name;
    }
}

}  // namespace
