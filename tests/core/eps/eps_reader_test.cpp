/*
 * Checks which facts are taken from EPS text, how a resolution is worked out from them, and which
 * input is refused. Most cases pass a short literal text through parsed and compare the resulting
 * EpsFacts; the resolution tests also fill the facts by hand to vary one input at a time. The
 * marker scanner is measured against itself, with one scan over a whole text as the reference for
 * scans in small windows. The last group writes real files to a temporary folder and reads them
 * with readEpsFile, including paths that must give no result.
 */
#include "core/eps/EpsReader.h"
#include "core/eps/EpsTextScan.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// For texts that must be accepted. If there are no facts it records a failure and returns default
// ones, so the caller never reads an empty optional. Texts that should be refused go to
// parseEpsBytes directly.
EpsFacts parsed(const std::string& text) {
    const auto facts = parseEpsBytes(text);
    EXPECT_TRUE(facts.has_value());
    return facts.value_or(EpsFacts{});
}

// ---- bounding box ---------------------------------------------------------

struct BoxCase {
    // Becomes part of the test's name, so it must be unique within the suite and made of letters
    // and digits.
    const char* name;
    std::string text;
    // When false, width and height are expected to stay 0.
    bool hasDimensions;
    long width;
    long height;
};

class BoundingBoxTest : public testing::TestWithParam<BoxCase> {};

TEST_P(BoundingBoxTest, ReadsSizeFromFirstBox) {
    const BoxCase& c = GetParam();
    const EpsFacts facts = parsed(c.text);
    EXPECT_EQ(facts.hasDimensions, c.hasDimensions);
    EXPECT_EQ(facts.width, c.width);
    EXPECT_EQ(facts.height, c.height);
}

// The size is the upper corner minus the lower one: 10 20 110 220 gives 100 by 200. Fractions are
// cut, not rounded, so 792.9 becomes 792. Three numbers are too few for a box. All three line
// endings work, and the line may also end with the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBoxTest,
    testing::Values(BoxCase{"Plain", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 612 792\n", true, 612, 792},
                    BoxCase{"Offset", "%%BoundingBox: 10 20 110 220\n", true, 100, 200},
                    BoxCase{"FractionsDropped", "%%BoundingBox: 0 0 612.5 792.9\n", true, 612, 792},
                    BoxCase{"SingleComment", "%BoundingBox: 0 0 50 60\n", true, 50, 60},
                    BoxCase{"CrOnly", "%!PS\r%%BoundingBox: 0 0 612 792\r%%EndComments\r", true, 612, 792},
                    BoxCase{"Crlf", "%!PS\r\n%%BoundingBox: 0 0 612 792\r\n%%EndComments\r\n", true, 612, 792},
                    BoxCase{"NoLineEndAtEof", "%%BoundingBox: 0 0 612 792", true, 612, 792},
                    BoxCase{"TrailingBlanks", "%%BoundingBox:   0 0 612 792  \t\n", true, 612, 792},
                    BoxCase{"TruncatedMidLine", "%%BoundingBox: 0 0 61", false, 0, 0},
                    // A deferred box stays deferred: the trailer's box is not read.
                    BoxCase{"AtEnd", "%%BoundingBox: (atend)\n%%EndComments\n%%Trailer\n%%BoundingBox: 0 0 1 1\n",
                            false, 0, 0},
                    BoxCase{"Absent", "%!PS-Adobe-3.0\nshowpage\n", false, 0, 0}, BoxCase{"Empty", "", false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- image data -----------------------------------------------------------

struct ImageDataCase {
    const char* name;
    std::string line;  // fields after the marker
    // Whether the line has the six fields needed for it to count.
    bool complete;
    const char* colorModel;
    // Whether a format override is expected.
    bool jpeg;
};

class ImageDataTest : public testing::TestWithParam<ImageDataCase> {};

TEST_P(ImageDataTest, ReadsModeAndCompression) {
    const ImageDataCase& c = GetParam();
    // The font comment comes after the image data on purpose: whether it is found tells if reading
    // stopped at the image data or went on.
    const EpsFacts facts =
        parsed("%%BoundingBox: 0 0 288 384\n%ImageData: " + c.line + "\n%%DocumentFonts: Helvetica\n");
    EXPECT_EQ(facts.hasImageDataInfo, c.complete);
    EXPECT_EQ(facts.colorModel, QString::fromLatin1(c.colorModel));
    EXPECT_EQ(facts.formatOverride.has_value(), c.jpeg);
    // A complete image-data comment ends the reading before the lists.
    EXPECT_EQ(facts.postScriptFonts.found, !c.complete);
}

// The fourth field picks the colour mode. Mode 1 gives Bitmap when the third field is 1 and
// Grayscale when it is 8, and 9, which has no name, gives Unknown. The format override appears
// just in the rows whose fifth and sixth fields are 0 and 1. With five fields nothing is taken
// from the line, not even the mode.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageDataTest,
    testing::Values(ImageDataCase{"RgbJpeg", "1200 1600 8 3 0 1 1 \"beginimage\"", true, "RGB", true},
                    ImageDataCase{"Bitmap", "100 100 1 1 1 1 0", true, "Bitmap", false},
                    ImageDataCase{"Gray", "100 100 8 1 0 2 0", true, "Grayscale", false},
                    ImageDataCase{"Lab", "100 100 8 2 1 0 0", true, "LAB Color", false},
                    ImageDataCase{"Cmyk", "100 100 8 4 1 1 0", true, "CMYK", false},
                    ImageDataCase{"Multichannel", "100 100 8 5 0 2 0", true, "Multichannel", false},
                    ImageDataCase{"UnknownMode", "100 100 8 9 0 1 0", true, "Unknown", true},
                    ImageDataCase{"SixFieldsSuffice", "100 100 8 4 0 1", true, "CMYK", true},
                    ImageDataCase{"FiveFieldsIgnored", "100 100 8 4 0", false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The box is 288 points wide, which is 288 / 72 = 4 inches, and 1200 pixels over 4 inches give 300
// dpi.
TEST(EpsResolution, JpegImageAtFullSizeIs300Dpi) {
    const EpsFacts facts = parsed(
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 288 384\n"
        "%ImageData: 1200 1600 8 3 0 1 1 \"beginimage\"\n"
        "%%DocumentFonts: Helvetica\n%ADOBeginSubsetFont: F Initial\n");
    EXPECT_EQ(facts.formatOverride.value_or(QString()), QStringLiteral("EPS JPEG Compressed"));
    EXPECT_EQ(facts.colorModel, QStringLiteral("RGB"));
    // The subset font comes after a complete image-data comment, so it is never reached.
    EXPECT_FALSE(facts.embeddedFonts.found);

    // The scales are percentages; at 100 the effective resolution equals the plain one.
    const EpsResolution r = epsResolution(facts, 100, 100);
    ASSERT_TRUE(r.hasResolution);
    ASSERT_TRUE(r.hasEffectiveResolution);
    EXPECT_FLOAT_EQ(r.resolution, 300.0f);
    EXPECT_FLOAT_EQ(r.effectiveResolution, 300.0f);
}

// Horizontal and vertical scale in percent. The last value is only compared when an effective
// resolution is expected.
struct ScaleCase {
    float horizontal;
    float vertical;
    bool hasEffective;
    float effective;
};

class EpsEffectiveResolutionTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(EpsEffectiveResolutionTest, UsesLargerScale) {
    // Filled by hand with the numbers of the test above, 1200 pixels over 288 points, so the plain
    // resolution stays 300 and only the scales vary.
    EpsFacts facts;
    facts.hasDimensions = true;
    facts.width = 288;
    facts.hasImageDataInfo = true;
    facts.imagePixelWidth = 1200;
    const ScaleCase& c = GetParam();
    const EpsResolution r = epsResolution(facts, c.horizontal, c.vertical);
    // Holds for the zero scales too: they take away the effective value but not the plain one.
    EXPECT_FLOAT_EQ(r.resolution, 300.0f);
    EXPECT_EQ(r.hasEffectiveResolution, c.hasEffective);
    if (c.hasEffective) {
        EXPECT_FLOAT_EQ(r.effectiveResolution, c.effective);
    }
}

// The larger scale decides: 300 * 100 / 150 = 200, whichever direction has the 150. A zero in
// either direction leaves no effective resolution.
INSTANTIATE_TEST_SUITE_P(Cases, EpsEffectiveResolutionTest,
                         testing::Values(ScaleCase{150, 150, true, 200}, ScaleCase{150, 50, true, 200},
                                         ScaleCase{50, 150, true, 200}, ScaleCase{0, 100, false, 0},
                                         ScaleCase{100, 0, false, 0}));

TEST(EpsResolution, NeedsImageDataAndAPositiveWidth) {
    EpsFacts facts;
    facts.hasImageDataInfo = true;
    facts.imagePixelWidth = 600;
    // Pixels are known but no width is, neither from the file nor from the caller.
    EXPECT_FALSE(epsResolution(facts, 100, 100).hasResolution);
    // Without a box in the file the record's own width is used.
    EXPECT_FLOAT_EQ(epsResolution(facts, 100, 100, 144L).resolution, 300.0f);
    // A width of 0 from the record is turned down in the same way, since it would be the divisor.
    EXPECT_FALSE(epsResolution(facts, 100, 100, 0L).hasResolution);

    // Once the file has a box, its width counts even when it is negative. The record's 144 is
    // passed along here and must not be used in its place.
    facts.hasDimensions = true;
    facts.width = -144;  // corners swapped
    EXPECT_FALSE(epsResolution(facts, 100, 100, 144L).hasResolution);

    // The opposite gap: a usable width, but no image data to give the pixels.
    facts.width = 144;
    facts.hasImageDataInfo = false;
    EXPECT_FALSE(epsResolution(facts, 100, 100).hasResolution);
}

// ---- lists ----------------------------------------------------------------

struct ListCase {
    // Shared by the font and the colour suite.
    const char* name;
    std::string text;
    // Tells whether the comment is in the text at all, which is a separate matter from having
    // names: a deferred list is found but empty.
    bool found;
    QStringList names;
};

class FontListTest : public testing::TestWithParam<ListCase> {};

TEST_P(FontListTest, ReadsFirstLineAndContinuations) {
    const ListCase& c = GetParam();
    const EpsNameList list = parsed(c.text).postScriptFonts;
    EXPECT_EQ(list.found, c.found);
    EXPECT_EQ(list.names, c.names);
    EXPECT_EQ(list.count(), c.names.size());
}

// The first line is kept whole as one entry, so two fonts on it make one name, while each
// continuation line adds another. After (atend) the list in the trailer is not read, yet a
// continuation directly below is. A blank line closes the list, so B is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontListTest,
    testing::Values(
        ListCase{"WholeFirstLinePlusContinuation",
                 "%%DocumentFonts: Helvetica Times-Roman\n%%+ Courier\n%%EndComments\n",
                 true,
                 {"Helvetica Times-Roman", "Courier"}},
        ListCase{"Crlf",
                 "%%DocumentFonts: Helvetica\r\n%%+ Courier\r\n%%+ Symbol\r\n",
                 true,
                 {"Helvetica", "Courier", "Symbol"}},
        ListCase{"CrOnly", "%%DocumentFonts: Helvetica\r%%+ Courier\r", true, {"Helvetica", "Courier"}},
        ListCase{"AtEnd", "%%DocumentFonts: (atend)\n%%EndComments\n%%Trailer\n%%DocumentFonts: Courier\n", true, {}},
        ListCase{"AtEndWithContinuation", "%%DocumentFonts: (atend)\n%%+ Courier\n", true, {"Courier"}},
        ListCase{"BlankLineEndsList", "%%DocumentFonts: A\n\n%%+ B\n", true, {"A"}},
        ListCase{"Absent", "%%BoundingBox: 0 0 1 1\n", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class ColorListTest : public testing::TestWithParam<ListCase> {};

// Uses the same continuation rules as the fonts, but each entry loses its enclosing parentheses
// while the blanks inside stay.
TEST_P(ColorListTest, DropsParentheses) {
    const ListCase& c = GetParam();
    const EpsNameList list = parsed(c.text).customColors;
    EXPECT_EQ(list.found, c.found);
    EXPECT_EQ(list.names, c.names);
}

// A comment with nothing after the colon adds no empty entry; the list then starts with its first
// continuation.
INSTANTIATE_TEST_SUITE_P(Cases, ColorListTest,
                         testing::Values(ListCase{"Parenthesised",
                                                  "%%DocumentCustomColors: (PANTONE 185 C)\n%%+ (PANTONE 300 C)\n",
                                                  true,
                                                  {"PANTONE 185 C", "PANTONE 300 C"}},
                                         ListCase{
                                             "AtEnd", "%%DocumentCustomColors: (atend)\n%%EndComments\n", true, {}},
                                         ListCase{"Empty", "%%DocumentCustomColors:\n%%+ (Gold)\n", true, {"Gold"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EpsLists, ContinuationsStopAfterOneHundredLines) {
    std::string text = "%%DocumentFonts: F0\n";
    for (int i = 1; i <= 150; ++i) text += "%%+ F" + std::to_string(i) + "\n";
    // The first line and 100 continuations make 101 entries; the remaining 50 lines are left out.
    EXPECT_EQ(parsed(text).postScriptFonts.count(), 101);
}

TEST(EpsLists, SubsetFontsNamedOnlyByInitialComment) {
    const EpsFacts facts = parsed(
        "%ADOBeginSubsetFont: Minion-Regular Initial\n...\n"
        "%ADOBeginSubsetFont: Minion-Regular AddGlyphs\n...\n"
        "%ADOBeginSubsetFont: \"MyriadPro-Regular\" Initial\n"
        "%ADOBeginSubsetFont: \"Myriad Pro\" Initial\n");  // field 1 is Pro"
    EXPECT_TRUE(facts.embeddedFonts.found);
    // The AddGlyphs line repeats a font and adds nothing. Quotes stay part of the name, and fields
    // are split at blanks even inside quotes, which is why the last line does not count as
    // Initial.
    EXPECT_EQ(facts.embeddedFonts.names, (QStringList{"Minion-Regular", "\"MyriadPro-Regular\""}));
}

// A marker without fields ends the collecting, so B is not listed although its line is well
// formed.
TEST(EpsLists, SubsetFontsStopAtEmptyComment) {
    const EpsFacts facts = parsed(
        "%ADOBeginSubsetFont: A Initial\n%ADOBeginSubsetFont:\n"
        "%ADOBeginSubsetFont: B Initial\n");
    EXPECT_EQ(facts.embeddedFonts.names, QStringList{"A"});
}

// ---- what is not read -----------------------------------------------------

TEST(EpsBytes, NonAsciiGivesNoFacts) {
    // The box before the accented letter is readable, but one byte above 127 anywhere refuses the
    // whole text.
    EXPECT_FALSE(parseEpsBytes("%%BoundingBox: 0 0 612 792\n% caf\xc3\xa9\n"s));
    // DOS EPS binary header.
    EXPECT_FALSE(parseEpsBytes("\xc5\xd0\xd3\xc6 %%BoundingBox: 0 0 1 1"s));
    // A high byte deep in a large body (past the word-at-a-time blocks).
    std::string large = "%%BoundingBox: 0 0 1 1\n" + std::string(100000, 'a');
    large[large.size() - 3] = '\x80';
    EXPECT_FALSE(parseEpsBytes(large));
    // The same text without the high byte must be accepted, which shows that the byte and not the
    // size caused the refusal.
    large[large.size() - 3] = 'a';
    EXPECT_TRUE(parseEpsBytes(large));
}

TEST(EpsBytes, NulBytesAreAscii) {
    // The s suffix keeps the three NUL bytes in the string; a plain literal would be cut at the
    // first of them.
    EXPECT_TRUE(parsed("%%BoundingBox: 0 0 8 9\n\0\0\0"s).hasDimensions);
}

// ---- chunked scanning ----------------------------------------------------

// Feeding the text in small windows, as a streamed file is, must find the same
// markers as one scan over the whole text, also where a window cuts a marker.
TEST(EpsMarkerScan, ChunkedScanMatchesWholeScan) {
    // Has a second bounding box so that the index of second hits is not empty, and ends in a lone
    // percent sign, the start of a marker that never completes.
    const std::string text =
        "%!PS\n%%BoundingBox: 0 0 1 1\n%ADOBeginSubsetFont: A Initial\n"
        "%%DocumentCustomColors: (X)\n%ADOBeginSubsetFont: B Initial\n"
        "%%DocumentFonts: F\n%%BoundingBox: 2 2 3 3\n%ImageData: 1 2 3 4 5 6\n%";
    const eps::MarkerIndex whole = eps::indexMarkers(text);
    // Guards the reference: comparing against an index that found nothing would prove little.
    ASSERT_EQ(whole.subsetFonts.size(), 2u);
    ASSERT_NE(whole.second[eps::BoundingBox], eps::kNotFound);
    // From a single byte up to windows longer than any marker in the text, so markers are cut at
    // many different places.
    for (std::size_t chunk = 1; chunk <= 40; ++chunk) {
        eps::MarkerScanner scanner;
        // Position in the whole text of the first byte of held. It lets the scanner report
        // positions that can be compared with those of the whole scan.
        std::size_t offset = 0;
        std::string held;
        for (std::size_t next = 0;; next += chunk) {
            // The last round adds no text. It tells the scanner that nothing more follows, so that
            // it can settle the bytes it was still holding back.
            const bool atEnd = next >= text.size();
            if (!atEnd) held += text.substr(next, chunk);
            const std::size_t scanned = scanner.scan(held, offset, atEnd);
            if (atEnd) break;
            // Only the bytes reported as done are dropped. The rest is offered again with the next
            // window, which completes a cut marker. The erase and the offset must move by the same
            // amount, or all later positions would be wrong.
            held.erase(0, scanned);
            offset += scanned;
        }
        EXPECT_EQ(scanner.index().first, whole.first) << chunk;
        EXPECT_EQ(scanner.index().second, whole.second) << chunk;
        EXPECT_EQ(scanner.index().subsetFonts, whole.subsetFonts) << chunk;
    }
}

// ---- files ----------------------------------------------------------------

class EpsFileTest : public testing::Test {
protected:
    // Writes the bytes and returns the full path. The file is closed when the function returns, so
    // its contents are complete before a reader opens it. The check is an EXPECT because
    // GoogleTest's ASSERT macros need a void function.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Each test gets its own folder, which is removed with the files in it when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

TEST_F(EpsFileTest, ReadsMappedFile) {
    const auto facts = readEpsFile(write("a.eps",
                                         "%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 612 792\r\n"
                                         "%%DocumentFonts: Helvetica\r\n%%+ Courier\r\n"));
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 612);
    EXPECT_EQ(facts->postScriptFonts.names, (QStringList{"Helvetica", "Courier"}));
}

// Markers far apart and beyond the first read chunk of the streamed scan.
TEST_F(EpsFileTest, LargeFileMarkersAcrossChunks) {
    // The box is deferred in the header, so the real one at the very end of the file must not be
    // taken.
    QByteArray text = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n%%DocumentFonts: A\n%%+ B\n";
    text += QByteArray(300000, 'f') + "\n%ADOBeginSubsetFont: S1 Initial\n";
    text += QByteArray(262144 - 7, '0') + "\n%%DocumentCustomColors: (Gold)\n";
    text += QByteArray(600000, 'e') + "\n%ADOBeginSubsetFont: S2 Initial\n%%BoundingBox: 0 0 5 5\n";
    const auto fromFile = readEpsFile(write("big.eps", text));
    ASSERT_TRUE(fromFile);
    EXPECT_FALSE(fromFile->hasDimensions);
    EXPECT_EQ(fromFile->postScriptFonts.names, (QStringList{"A", "B"}));
    EXPECT_EQ(fromFile->customColors.names, QStringList{"Gold"});
    EXPECT_EQ(fromFile->embeddedFonts.names, (QStringList{"S1", "S2"}));

    // Falls in the last stretch of filler, after the fonts, the colours and the first subset font.
    // What was found before must not be returned.
    text[700000] = '\xff';
    EXPECT_FALSE(readEpsFile(write("big-binary.eps", text)));
}

TEST_F(EpsFileTest, EmptyFileIsReadWithNoFacts) {
    const auto facts = readEpsFile(write("empty.eps", {}));
    // Unlike a path that cannot be read, an empty file gives a result, just one without facts.
    ASSERT_TRUE(facts);
    EXPECT_FALSE(facts->hasDimensions);
}

TEST_F(EpsFileTest, UnreadablePathsGiveNothing) {
    EXPECT_FALSE(readEpsFile(dir.filePath("missing.eps")));
    EXPECT_FALSE(readEpsFile(dir.path()));
    EXPECT_FALSE(readEpsFile(QString()));
    // The explicit length keeps the three NUL bytes at the end of the header.
    EXPECT_FALSE(readEpsFile(write("binary.eps", QByteArray("\xc5\xd0\xd3\xc6\x20\0\0\0", 8))));
}

TEST_F(EpsFileTest, FifoIsRefusedWithoutBlocking) {
    const QString fifo = dir.filePath("pipe.eps");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // No writer ever opens the FIFO: opening it for reading would block.
    EXPECT_FALSE(readEpsFile(fifo));
}

TEST_F(EpsFileTest, FileWithoutReadPermission) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    const QString path = write("locked.eps", "%%BoundingBox: 0 0 1 1\n");
    // Leaves only the write permission, so that opening for reading fails although the file exists
    // and its text is fine.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    EXPECT_FALSE(readEpsFile(path));
}

}  // namespace
