/*
 * Pins the display texts made for pictures, mostly as tables of inputs and expected strings run
 * through one loop or one parameterized test. Tests whose result depends on number formatting use
 * a fixture that sets the default locale to C and puts the old one back, because that default is
 * shared by the whole process. Two of them switch to German after that setup to show that the
 * decimal sign follows the locale.
 */
#include "core/PictureTexts.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

class PictureTextsTest : public testing::Test {
protected:
    // A default-constructed QLocale copies the current default, so it has to be taken before
    // setDefault() replaces it. Most expected texts below rely on the decimal point of the C
    // locale.
    void SetUp() override {
        saved_ = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

struct SizeCase {
    qint64 bytes;
    const char* text;
};

// WithParamInterface adds only the parameter, since the fixture already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class FileSizeTextTest : public PictureTextsTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(FileSizeTextTest, PicksUnitAtBoundaries) {
    EXPECT_EQ(stringFromFileSize(GetParam().bytes), QString::fromUtf8(GetParam().text));
}

// A unit gives way to the next at 1023, not 1024. So 1047551 / 1024 rounds to 1023.0 KB, while
// 1047552, which is 1023 * 1024, is divided by 1048576 and rounds up to 1.0 MB. Nothing follows
// GB: 5 << 40 reads 5120.0 GB.
INSTANTIATE_TEST_SUITE_P(Cases, FileSizeTextTest,
                         testing::Values(SizeCase{0, "0 bytes"}, SizeCase{1022, "1022 bytes"}, SizeCase{1023, "1.0 KB"},
                                         SizeCase{1047551, "1023.0 KB"}, SizeCase{1047552, "1.0 MB"},
                                         SizeCase{1048576, "1.0 MB"}, SizeCase{1100000000, "1.0 GB"},
                                         SizeCase{5LL << 30, "5.0 GB"}, SizeCase{5LL << 40, "5120.0 GB"}));

TEST_F(PictureTextsTest, FileSizeUsesLocaleForUnits) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 1536 / 1024 is 1.5, written with the German comma. Plain byte counts take no group
    // separator, so 1000 does not become 1.000.
    EXPECT_EQ(stringFromFileSize(1536), QStringLiteral("1,5 KB"));
    EXPECT_EQ(stringFromFileSize(1000), QStringLiteral("1000 bytes"));
}

struct FileTypeCase {
    // Room for four characters and the terminating zero.
    const char code[5];
    const char* format;
    bool eps;
    bool tiff;
};

class FileTypeTest : public testing::TestWithParam<FileTypeCase> {};

TEST_P(FileTypeTest, MapsCodeToFormat) {
    const FileTypeCase& c = GetParam();
    const FileTypeFormat f = formatForFileType(fourCharCode(c.code));
    EXPECT_EQ(f.formatString, QString::fromLatin1(c.format));
    EXPECT_EQ(f.isEPSPicture, c.eps);
    EXPECT_EQ(f.isTIFFPicture, c.tiff);
}

// A code that is not known is shown itself, in single quotes. Matching is case-sensitive: TIFF is
// known, tiff is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileTypeTest,
    testing::Values(FileTypeCase{"8BPS", "Photoshop", false, false}, FileTypeCase{"EPSF", "EPS", true, false},
                    FileTypeCase{"EPSP", "EPS", true, false}, FileTypeCase{"GIFf", "GIF", false, false},
                    FileTypeCase{"JPEG", "JPEG", false, false}, FileTypeCase{"PICT", "PICT", false, false},
                    FileTypeCase{"PNGf", "PNG", false, false}, FileTypeCase{"TIFF", "TIFF", false, true},
                    FileTypeCase{"pcd!", "Photo CD", false, false}, FileTypeCase{"..CT", "CT", false, false},
                    FileTypeCase{"XYZW", "'XYZW'", false, false}, FileTypeCase{"tiff", "'tiff'", false, false}));

TEST(FileTypeText, UnprintableBytesShowAsQuestionMarks) {
    EXPECT_EQ(formatForFileType(0).formatString, QStringLiteral("'\?\?\?\?'"));
    EXPECT_EQ(formatForFileType(fourCharCode("PD\xff\x01")).formatString, QStringLiteral("'PD\?\?'"));
}

TEST(ColorModelText, KnownCodesAndNone) {
    // The codes hold their letters in reverse byte order, so RGB is found under BGRQ, and QRGB
    // below finds nothing.
    const std::pair<const char*, const char*> table[] = {
        {"BALQ", "CIELAB D50"}, {"BGRQ", "RGB"},       {"BSHQ", "HSB"},     {"KMCQ", "CMYK"},
        {"NVDQ", "DeviceN"},    {"YRGQ", "Grayscale"}, {"ZYXQ", "CIE XYZ"}, {"xHnP", "Hexachrome"}};
    for (const auto& [code, name] : table) {
        // The table holds plain pointers, so the four characters are copied into a terminated
        // array like the one a literal would give.
        char c[5] = {code[0], code[1], code[2], code[3], 0};
        EXPECT_EQ(colorModelForCode(fourCharCode(c)), QString::fromLatin1(name)) << code;
    }
    EXPECT_FALSE(colorModelForCode(fourCharCode("QRGB")));
    EXPECT_FALSE(colorModelForCode(0));
}

TEST(TiffCompressionText, CompressionToFormat) {
    const std::pair<TiffCompression, const char*> table[] = {{TiffCompression::None, "TIFF"},
                                                             {TiffCompression::Lzw, "TIFF LZW"},
                                                             {TiffCompression::Jpeg, "TIFF JPEG Compressed"},
                                                             {TiffCompression::Other, "TIFF Compressed"}};
    for (const auto& [compression, name] : table)
        EXPECT_EQ(formatForTiffCompression(compression), QString::fromLatin1(name)) << name;
}

TEST_F(PictureTextsTest, ScalingText) {
    EXPECT_EQ(scalingText(100, 100), QStringLiteral("100.0%"));
    // Equal scales collapse to one percentage; different ones are joined by a multiplication sign
    // between thin spaces (U+2009).
    EXPECT_EQ(scalingText(80, 120), QStringLiteral("80.0%\u2009×\u2009120.0%"));
    EXPECT_EQ(scalingText(33.34f, 33.34f), QStringLiteral("33.3%"));
}

TEST_F(PictureTextsTest, NumbersFollowLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(scalingText(80.5f, 120), QStringLiteral("80,5%\u2009×\u2009120,0%"));
    // 12.25 is exact in binary, so this is a true tie at one decimal, and it rounds away from zero
    // to 12.3.
    EXPECT_EQ(angleText(12.25f), QStringLiteral("12,3°"));
}

TEST_F(PictureTextsTest, ResolutionAndAngleTexts) {
    EXPECT_EQ(resolutionText(300), QStringLiteral("300 dpi"));
    EXPECT_EQ(resolutionText(299.6f), QStringLiteral("300 dpi"));
    EXPECT_EQ(angleText(0), QStringLiteral("0.0°"));
    EXPECT_EQ(angleText(-45.04f), QStringLiteral("-45.0°"));
}

TEST(EffectiveResolution, LargerScaleCounts) {
    struct Case {
        float h, v;
        std::optional<float> expected;
    };
    // The larger of the two scales divides the resolution: 150 and 100 give 300 / 1.5 = 200, and
    // 50 gives 300 / 0.5 = 600. If the larger one is zero, there is no result.
    const Case table[] = {{150, 150, 200.0f}, {150, 100, 200.0f},   {100, 150, 200.0f},
                          {50, 50, 600.0f},   {0, 0, std::nullopt}, {0, -10, std::nullopt}};
    for (const Case& c : table) {
        const auto r = effectiveResolution(300, c.h, c.v);
        // A mismatch has to end the test here, because the comparison below reads both optionals.
        ASSERT_EQ(r.has_value(), c.expected.has_value()) << c.h << " " << c.v;
        if (r) {
            EXPECT_FLOAT_EQ(*r, *c.expected) << c.h << " " << c.v;
        }
    }
}

TEST(StatusTexts, StatusAndPrint) {
    // Codes without a text, such as 3 and -1, give an empty string, not a fallback word.
    const std::pair<long, const char*> table[] = {{0, "OK"},       {1, "Missing"}, {2, "Modified"}, {3, ""},
                                                  {7, "Embedded"}, {20, "OK"},     {-1, ""}};
    for (const auto& [status, text] : table) EXPECT_EQ(pictureStatusText(status), QString::fromLatin1(text)) << status;
    EXPECT_EQ(suppressPrintingText(true), QStringLiteral("✖ Suppress"));
    EXPECT_EQ(suppressPrintingText(false), QStringLiteral("✔ Print"));
}

TEST(FormatFixUps, PdfAndIllustrator) {
    struct Case {
        const char* format;
        const char* path;
        const char* expected;
    };
    // The path counts only for some formats, and its extension is compared with case: .ai turns
    // EPS into Illustrator, .AI leaves it alone. An empty format stays empty.
    const Case table[] = {{"Acrobat PDF", "/p/a.pdf", "PDF"},
                          {"EPS", "/p/logo.ai", "Illustrator"},
                          {"PDF", "/p/logo.ai", "Illustrator"},
                          {"EPS", "/p/logo.AI", "EPS"},
                          {"EPS", "/p/logo.ait", "Illustrator Template"},
                          {"pdf", "/p/a.pdf", "pdf"},
                          {"", "/p/a.aix", ""}};
    for (const Case& c : table)
        EXPECT_EQ(fixedUpFormat(QString::fromLatin1(c.format), QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.expected))
            << c.path;
}

}  // namespace
