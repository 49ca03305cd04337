/*
 * Exercises the picture record as a plain value, without a host or an inventory: what a default
 * one holds, whether copies stay apart, and which numbers it derives for sorting. One helper fills
 * a record with texts, a date and lists, so that the copy test has several kinds of member to
 * disturb. The sort numbers come from a table whose rows each fill a fresh record.
 */
#include "core/PicInfo.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

PicInfo filledRecord() {
    PicInfo r;
    r.pictureID = 42;
    r.filePathString = "/pictures/a.tif";
    r.modifiedDate = QDateTime(QDate(2020, 1, 2), QTime(3, 4), Qt::UTC);
    r.postScriptFontsArray = {"Helvetica"};
    r.embeddedFontsArray = {"Times"};
    r.customColorsArray = {"PANTONE 185 C"};
    r.search_FoundList = {{"/found/a.tif", 1}};
    return r;
}

TEST(PicInfo, NewRecordIsEmpty) {
    const PicInfo r;
    EXPECT_EQ(r.pictureID, 0);
    EXPECT_FALSE(r.hilited);
    EXPECT_TRUE(r.filePathString.isNull());
    EXPECT_FALSE(r.modifiedDate.isValid());
    EXPECT_TRUE(r.postScriptFontsArray.isEmpty());
    EXPECT_TRUE(r.search_FoundList.isEmpty());
    EXPECT_EQ(r.scalingValue(), 0.0f);
}

TEST(PicInfo, CopiesAreIndependentBothWays) {
    const PicInfo original = filledRecord();
    PicInfo source = original;
    PicInfo copy = source;
    ASSERT_EQ(copy, source);

    // The edits reach a text, a date, two string lists, a list of structs and a flag, so a change
    // leaking through shared storage would make the source differ.
    copy.filePathString.append("-changed");
    copy.modifiedDate = copy.modifiedDate.addDays(1);
    copy.postScriptFontsArray[0] = "Courier";
    copy.customColorsArray.append("Black");
    copy.search_FoundList[0].foundFilePath = "/elsewhere";
    copy.hilited = true;
    EXPECT_EQ(source, original);

    source.embeddedFontsArray.clear();
    EXPECT_EQ(copy.embeddedFontsArray, QStringList{"Times"});
}

TEST(PicInfo, SortValues) {
    struct Case {
        float hScale, vScale;
        long width, height, psFonts, embeddedFonts;
        float scaling;
        long dimensions, totalFonts;
    };
    constexpr long kMax = std::numeric_limits<long>::max();
    // Scaling is the product of both percentages (50 × 200 = 10000), dimensions are width × height
    // (640 × 480 = 307200) and fonts are summed (3 + 2 = 5). A product too far below zero stops at
    // the lowest long.
    const Case cases[] = {
        {50, 200, 640, 480, 3, 2, 10000, 307200, 5},
        {100, 100, 0, 480, 0, 0, 10000, 0, 0},
        // Absurd sizes saturate instead of overflowing.
        {1, 1, kMax / 2, 3, kMax, 1, 1, kMax, kMax},
        {1, 1, kMax / 2, -3, 0, 0, 1, std::numeric_limits<long>::min(), 0},
    };
    for (const Case& c : cases) {
        PicInfo r;
        r.horizontalScale = c.hScale;
        r.verticalScale = c.vScale;
        r.width = c.width;
        r.height = c.height;
        r.postScriptFontsCount = c.psFonts;
        r.embeddedFontsCount = c.embeddedFonts;
        EXPECT_EQ(r.scalingValue(), c.scaling);
        EXPECT_EQ(r.dimensionsValue(), c.dimensions);
        EXPECT_EQ(r.totalEPSFontsValue(), c.totalFonts);
    }
}

}  // namespace
