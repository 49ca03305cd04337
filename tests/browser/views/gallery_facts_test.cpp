/*
 * Pins down the text, colour and order of the facts a gallery row shows for a picture, the path
 * menu it offers, the selection a row button leaves, and how the row's width decides its columns
 * and height. The tests build PicInfo records by hand and compare returned values, with no widget
 * or model involved. Expected fact lines are written once and shared by the cases, which pass in
 * only what varies. The geometry test then sends the lines of the three info blocks through the
 * column split and holds them against the computed rectangles.
 */
#include "browser/views/GalleryFacts.h"
#include "browser/views/GalleryRowGeometry.h"

#include <gtest/gtest.h>

namespace {

// The symbols used here lie above 0xFFFF, so each takes two UTF-16 units and cannot be a single
// QChar; fromUcs4 builds the surrogate pair.
QString sym(char32_t codePoint) {
    return QString::fromUcs4(&codePoint, 1);
}

PicInfo picture(long status, long internalType) {
    PicInfo p;
    p.pictureStatus = status;
    p.pictureInternalType = internalType;
    p.pictureStatusString = "Status";
    p.folderString = "Shots";
    p.volumeString = "Data";
    p.pageNumberString = "3";
    p.fileSizeString = "2 MB";
    p.scalingString = "50%";
    p.angleString = "90°";
    p.formatString = "JPEG";
    p.colorModelString = "RGB";
    p.resolutionString = "300 dpi";
    p.effectiveResolutionString = "600 dpi";
    p.dimensionsString = "n/a";
    p.layerString = "Default";
    p.defaultApplicationString = "Viewer";
    p.colorProfileString = "sRGB";
    p.modifiedDateString = "1 Jan 2026";
    // Only the external-file type gets a path, so the embedded and no-disk-file records reach the
    // "No External Path" menu with an empty one.
    p.filePathString = internalType == PictureInternalTypeExternalFile ? "/home/u/Shots/a b.jpg" : "";
    return p;
}

TEST(GalleryFactsTest, FactLinesPerPictureKind) {
    PicInfo ok = picture(PictureStatusOK, 1);
    // Set on this record alone: it shows the dimensions passed to galleryInfo2, while the others
    // fall back to their own "n/a" string.
    ok.hasDimensions = true;
    PicInfo missing = picture(PictureStatusMissing, 1);
    missing.suppressPrinting = true;
    PicInfo embedded = picture(PictureStatusEmbedded, 0);
    PicInfo noDiskFile = picture(PictureStatusNoDiskFile, 0);
    PicInfo eps = picture(PictureStatusModified, 1);
    // PostScript and embedded fonts are added together in the summary: 2 + 1 gives "3 EPS
    // font(s)", beside the 3 colours.
    eps.hasPostScriptFonts = eps.hasEmbeddedFonts = eps.hasCustomColors = true;
    eps.postScriptFontsCount = 2;
    eps.embeddedFontsCount = 1;
    eps.customColorsCount = 3;

    // One list serves all five cases, so the first block must not vary with status, path or EPS
    // content.
    const QList<FactLine> info1 = {
        {sym(0x100215) + " Shots", FactColour::Label, false},
        {sym(0x100902) + " Data", FactColour::Label, false},
        {"Page 3 | 2 MB", FactColour::Label, false},
        {sym(0x102BA8) + " 50% | " + sym(0x101461) + " 90°", FactColour::Label, false},
        {sym(0x1003C5) + " JPEG | " + sym(0x100765) + " RGB", FactColour::Label, false},
    };
    const FactLine prints{sym(0x10039A) + " " + sym(0x100185) + " Prints", FactColour::Label, false};
    const FactLine suppressed{sym(0x10039A) + " " + sym(0x100184) + " Suppress printout", FactColour::Red, false};
    // The status line takes the same colour as the picture's name and is the only one whose last
    // field is true.
    const auto info2 = [&](FactColour colour, const QString& dimensions, const FactLine& printing) {
        return QList<FactLine>{{"Status", colour, true},
                               {sym(0x1009F9) + " 300 dpi (600 dpi)", FactColour::Label, false},
                               {sym(0x1007C0) + " " + dimensions, FactColour::Label, false},
                               {sym(0x100BED) + " Default", FactColour::Label, false},
                               printing};
    };
    // The summary line stays in the block even when its text is empty, which keeps the block at
    // four lines.
    const auto info3 = [&](const QString& summary) {
        return QList<FactLine>{{sym(0x10012F) + " Viewer", FactColour::Label, false},
                               {sym(0x101667) + " sRGB", FactColour::Label, false},
                               {sym(0x10042B) + " 1 Jan 2026", FactColour::Label, false},
                               {summary, FactColour::Label, false}};
    };

    struct Case {
        const char* name;
        PicInfo picture;
        FactColour nameColour;
        QList<FactLine> info2;
        QString epsSummary;
        GalleryPathMenu path;
    };
    // The menu runs from the file outward to the topmost folder; the root itself is no entry. A
    // missing file keeps this chain but has it disabled.
    const QStringList chain = {"a b.jpg", "Shots", "u", "home"};
    const QList<Case> cases = {
        {"ok", ok, FactColour::Green, info2(FactColour::Green, "1200 × 800 px", prints), "", {chain, true}},
        {"missing", missing, FactColour::Red, info2(FactColour::Red, "n/a", suppressed), "", {chain, false}},
        {"embedded",
         embedded,
         FactColour::Brown,
         info2(FactColour::Brown, "n/a", prints),
         "",
         {{"No External Path"}, false}},
        {"no disk file",
         noDiskFile,
         FactColour::Brown,
         info2(FactColour::Brown, "n/a", prints),
         "",
         {{"No External Path"}, false}},
        {"eps",
         eps,
         FactColour::Brown,
         info2(FactColour::Brown, "n/a", prints),
         "3 EPS font(s); 3 EPS color(s)",
         {chain, true}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(galleryNameColour(test.picture), test.nameColour);
        EXPECT_EQ(galleryInfo1(test.picture), info1);
        EXPECT_EQ(galleryInfo2(test.picture, "1200 × 800 px"), test.info2);
        EXPECT_EQ(galleryInfo3(test.picture), info3(test.epsSummary));
        const GalleryPathMenu path = galleryPathMenu(test.picture);
        EXPECT_EQ(path.items, test.path.items);
        EXPECT_EQ(path.enabled, test.path.enabled);
    }

    // The hilited flag outranks the status: the same record was expected in red above.
    missing.hilited = true;
    EXPECT_EQ(galleryNameColour(missing), FactColour::Label);
}

TEST(GalleryFactsTest, EpsSummaryForFontsAndColoursAlone) {
    PicInfo p;
    EXPECT_EQ(epsSummary(p), "");
    p.hasEmbeddedFonts = true;
    p.embeddedFontsCount = 1;
    EXPECT_EQ(epsSummary(p), "1 EPS font(s)");
    // The embedded count is still 1 here, so the expected text shows that the flag, not the count,
    // decides whether fonts are mentioned.
    p.hasEmbeddedFonts = false;
    p.hasCustomColors = true;
    p.customColorsCount = 4;
    EXPECT_EQ(epsSummary(p), "4 EPS color(s)");
}

}  // namespace

namespace {

TEST(GalleryFactsTest, RowButtonsSelectTheirRow) {
    struct Case {
        GalleryRowButton button;
        QList<int> selected;
        int row;
        QList<int> after;
    };
    // Open and reveal in folder keep a selection that already holds the row, and otherwise select
    // the row alone. Reveal in document and the path pop-up narrow to the row even when it is one
    // of several selected.
    const Case cases[] = {
        {GalleryRowButton::OpenWith, {1, 3}, 5, {5}},
        {GalleryRowButton::OpenWith, {1, 3}, 3, {1, 3}},
        {GalleryRowButton::RevealInFolder, {1, 3}, 1, {1, 3}},
        {GalleryRowButton::RevealInDocument, {1, 3}, 3, {3}},
        {GalleryRowButton::PathPopUp, {1, 3}, 1, {1}},
        {GalleryRowButton::OpenWith, {1, 3}, -1, {}},  // the sender is in no row: deselect all
    };
    for (const Case& test : cases)
        EXPECT_EQ(gallerySelectionAfterRowButton(test.selected, test.row, test.button), test.after) << test.row;
}

// A row takes as many fact columns as its width gives room for; every view
// width gives its rows one height, and no line is lost in the split.
TEST(GalleryRowGeometryTest, FactColumnsFollowTheRowsWidth) {
    struct Case {
        int rowWidth;
        int columns;
        int height;
    };
    // The window's default size with the info panel, without it, and wider.
    const Case cases[] = {{508, 1, 20 + 4 + 14 * 17 + 20}, {806, 2, 170}, {1200, 3, 170}};
    const PicInfo p = picture(PictureStatusOK, 1);
    const QList<FactLine> all = galleryInfo1(p) + galleryInfo2(p, "1 x 1") + galleryInfo3(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowWidth);
        EXPECT_EQ(gallery_row::factColumnCount(c.rowWidth), c.columns);
        EXPECT_EQ(gallery_row::rowHeight(c.rowWidth), c.height);
        const gallery_row::Geometry g = gallery_row::geometry(QRect(0, 0, c.rowWidth, c.height));
        // Fatal on a mismatch, because first() and last() below must not be called on an empty
        // list.
        ASSERT_EQ(g.factColumns.size(), c.columns);
        // What remains right of the last column must hold the button's width and two margins.
        EXPECT_LE(g.factColumns.last().right(), c.rowWidth - 2 * gallery_row::kMargin - gallery_row::kButtonWidth);
        EXPECT_LE(g.factColumns.first().bottom(), c.height - gallery_row::kMargin);
        const auto columns =
            gallery_row::factColumns(galleryInfo1(p), galleryInfo2(p, "1 x 1"), galleryInfo3(p), c.columns);
        ASSERT_EQ(columns.size(), c.columns);
        QList<FactLine> joined;
        for (const QList<FactLine>& column : columns) {
            EXPECT_LE(column.size() * gallery_row::kFactLineHeight, g.factColumns.first().height());
            joined += column;
        }
        // Comparing the joined columns with the unsplit blocks catches a line that is dropped,
        // repeated or moved.
        EXPECT_EQ(joined, all) << "every line once, in block order";
    }
}

}  // namespace
