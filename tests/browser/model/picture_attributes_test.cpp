// Attribute table, list cell texts, dimension texts and list columns.
#include "browser/model/PictureAttributes.h"
#include "core/PictureInventory.h"
#include "core/ProgramState.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "DefaultSettingsScope.h"

namespace {

// C-locale numbers and default settings; both restored afterwards.
class AttributesTest : public testing::Test {
protected:
    // Writes go through the scope's static setter, so they land in the settings that settings_
    // puts back when the fixture is destroyed.
    static void setPreference(const QString& key, long value) { DefaultSettingsScope::setPreference(key, value); }

    // Google Test builds a new fixture for each test, so lists and layout units set in one test do
    // not reach the next.
    PictureInventory inventory;

private:
    // Held as a member so that the restore also happens when a fatal assertion leaves the test
    // body early.
    DefaultSettingsScope settings_;
};

// Every text field distinct, so a cell showing the wrong field shows.
PicInfo SampleRecord() {
    // The record behind the cell texts of the attribute table below. Flags and counts are set as
    // well as texts, because the dimension and EPS cells are worked out from them instead of being
    // copied from a string field.
    PicInfo r;
    r.angleString = "12.5°";
    r.colorProfileString = "sRGB IEC61966-2.1";
    r.defaultApplicationString = "Preview";
    r.width = 72;
    r.height = 144;
    r.hasDimensions = true;
    // Must not appear in the cell: with hasDimensions set, the text is built from width and
    // height, and the table expects "72.0 pt × 144.0 pt".
    r.dimensionsString = "stale";
    r.effectiveResolutionString = "240 dpi";
    r.customColorsCount = 3;
    r.hasCustomColors = true;
    // The fonts cell shows the sum of both counts, here 2 + 1 = 3. Setting hasEmbeddedFonts alone
    // is enough for the sum to show.
    r.postScriptFontsCount = 2;
    r.embeddedFontsCount = 1;
    r.hasEmbeddedFonts = true;
    r.folderString = "pics";
    r.formatString = "TIFF";
    r.layerString = "Default";
    r.fileNameString = "Pic 2.tif";
    r.colorModelString = "CMYK";
    r.modifiedDateString = "3 Mar 2024";
    r.pageNumberString = "4";
    r.filePathString = "/Volumes/Work/pics/Pic 2.tif";
    r.suppressPrintingString = "✔ Print";
    r.resolutionString = "300 dpi";
    r.scalingString = "125.0%";
    r.fileSizeString = "1.5 MB";
    r.pictureStatusString = "OK";
    r.volumeString = "Work";
    return r;
}

// One attribute code with what the four lookups under test must return for it.
struct AttributeCase {
    long code;
    const char* title;
    // Not simply the code less two: codes 2 to 21 give 0 to 19, but Thumb (22) gives 21 and Volume
    // (23) gives 20. Codes without content give 22.
    long contentIndex;
    Qt::Alignment alignment;
    const char* cellText;
};

// Combines the fixture with the parameter, so each code runs as its own test, with its own
// inventory and restored settings.
class AttributeTable : public AttributesTest, public testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeTable, TitleContentAlignmentAndCellText) {
    const AttributeCase& c = GetParam();
    // Needed for code 5: the default is document units, which would take the units from the
    // inventory's layout and not give points.
    setPreference(SettingsKey::dimensionsUnits, DimensionUnitsPoints);
    EXPECT_EQ(attributeTitle(c.code), QString::fromUtf8(c.title));
    EXPECT_EQ(columnContentIndexForAttribute(c.code), c.contentIndex);
    EXPECT_EQ(alignmentForAttribute(c.code), c.alignment);
    // The expected texts are decoded as UTF-8 because some hold characters outside ASCII, such as
    // the degree and multiplication signs.
    EXPECT_EQ(listCellText(SampleRecord(), c.code, inventory), QString::fromUtf8(c.cellText));
}

// The codes run one past each end: -1 and 24 must behave like 0 and 1, with no title, left
// alignment, content 22 and no text. Thumb is the odd one among the real attributes, since it has
// a title and a content index but an empty cell text. A new attribute needs a row here and moves
// the upper out-of-range code.
INSTANTIATE_TEST_SUITE_P(EveryCode, AttributeTable,
                         testing::Values(AttributeCase{0, "", 22, Qt::AlignLeft, ""},
                                         AttributeCase{1, "", 22, Qt::AlignLeft, ""},
                                         AttributeCase{2, "Angle", 0, Qt::AlignRight, "12.5°"},
                                         AttributeCase{3, "Profile", 1, Qt::AlignHCenter, "sRGB IEC61966-2.1"},
                                         AttributeCase{4, "Application", 2, Qt::AlignHCenter, "Preview"},
                                         AttributeCase{5, "Dimensions", 3, Qt::AlignHCenter, "72.0 pt × 144.0 pt"},
                                         AttributeCase{6, "Eff Resolution", 4, Qt::AlignRight, "240 dpi"},
                                         AttributeCase{7, "EPS Colors", 5, Qt::AlignHCenter, "3"},
                                         AttributeCase{8, "EPS Fonts", 6, Qt::AlignHCenter, "3"},
                                         AttributeCase{9, "Folder", 7, Qt::AlignLeft, "pics"},
                                         AttributeCase{10, "Format", 8, Qt::AlignHCenter, "TIFF"},
                                         AttributeCase{11, "Layer", 9, Qt::AlignHCenter, "Default"},
                                         AttributeCase{12, "Name", 10, Qt::AlignLeft, "Pic 2.tif"},
                                         AttributeCase{13, "Model", 11, Qt::AlignHCenter, "CMYK"},
                                         AttributeCase{14, "Modified", 12, Qt::AlignLeft, "3 Mar 2024"},
                                         AttributeCase{15, "Page", 13, Qt::AlignHCenter, "4"},
                                         AttributeCase{16, "Path", 14, Qt::AlignLeft, "/Volumes/Work/pics/Pic 2.tif"},
                                         AttributeCase{17, "Print Status", 15, Qt::AlignHCenter, "✔ Print"},
                                         AttributeCase{18, "Resolution", 16, Qt::AlignRight, "300 dpi"},
                                         AttributeCase{19, "Scaling", 17, Qt::AlignHCenter, "125.0%"},
                                         AttributeCase{20, "Size", 18, Qt::AlignRight, "1.5 MB"},
                                         AttributeCase{21, "Status", 19, Qt::AlignHCenter, "OK"},
                                         AttributeCase{22, "Thumb", 21, Qt::AlignHCenter, ""},
                                         AttributeCase{23, "Volume", 20, Qt::AlignLeft, "Work"},
                                         AttributeCase{24, "", 22, Qt::AlignLeft, ""},
                                         AttributeCase{-1, "", 22, Qt::AlignLeft, ""}));

// The counts are deliberately not zero while the flags keep their initial values, so a dash can
// come only from the flags. Once a font flag is set the cell shows 2 + 5 = 7.
TEST_F(AttributesTest, EpsCountsShowADashUnlessTheirFlagIsSet) {
    PicInfo r;
    r.customColorsCount = 4;
    r.postScriptFontsCount = 2;
    r.embeddedFontsCount = 5;
    EXPECT_EQ(listCellText(r, PictureAttributeEPSColors, inventory), "-");
    EXPECT_EQ(listCellText(r, PictureAttributeEPSFonts, inventory), "-");
    r.hasPostScriptFonts = true;  // either font flag shows the sum of both counts
    EXPECT_EQ(listCellText(r, PictureAttributeEPSFonts, inventory), "7");
    // Cleared so that the next check depends on the embedded flag alone.
    r.hasPostScriptFonts = false;
    r.hasEmbeddedFonts = true;
    EXPECT_EQ(listCellText(r, PictureAttributeEPSFonts, inventory), "7");
}

// hasDimensions stays unset although width and height hold usable numbers. A cell that looked at
// the numbers instead of the flag would show a converted size here.
TEST_F(AttributesTest, DimensionsWithoutSizeShowTheStoredTextWhateverTheUnits) {
    PicInfo r;
    r.width = 72;
    r.height = 144;
    r.dimensionsString = "n/a";
    for (long units : {1L, 3L, 6L}) {
        setPreference(SettingsKey::dimensionsUnits, units);
        EXPECT_EQ(listCellText(r, PictureAttributeDimensions, inventory), "n/a") << units;
    }
}

// A units setting plus the layout's two units. The horizontal unit applies to the width of 72
// points, the vertical one to the height of 144.
struct DimensionCase {
    long dimensionsUnits;
    long horizontalUnit;
    long verticalUnit;
    const char* text;  // of 72 × 144 points
};

// Uses the fixture for its C locale: the expected texts have a decimal point, which another
// default locale could turn into a comma.
class DimensionText : public AttributesTest, public testing::WithParamInterface<DimensionCase> {};

TEST_P(DimensionText, ConvertsEachSideToItsUnit) {
    const DimensionCase& c = GetParam();
    // The units are passed in directly, so neither the preference nor the inventory plays a part
    // in these cases.
    EXPECT_EQ(formattedDimensionsString(72, 144, {c.dimensionsUnits, c.horizontalUnit, c.verticalUnit}),
              QString::fromUtf8(c.text));
}

// At 72 points to the inch the sides are 1 and 2 inches. The second is 5.08 cm, rounded to 5.1; at
// 12 points to the pica they are 6 and 12 picas; at 14 agates to the inch, 2 inches are 28 agates.
// An unknown document unit leaves its own side empty but keeps the separator and the other side,
// as in " × 2.0 in".
INSTANTIATE_TEST_SUITE_P(
    Units, DimensionText,
    testing::Values(
        // Fixed units ignore the layout's.
        DimensionCase{DimensionUnitsInches, DocumentUnitPoints, DocumentUnitPoints, "1.0 in × 2.0 in"},
        DimensionCase{DimensionUnitsMillimetres, 0, 0, "25.4 mm × 50.8 mm"},
        DimensionCase{DimensionUnitsCentimetres, 0, 0, "2.5 cm × 5.1 cm"},
        DimensionCase{DimensionUnitsPoints, 0, 0, "72.0 pt × 144.0 pt"},
        DimensionCase{DimensionUnitsPicas, 0, 0, "6.0p × 12.0p"},
        // Document units: each side its own.
        DimensionCase{DimensionUnitsDocument, DocumentUnitMillimetres, DocumentUnitPoints, "25.4 mm × 144.0 pt"},
        DimensionCase{DimensionUnitsDocument, DocumentUnitInchesDecimal, DocumentUnitCentimetres, "1.0 in × 5.1 cm"},
        DimensionCase{DimensionUnitsDocument, DocumentUnitCiceros, DocumentUnitAgates, "5.6c × 28.0 ag"},
        DimensionCase{DimensionUnitsDocument, DocumentUnitPicas, DocumentUnitInches, "6.0p × 2.0 in"},
        DimensionCase{DimensionUnitsDocument, 2, DocumentUnitInches, " × 2.0 in"},
        DimensionCase{DimensionUnitsDocument, DocumentUnitPoints, 9, "72.0 pt × "},
        // A value the units pull-down never writes counts as document units.
        DimensionCase{2, DocumentUnitMillimetres, DocumentUnitMillimetres, "25.4 mm × 50.8 mm"}));

// The units are fetched again for each check, because they combine the setting and the layout as
// they stand at that moment. A fixed unit in the setting overrides the layout's units set at the
// start.
TEST_F(AttributesTest, DimensionTextFollowsTheSettingTheLayoutAndTheLocale) {
    inventory.docStatus.horizontalUnit = DocumentUnitMillimetres;
    inventory.docStatus.verticalUnit = DocumentUnitPoints;
    EXPECT_EQ(formattedDimensionsString(72, 144, currentDimensionUnits(inventory)),
              "25.4 mm × 144.0 pt");  // default: document units
    setPreference(SettingsKey::dimensionsUnits, DimensionUnitsInches);
    EXPECT_EQ(formattedDimensionsString(72, 144, currentDimensionUnits(inventory)), "1.0 in × 2.0 in");
    // Changes the default locale for the whole process; the number text must follow it without a
    // new setting. 36 points are half an inch, so the comma shows in "0,5".
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(formattedDimensionsString(36, 144, currentDimensionUnits(inventory)), "0,5 in × 2,0 in");
}

// Columns count from zero here: column 0 holds attribute 15, Page, and column 1 holds 22, Thumb.
TEST_F(AttributesTest, DefaultColumnsShowTheirAttributes) {
    // Sized by the constant, so fewer columns would not compile, while added columns would be
    // expected to default to 0 until their codes are listed.
    const long defaults[kListColumnCount] = {15, 22, 12, 20, 10, 13, 18, 4, 21, 6, 11, 19, 23, 9};
    for (int column = 0; column < kListColumnCount; ++column) {
        EXPECT_EQ(columnOption(column), defaults[column]) << column;
        EXPECT_EQ(listColumnTitle(column), attributeTitle(defaults[column])) << column;
    }
    EXPECT_EQ(listColumnTitle(0), "Page");
    EXPECT_EQ(GetColumnAttributeIndex(1), ColumnContentThumbnail);
    EXPECT_TRUE(columnHasThumbAttribute(1));
    EXPECT_FALSE(columnHasThumbAttribute(0));
}

// The numbered option keys count from one and the column functions from zero, so keys 3, 4 and 5
// are columns 2, 3 and 4.
TEST_F(AttributesTest, NoneAndUnknownOptionsDrawNothingAndOutOfRangeColumnsAreNeither) {
    setPreference(SettingsKey::numbered(SettingsKey::optionsColumn, 3), PictureAttributeNone);
    setPreference(SettingsKey::numbered(SettingsKey::optionsColumn, 4), PictureAttributeSeparator);
    // One past the last attribute code, 23: a stored value that names no attribute.
    setPreference(SettingsKey::numbered(SettingsKey::optionsColumn, 5), 24);
    EXPECT_TRUE(columnHasNoneAttribute(2));
    EXPECT_EQ(listColumnTitle(2), "");
    for (int column : {2, 3, 4}) EXPECT_EQ(GetColumnAttributeIndex(column), ColumnContentNothing) << column;
    // A separator draws nothing either, but it does not count as the none choice.
    EXPECT_FALSE(columnHasNoneAttribute(3));
    // The nearest columns outside the range on either side; both questions must answer no for
    // them.
    for (int column : {-1, kListColumnCount}) {
        EXPECT_FALSE(columnHasNoneAttribute(column)) << column;
        EXPECT_FALSE(columnHasThumbAttribute(column)) << column;
    }
}

// Needs no fixture, as the identifier depends on the column number alone. Index 13 is the last of
// the fourteen default columns.
TEST(ListColumnIdentifiers, NumberFromOne) {
    EXPECT_EQ(listColumnIdentifier(0), "K_COLUMN_1");
    EXPECT_EQ(listColumnIdentifier(13), "K_COLUMN_14");
}

}  // namespace
