// The gallery over the shared model: row buttons act on the selection they
// leave (by the mouse too, whose press must not collapse the selection
// first), selection follows the hilited flags both ways, and every row kind
// draws with its symbols as glyphs.
#include "browser/model/PictureAttributes.h"
#include "browser/model/PictureListModel.h"
#include "browser/views/GalleryRowDelegate.h"
#include "browser/views/GalleryView.h"
#include "core/PictureInventory.h"
#include "ui/Appearance.h"
#include "ui/Symbols.h"

#include "BrowserTestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The name and folder are cut from the path: "/pics/old/b.eps" gives "b.eps" and "old". The
// picture and box ids are equal, so a logged id reads the same whichever of the two was passed on.
PicInfo GalleryPicture(long id, long status, const QString& path, long internalType = PictureInternalTypeExternalFile) {
    PicInfo r;
    r.pictureID = id;
    r.theboxid = id;
    r.pictureStatus = status;
    r.pictureInternalType = internalType;
    r.filePathString = path;
    r.fileNameString = path.isEmpty() ? QStringLiteral("Pasted picture") : path.section('/', -1);
    r.folderString = path.section('/', -2, -2);
    r.pictureStatusString = status == PictureStatusOK ? "OK" : "Missing";
    return r;
}

// Gives each test a fresh inventory of four pictures with a model and a view over it, and replaces
// the view's actions with entries in a log. Tests change the selection through the inventory's
// hilited flags or through the view, then compare the flags, the view's selected rows and the log.
class GalleryViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because Qt widgets may only be created once a QApplication exists.
        browser_test::App();
        // Row numbers start at 0 and ids at 1, so row 2 is id 3. Rows 0 and 2 are present files,
        // row 1 is missing and row 3 is embedded without a path.
        std::vector<PicInfo> records = {
            GalleryPicture(1, PictureStatusOK, "/pics/a.tif"),
            GalleryPicture(2, PictureStatusMissing, "/pics/old/b.eps"),
            GalleryPicture(3, PictureStatusOK, "/pics/c.jpg"),
            GalleryPicture(4, PictureStatusEmbedded, "", PictureInternalTypeNoExternalFile)};
        inventory.fullPicList = records;
        inventory.fullPicCount = long(records.size());
        inventory.displayPicList = records;
        inventory.displayPicCount = long(records.size());
        model = std::make_unique<PictureListModel>(inventory, std::vector<long>{PictureAttributeName});
        GalleryView::Actions actions;
        // Logs the ids hilited at the moment of the call, so the entry also proves that the
        // selection was settled before the action ran.
        actions.openWithDefaultApplications = [this] { log << "open " + hilitedIds(); };
        // Reports success each time, so a "beep" in the log comes from the view declining to
        // reveal and not from a reveal that failed.
        actions.reveal = [this](const QStringList& paths) -> Result<void> {
            log << "reveal " + paths.join(',');
            return Success();
        };
        actions.showInDocument = [this](long id) { log << QStringLiteral("show %1").arg(id); };
        actions.beep = [this] { log << "beep"; };
        view = std::make_unique<GalleryView>(*model, inventory, actions);
        view->resize(1000, 700);
        inventory.announceRebuilt();
    }
    // Reads the flags in display order and not the view's selection, so the two sides can be
    // checked against each other.
    QString hilitedIds() const {
        QStringList ids;
        for (const PicInfo& r : inventory.displayPicList)
            if (r.hilited) ids << QString::number(r.pictureID);
        return ids.join(',');
    }
    // Writes the flag of each displayed row, which also clears the earlier selection, and only
    // then announces the change. Without the announcement the view would not be told that the
    // flags differ.
    void select(const QList<int>& rows) {
        for (int row = 0; row < int(inventory.displayPicList.size()); ++row)
            inventory.displayPicList[size_t(row)].hilited = rows.contains(row);
        inventory.announceSelectionChanged();
    }

    // Members are destroyed in reverse order, so the view goes before the model and the model
    // before the inventory they were built on. Keep this order.
    PictureInventory inventory;
    std::unique_ptr<PictureListModel> model;
    std::unique_ptr<GalleryView> view;
    QStringList log;
};

TEST_F(GalleryViewTest, RowButtonsActOnTheSelectionTheyLeave) {
    struct Case {
        const char* name;
        QList<int> selected;
        int row;
        GalleryRowButton button;
        QList<int> selectedAfter;
        QString logged;
    };
    // The log holds ids, not rows: opening from row 2 with rows 0 and 2 selected gives "open 1,3".
    // With nothing selected, the button on embedded row 3 first selects that row and then beeps,
    // as there is no path to reveal.
    const Case cases[] = {
        {"open, row outside selection", {0, 2}, 1, GalleryRowButton::OpenWith, {1}, "open 2"},
        {"open, row inside selection", {0, 2}, 2, GalleryRowButton::OpenWith, {0, 2}, "open 1,3"},
        // The first selected picture decides: a missing one after it goes along.
        {"reveal keeps selection",
         {0, 1},
         1,
         GalleryRowButton::RevealInFolder,
         {0, 1},
         "reveal /pics/a.tif,/pics/old/b.eps"},
        {"reveal, missing first", {1, 2}, 2, GalleryRowButton::RevealInFolder, {1, 2}, "beep"},
        {"reveal, embedded only", {}, 3, GalleryRowButton::RevealInFolder, {3}, "beep"},
        {"show in document", {0, 2}, 2, GalleryRowButton::RevealInDocument, {2}, "show 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log and setting the selection afresh keeps the cases independent of their
        // order.
        log.clear();
        select(c.selected);
        view->clickRowButton(c.row, c.button);
        EXPECT_EQ(view->selectedRowNumbers(), c.selectedAfter);
        EXPECT_EQ(log.join(';'), c.logged);
    }
}

TEST_F(GalleryViewTest, PathPullDownRevealsTheChosenLevelOrBeeps) {
    // Levels count from 1: the file itself is level 1 and its folder level 2. Row 1 is a missing
    // picture, yet its path is still handed to reveal when a level is chosen directly.
    view->choosePathLevel(1, 1);
    view->choosePathLevel(1, 2);
    view->choosePathLevel(3, 1);  // embedded: no path
    EXPECT_EQ(log, QStringList({"reveal /pics/old/b.eps", "reveal /pics/old", "beep"}));
    // Only the row of the last choice stays selected.
    EXPECT_EQ(view->selectedRowNumbers(), QList<int>{3});
}

TEST_F(GalleryViewTest, ClickingARowButtonKeepsTheSelectionItActsOn) {
    // The view is shown so that its rows are laid out and the viewport can take real mouse events.
    view->show();
    select({0, 2});
    const QRect row = view->visualRect(model->index(2, 0));
    // The delegate itself supplies the button's place, so the click follows any change to the row
    // layout.
    const QPoint open = GalleryRowDelegate::buttonRect(row, GalleryRowButton::OpenWith).center();
    // visualRect answers in viewport coordinates, so the click goes to the viewport. If the press
    // selected the row as in a plain list, the log would read "open 3".
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, open);
    EXPECT_EQ(log, QStringList{"open 1,3"});
    EXPECT_EQ(view->selectedRowNumbers(), QList<int>({0, 2}));

    // A click elsewhere in a row selects it as in any list.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(60, 60));
    // The point lies 60 pixels right of and below the row's corner, off the buttons, so rows 0 and
    // 2 shrink to row 2, which is id 3.
    EXPECT_EQ(hilitedIds(), "3");
}

TEST_F(GalleryViewTest, SelectionFollowsTheHilitedFlagsBothWays) {
    select({1, 3});
    EXPECT_EQ(view->selectedRowNumbers(), QList<int>({1, 3}));
    // The opposite direction: the change starts in the selection model, and the flags of rows 1
    // and 3 must be cleared as well as that of row 0 set.
    view->selectionModel()->select(model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(hilitedIds(), "1");
}

// Rows the walk appends come with the selection the layout gave them, and
// the rows already there keep theirs.
TEST_F(GalleryViewTest, AppendedRowsComeWithTheirSelection) {
    select({0});
    PicInfo selected = GalleryPicture(5, PictureStatusOK, "/pics/e.tif");
    // The flag has to be set before push_back, which stores a copy of the record.
    selected.hilited = true;
    inventory.displayPicList.push_back(selected);
    inventory.displayPicList.push_back(GalleryPicture(6, PictureStatusOK, "/pics/f.tif"));
    inventory.displayPicCount = 6;
    // The arguments are the first new row and the number of new rows: 4 and 2. The list and its
    // count are brought up to six beforehand, so that the listeners find the new rows when told of
    // them.
    inventory.announceRowsAppended(4, 2);
    // Row 4 carries id 5; row 5 was appended without the flag and stays out.
    EXPECT_EQ(view->selectedRowNumbers(), QList<int>({0, 4}));
    EXPECT_EQ(hilitedIds(), "1,5");
}

TEST(GalleryRowDelegate, FactSymbolsAreDrawnAsGlyphsOfTheDesktopFonts) {
    PicInfo p = GalleryPicture(1, PictureStatusOK, "/pics/a.tif");
    p.suppressPrinting = true;
    QString all;
    for (const auto& block : {galleryInfo1(p), galleryInfo2(p, "1 x 1"), galleryInfo3(p)})
        for (const FactLine& line : block) all += line.text;
    // The printing line has a different symbol for each setting, so the second block is gathered
    // again with the flag off.
    p.suppressPrinting = false;
    for (const FactLine& line : galleryInfo2(p, "1 x 1")) all += line.text;
    // toUcs4 joins surrogate pairs, so whole code points are compared. Those from 0x100000 up
    // belong to a private-use plane, where a glyph depends on the particular font; each must have
    // been replaced by a lower one.
    for (const char32_t c : GalleryRowDelegate::displayableSymbols(all).toUcs4())
        EXPECT_LT(uint(c), 0x100000u) << "private-use symbol left: " << std::hex << uint(c);
}

TEST_F(GalleryViewTest, EveryRowKindDrawsInLightAndDarkAndForPrint) {
    select({0});
    for (const bool printing : {false, true}) {
        // The flag is set before rendering, so both passes draw the same rows and selection and
        // differ only in the print setting.
        inventory.generatingPdfExport = printing;
        QImage image(view->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        view->render(&image);
        // Each row draws its name in its status colour (black for print).
        for (int row = 0; row < model->rowCount(); ++row) {
            const QRect rect = view->visualRect(model->index(row, 0));
            // Counts dark pixels in a strip 230 wide and 20 high near the top of the row, where
            // the name is drawn. More than 20 must be darker than grey level 200.
            int inked = 0;
            for (int x = rect.left() + 170; x < rect.left() + 400; ++x)
                for (int y = rect.top() + 10; y < rect.top() + 30; ++y)
                    if (qGray(image.pixel(x, y)) < 200) ++inked;
            EXPECT_GT(inked, 20) << "row " << row << (printing ? " print" : "");
        }
        // The gallery draws its own rounded row backgrounds: the selection on
        // screen, a faint grey on every row, a strong one in print.
        const auto background = [&](int row, int inset) {
            const QRect rect = view->visualRect(model->index(row, 0));
            return image.pixelColor(view->viewport()->mapTo(view.get(), rect.topLeft() + QPoint(inset, inset)));
        };
        // Row 0 stays hilited in both passes, but in print it must look like its unselected
        // neighbour.
        EXPECT_EQ(background(0, 5) != background(1, 5), !printing);
        EXPECT_EQ(background(1, 0), view->palette().color(QPalette::Base)) << "the corner is round";
        // Row 1 is unselected, so its colour is grey 166 blended over the base. On a white base of
        // 255 that is about 184 in print (80% grey) and 246 on screen (10% grey), with 3 levels
        // allowed for rounding.
        const int grey = qGray(background(1, 5).rgb()), base = qGray(view->palette().color(QPalette::Base).rgb());
        if (printing)
            EXPECT_NEAR(grey, 0.8 * 166 + 0.2 * base, 3);
        else
            EXPECT_NEAR(grey, 0.1 * 166 + 0.9 * base, 3);
    }
    inventory.generatingPdfExport = false;
}

// At the window's default size with the info panel (a gallery 508 pixels
// wide), without it, and wider, every row shows its name and every fact
// whole, the longest the sample holds among them.
TEST_F(GalleryViewTest, EveryFactShowsWholeAtTheDefaultSizeAndWider) {
    for (PicInfo& p : inventory.displayPicList) {
        p.folderString = "Links";
        p.volumeString = "Linux";
        p.pageNumberString = "A-Master A";
        p.fileSizeString = "791.8 KB";
        p.scalingString = QString::fromUtf8("80.0% × 120.0%");
        p.angleString = QString::fromUtf8("15.0°");
        p.formatString = "TIFF";
        p.colorModelString = "Grayscale";
        p.resolutionString = "300 dpi";
        p.effectiveResolutionString = "250 dpi";
        p.dimensionsString = QString::fromUtf8("11.1 in × 8.3 in");
        p.layerString = "Pictures";
        // The suppressed wording, "Suppress printout", is longer than "Prints" and so the harder
        // one to fit.
        p.suppressPrinting = true;
        p.defaultApplicationString = "Image Viewer";
        p.colorProfileString = "sRGB IEC61966-2.1";
        p.modifiedDateString = "15 Mar 2024 09:30:00";
        // Both flags are on, so the summary line has its font part and its colour part, joined by
        // a semicolon.
        p.hasPostScriptFonts = p.hasCustomColors = true;
        p.postScriptFontsCount = 2;
        p.customColorsCount = 3;
    }
    // The records were changed in place, so the rebuild must be announced before the rows are
    // measured.
    inventory.announceRebuilt();
    auto* delegate = qobject_cast<GalleryRowDelegate*>(view->itemDelegate());
    // The cast yields null for any other delegate class, and the loop below dereferences the
    // result.
    ASSERT_TRUE(delegate);
    for (const int width : {508, 806, 1200}) {
        // The frame and the vertical scroll bar are added on top, so that the rows themselves get
        // the stated width beside a visible bar.
        view->resize(width + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width(), 700);
        // Lets pending resize and layout events run before visualRect is asked for the rows.
        QApplication::processEvents();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            // Comparing with an empty list, not just testing for emptiness, makes a failure print
            // the texts that were cut.
            EXPECT_EQ(delegate->cutTexts(index, view->visualRect(index)), QStringList()) << width << " row " << row;
        }
    }
}

// The contrast ratio of two colours, as readability guidelines measure it.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB encoding of a channel from 0 to 1: a straight line near black, a power
        // curve above it. The weights below apply to the linear values.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The brighter colour goes on top, so the argument order does not matter. The result runs from
    // 1 for equal colours to 1.05 / 0.05 = 21 for black and white, and the 0.05 keeps black from
    // dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The selection tints the row: the label, red and green texts stay nearly as
// readable on a selected row as on a plain one, in light and in dark.
TEST_F(GalleryViewTest, StatusTextsStayReadableOnTheSelection) {
    select({0});
    for (const bool dark : {false, true}) {
        QPalette palette = view->palette();
        const QColor window = dark ? QColor(30, 30, 30) : QColor(236, 236, 236);
        const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
        // Window and Base get one colour, and likewise both text roles below, so the result does
        // not depend on which of each pair a drawing routine reads.
        for (const auto role : {QPalette::Window, QPalette::Base}) palette.setColor(role, window);
        for (const auto role : {QPalette::WindowText, QPalette::Text}) palette.setColor(role, text);
        palette.setColor(QPalette::Highlight, QColor(0, 122, 255));
        view->setPalette(palette);
        // Confirms that the palette counts as the intended mode; otherwise the label, red and
        // green inks taken from it below could be those of the other mode.
        ASSERT_EQ(isRunningDarkMode(palette), dark);
        QImage image(view->size(), QImage::Format_ARGB32);
        view->render(&image);
        // Samples a pixel close to the row's left edge, away from the texts, so that it gives the
        // background and not ink.
        const auto background = [&](int row) {
            const QRect rect = view->visualRect(model->index(row, 0));
            return image.pixelColor(rect.left() + 1, rect.top() + 2);
        };
        // Row 0 is selected and row 1 plain. An ink with a contrast of 10 on the plain row must
        // keep at least 7 on the selected one.
        for (const QColor& ink : {labelColor(palette), systemRedColor(palette), systemGreenColor(palette)})
            EXPECT_GE(Contrast(ink, background(0)), 0.7 * Contrast(ink, background(1)))
                << (dark ? "dark " : "light ") << ink.name().toStdString() << " on "
                << background(0).name().toStdString();
    }
}

}  // namespace
