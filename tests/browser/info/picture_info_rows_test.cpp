/*
 * Checks the pure functions that turn a picture record, a dimensions text and a list of metadata
 * values into the rows of the info table. Each list has four groups in fixed order, General,
 * Default App, EPS and Metadata, and a row is found by its index, so the tests also fix the
 * layout. Full, closed and placeholder lists are compared, as are values that are unknown, unread
 * or not applicable. The last test covers when the EPS title carries a warning.
 */
#include "browser/info/PictureInfoRows.h"
#include "browser/model/PictureAttributes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Complete record in which no row depends on a fallback; the cases below start from a fresh copy
// and change single fields. Its dimensions text is in inches, while width and height are 72 and
// 144.
PicInfo jpegPicture() {
    PicInfo p;
    p.pageNumberString = "3";
    p.scalingString = "50% × 50%";
    p.angleString = "0°";
    p.fileSizeString = "1.2 MB";
    p.hasDimensions = true;
    p.width = 72;
    p.height = 144;
    p.dimensionsString = "1 in × 2 in";
    p.modifiedDateString = "15.03.24, 09:30";
    p.formatString = "JPEG";
    p.colorModelString = "RGB";
    p.resolutionString = "300 dpi";
    p.effectiveResolutionString = "600 dpi";
    p.layerString = "Default";
    p.suppressPrintingString = "Print";
    p.pictureStatus = PictureStatusOK;
    p.pictureStatusString = "OK";
    p.defaultApplicationString = "Image Viewer";
    p.defaultApplicationVersionString = "44.1";
    return p;
}

// Spacers are replaced by a visible mark, so a missing or misplaced one shows in the comparison.
QStringList texts(const std::vector<InfoRow>& rows) {
    QStringList out;
    for (const InfoRow& row : rows) out << (row.type == InfoRowSpacer ? QStringLiteral("<spacer>") : row.text);
    return out;
}

// One value for each metadata row, in row order: value i belongs in row 25 + i of a fully open
// list. "Norvel Optics" is value 2 and so appears in row 27, Camera. Adding or moving a row means
// changing this list with it.
const QStringList kMetadataValues = {
    "sRGB",
    "15.03.24, 09:30",
    "Norvel Optics",
    "NV-800",
    "2.8",
    "35.00mm",
    "200",
    "1/250",
    "2.97",
    "48° 51' 29\" N",
    "2° 17' 40\" E",
    "(c) 2024",
    "Lumora Tests 1.0",
    "harbour, boats",
    "Harbour at dawn",
    "Morning catch",
    "Boats",
    "Credit required",
    "Tromsø",
    "Troms",
    "Norway",
    "https://example.org/h.jpg",
    "Cover",
};

TEST(PictureInfoRows, OnePictureWithEveryGroupOpen) {
    const PicInfo picture = jpegPicture();
    DimensionUnitsChoice inches;
    // Points differ from the inches in the record's own text, so row 5 shows which of the two
    // sources was used.
    inches.dimensionsUnits = DimensionUnitsPoints;
    const std::vector<InfoRow> rows =
        buildPictureInfoList({&picture, dimensionsRowValue(picture, inches), kMetadataValues}, {});

    ASSERT_EQ(rows.size(), 49u);  // 4 titles, 13 + 2 + 3 + 23 values, 4 spacers
    const QStringList expectedHead = {
        "General Image Info",
        "\tPage \t3",
        "\tScale \t50% × 50%",
        "\tAngle \t0°",
        "\tSize \t1.2 MB",
        "\tDimensions \t" + formattedDimensionsString(72, 144, inches),
        "\tModified \t15.03.24, 09:30",
        "\tFormat \tJPEG",
        "\tSpace \tRGB",
        "\tResolution \t300 dpi",
        "\tEff. Resol. \t600 dpi",
        "\tLayer \tDefault",
        "\tPrintout \tPrint",
        "\tStatus \tOK",
        "<spacer>",
        "Default App",
        "\tName \tImage Viewer",
        "\tVersion \t44.1",
        "<spacer>",
        "EPS Fonts & Colors",
        "\tPS fonts \tn/a",
        "\tEmbedded \tn/a",
        "\tColors \tn/a",
        "<spacer>",
        "Image Metadata",
        "\tProfile \tsRGB",
        "\tCreated \t15.03.24, 09:30",
        "\tCamera \tNorvel Optics",
        "\tModel \tNV-800",
        "\tF number \t2.8",
        "\tFocal len \t35.00mm",
        "\tISO speed \t200",
        "\tExposure \t1/250",
        "\tAperture \t2.97",
        "\tLatitude \t48° 51' 29\" N",
        "\tLongitude \t2° 17' 40\" E",
        "\tCopyright \t(c) 2024",
        "\tSoftware \tLumora Tests 1.0",
        "\tKeywords \tharbour, boats",
        "\tTitle \tHarbour at dawn",
        "\tHeadline \tMorning catch",
        "\tDescription \tBoats",
        "\tInstructions \tCredit required",
        "\tCity \tTromsø",
        "\tState/Prov \tTroms",
        "\tCountry \tNorway",
        "\tWhere from \thttps://example.org/h.jpg",
        "\tComments \tCover",
        "<spacer>",
    };
    EXPECT_EQ(texts(rows), expectedHead);
    EXPECT_NE(rows[5].value(), "1 in × 2 in");  // the units switch, not the record's text

    // Samples the rows whose type differs from plain text, next to a title and a plain row. The
    // type is held apart from the text, so comparing texts alone would miss a wrong one.
    const std::pair<size_t, int> types[] = {{0, InfoRowTitle},
                                            {5, InfoRowDimensions},
                                            {12, InfoRowPrintout},
                                            {13, InfoRowStatus},
                                            {20, InfoRowPostScriptFonts},
                                            {21, InfoRowEmbeddedFonts},
                                            {22, InfoRowCustomColors},
                                            {25, InfoRowText}};
    for (const auto& [index, type] : types) EXPECT_EQ(rows[index].type, type) << index;
    // The titles' places follow from the group sizes: General takes 1 + 13 + 1 = 15 rows, so
    // Default App starts at 15, EPS at 15 + 4 = 19 and Metadata at 19 + 5 = 24.
    for (size_t i : {0u, 15u, 19u, 24u}) EXPECT_TRUE(rows[i].titleIsOpen) << i;
    EXPECT_EQ(rows[24].titleType, InfoGroupMetadata);
    EXPECT_EQ(rows[13].status, PictureStatusOK);
    // The label is the part between the two tabs, including its trailing blank; the value is what
    // follows the second tab.
    EXPECT_EQ(rows[27].label(), "Camera ");
    EXPECT_EQ(rows[27].value(), "Norvel Optics");
}

TEST(PictureInfoRows, PictureKinds) {
    // Each case edits a copy of the JPEG record, supplies its metadata values and lists only the
    // rows that matter to it.
    struct Case {
        const char* kind;
        std::function<void(PicInfo&)> edit;
        QStringList metadata;
        std::vector<std::pair<size_t, QString>> rows;  // index → text
    };
    const Case cases[] = {
        {"CMYK TIFF without known dimensions",
         [](PicInfo& p) {
             // Width and height keep their 72 and 144, so the dash in row 5 shows that
             // hasDimensions decides and not the numbers.
             p.formatString = "TIFF";
             p.colorModelString = "CMYK";
             p.hasDimensions = false;
             p.dimensionsString = "-";
         },
         QStringList(23, "-"),
         {{5, "\tDimensions \t-"}, {8, "\tSpace \tCMYK"}, {25, "\tProfile \t-"}}},
        {"missing picture: every metadata row is a dash",
         [](PicInfo& p) {
             // The case passes the full metadata values, yet the rows must show dashes: the
             // missing status takes precedence over values that were supplied.
             p.pictureStatus = PictureStatusMissing;
             p.pictureStatusString = "Missing";
         },
         kMetadataValues,
         {{13, "\tStatus \tMissing"}, {25, "\tProfile \t-"}, {47, "\tComments \t-"}}},
        {"metadata still being read", [](PicInfo&) {}, {}, {{25, "\tProfile \t"}, {47, "\tComments \t"}}},
        {"EPS with PostScript fonts, no embedded fonts",
         [](PicInfo& p) {
             // The rows show just the number of entries, 2 fonts and 1 colour; the flag left unset
             // gives "n/a".
             p.hasPostScriptFonts = true;
             p.postScriptFontsArray = {"Helvetica", "Times-Roman"};
             p.hasCustomColors = true;
             p.customColorsArray = {"PANTONE 185 C"};
         },
         QStringList(23, "-"),
         {{20, "\tPS fonts \t2"}, {21, "\tEmbedded \tn/a"}, {22, "\tColors \t1"}}},
    };
    for (const Case& c : cases) {
        PicInfo picture = jpegPicture();
        c.edit(picture);
        const auto rows = buildPictureInfoList({&picture, dimensionsRowValue(picture, {}), c.metadata}, {});
        // The length may not depend on the metadata: an empty list, as while reading is under way,
        // still gives 23 rows with blank values, so the table keeps its size when they arrive.
        ASSERT_EQ(rows.size(), 49u) << c.kind;
        for (const auto& [index, text] : c.rows) EXPECT_EQ(rows[index].text, text) << c.kind << " row " << index;
        EXPECT_EQ(rows[13].status, picture.pictureStatus) << c.kind;
        if (picture.hasPostScriptFonts) {
            EXPECT_TRUE(rows[20].hasPostScriptFonts);
            EXPECT_FALSE(rows[21].hasEmbeddedFonts);
            EXPECT_TRUE(rows[22].hasCustomColors);
        }
    }
}

TEST(PictureInfoRows, ClosedGroupsKeepTitlesAndSpacers) {
    const PicInfo picture = jpegPicture();
    const InfoGroupsOpen closed{false, false, false, false};
    // Four titles and three spacers remain. The spacer after Metadata belongs to the open group,
    // so a closed list ends with the title.
    const auto rows = buildPictureInfoList({&picture, {}, kMetadataValues}, closed);
    EXPECT_EQ(texts(rows), QStringList({"General Image Info", "<spacer>", "Default App", "<spacer>",
                                        "EPS Fonts & Colors", "<spacer>", "Image Metadata"}));
    for (const InfoRow& row : rows) EXPECT_FALSE(row.titleIsOpen);

    const InfoGroupsOpen onlyMetadata{false, false, false, true};
    // Opening Metadata adds its 23 values and also the closing spacer, which the other groups have
    // even when closed.
    EXPECT_EQ(buildPictureInfoList({&picture, {}, kMetadataValues}, onlyMetadata).size(), 7u + 23u + 1u);
}

TEST(PictureInfoRows, PlaceholderForNoneOrSeveral) {
    // Without a single picture the values are blank, not "n/a" or a dash, and the status is 0.
    const auto rows = buildNoneAndMultipleSelectionList({});
    ASSERT_EQ(rows.size(), 4u + 13u + 2u + 3u + 3u);  // no metadata rows, no last spacer
    EXPECT_EQ(rows[1].text, "\tPage \t");
    EXPECT_EQ(rows[13].text, "\tStatus \t");
    EXPECT_EQ(rows[13].status, 0);
    EXPECT_EQ(rows[16].text, "\tName \t");
    EXPECT_EQ(rows[20].text, "\tPS fonts \t");
    EXPECT_EQ(rows[20].type, InfoRowPostScriptFonts);
    EXPECT_FALSE(rows[20].hasPostScriptFonts);
    // The Metadata title is marked open although no rows follow it, so the flag alone does not
    // tell whether a group has rows.
    EXPECT_EQ(rows.back().text, "Image Metadata");
    EXPECT_TRUE(rows.back().titleIsOpen);

    // Only Default App is open, which adds its Name and Version rows to the seven that always
    // remain.
    EXPECT_EQ(buildNoneAndMultipleSelectionList({false, true, false, false}).size(), 7u + 2u);
    EXPECT_EQ(selectionPlaceholderText(0), "No Selection");
    EXPECT_EQ(selectionPlaceholderText(3), "Multiple Selection");
    // One selected picture needs no placeholder, because its own rows are shown.
    EXPECT_EQ(selectionPlaceholderText(1), "");
}

TEST(PictureInfoRows, EpsWarningOnlyOnOpenEpsTitleWhileReadingIsOff) {
    const auto open = buildNoneAndMultipleSelectionList({});
    // Index 19 comes after the 15 rows of General and the 4 of Default App, both open here.
    const InfoRow& epsTitle = open[19];
    ASSERT_EQ(epsTitle.text, "EPS Fonts & Colors");
    // The second argument tells whether reading of additional EPS info is on. The warning needs
    // all three: the EPS title, its group open, and reading off; each check below changes one of
    // them.
    EXPECT_TRUE(showsEpsPreferenceWarning(epsTitle, false));
    EXPECT_FALSE(showsEpsPreferenceWarning(epsTitle, true));
    EXPECT_FALSE(showsEpsPreferenceWarning(open[0], false));
    // Closing EPS leaves its title at 19, because only rows after the title disappear.
    const auto closed = buildNoneAndMultipleSelectionList({true, true, false, true});
    EXPECT_FALSE(showsEpsPreferenceWarning(closed[19], false));
    EXPECT_EQ(epsPreferenceWarningMessage(), "'Read Additional EPS Info' Lumora preference is OFF.");
    EXPECT_EQ(epsPreferenceWarningInformativeText(), "Turn it on to display embedded EPS fonts and colors.");
}

}  // namespace
