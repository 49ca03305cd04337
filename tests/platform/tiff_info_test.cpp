/*
 * Checks the compression kind and pixel size that readTiffDetails reports, and that it reports
 * nothing for files it cannot rely on. Samples come from two sources: writeTiff for the codecs
 * this libtiff supports, and handMadeTiff where a test needs control over single tags or over
 * where the file is cut. Each test writes its samples into its own temporary folder and reads them
 * back by path.
 */
#include "platform/TiffInfo.h"

#include "TempFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include <tiffio.h>

using namespace platform;
using lumora_test::makeFifo;
using lumora_test::writeFile;
using lumora_test::writeTiff;
using Compression = TiffDetails::Compression;

namespace {

// A one-strip grey TIFF laid out by hand with its directory first, the way
// many other writers do, so cutting the file cuts only the image data.
QByteArray handMadeTiff(uint16_t compression, uint32_t width, uint32_t height) {
    // One sample of 8 bits per pixel, so 16 by 16 gives 256 bytes, and a width of zero gives an
    // empty strip.
    const uint32_t dataSize = width * height;
    const uint16_t entryCount = 9;
    // Header, entry count, entries and next-directory offset come before the pixels: 8 + 2 + 9 *
    // 12 + 4 = 122. The entry count must match the number of entry() calls below, or this offset
    // is wrong.
    const uint32_t dataOffset = 8 + 2 + entryCount * 12 + 4;
    // The header says little-endian and puts the directory at offset 8, right behind it. The
    // explicit length is needed because the literal contains zero bytes.
    QByteArray bytes("II*\0\x08\0\0\0", 8);
    auto put16 = [&](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    auto put32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    // Writes one 12-byte directory entry holding a single value. A SHORT fills only the first half
    // of the 4-byte value field, so two zero bytes pad it.
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
        put16(tag);
        put16(type);
        put32(1);
        if (type == TIFF_SHORT) {
            put16(static_cast<uint16_t>(value));
            put16(0);
        } else {
            put32(value);
        }
    };
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the layout above is written little-endian");
    put16(entryCount);
    // TIFF wants directory entries in ascending tag order, so a new tag has to go in at its place.
    entry(TIFFTAG_IMAGEWIDTH, TIFF_LONG, width);
    entry(TIFFTAG_IMAGELENGTH, TIFF_LONG, height);
    entry(TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 8);
    entry(TIFFTAG_COMPRESSION, TIFF_SHORT, compression);
    entry(TIFFTAG_PHOTOMETRIC, TIFF_SHORT, PHOTOMETRIC_MINISBLACK);
    entry(TIFFTAG_STRIPOFFSETS, TIFF_LONG, dataOffset);
    entry(TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, 1);
    entry(TIFFTAG_ROWSPERSTRIP, TIFF_LONG, height);
    entry(TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, dataSize);
    put32(0);  // no further directory
    bytes.append(QByteArray(dataSize, '\x80'));
    return bytes;
}

class TiffInfoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

// Width and height differ in every case, so swapping them would be noticed.
TEST_F(TiffInfoTest, CompressionAndPixelSize) {
    struct Case {
        uint16_t code;
        Compression expected;
        uint32_t width;
        uint32_t height;
    };
    const Case cases[] = {
        {COMPRESSION_NONE, Compression::None, 24, 16},    {COMPRESSION_LZW, Compression::Lzw, 40, 8},
        {COMPRESSION_JPEG, Compression::Jpeg, 16, 24},    {COMPRESSION_ADOBE_DEFLATE, Compression::Other, 8, 32},
        {COMPRESSION_PACKBITS, Compression::Other, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (!TIFFIsCODECConfigured(c.code)) continue;  // this libtiff cannot write it
        const QString file = path(QString("image-%1.tif").arg(c.code));
        ASSERT_TRUE(writeTiff(file, c.code, c.width, c.height));
        const auto details = readTiffDetails(file);
        ASSERT_TRUE(details.has_value());
        EXPECT_EQ(details->compression, c.expected);
        EXPECT_EQ(details->width, static_cast<int>(c.width));
        EXPECT_EQ(details->height, static_cast<int>(c.height));
    }
}

TEST_F(TiffInfoTest, OldStyleJpegCountsAsJpeg) {
    // Only the compression tag is read; old-style JPEG data cannot be written anyway.
    const struct {
        uint16_t code;
        Compression expected;
    } cases[] = {{COMPRESSION_OJPEG, Compression::Jpeg}, {COMPRESSION_NONE, Compression::None}};
    // The uncompressed case shows that the hand-made layout is read as such, so the JPEG result
    // depends on the tag alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(writeFile(path("hand.tif"), handMadeTiff(c.code, 8, 8)));
        const auto details = readTiffDetails(path("hand.tif"));
        ASSERT_TRUE(details.has_value());
        EXPECT_EQ(details->compression, c.expected);
        EXPECT_EQ(details->width, 8);
    }
}

TEST_F(TiffInfoTest, DamagedFilesGiveNothing) {
    const QByteArray whole = handMadeTiff(COMPRESSION_NONE, 16, 16);
    ASSERT_TRUE(writeTiff(path("lzw.tif"), COMPRESSION_LZW, 64, 64));
    QFile written(path("lzw.tif"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray lzw = written.readAll();

    // The whole file has 122 + 256 = 378 bytes. Dropping one leaves the strip ending past the end
    // of the file, 40 bytes end inside the third entry (34 to 46), and 8 bytes leave a header
    // pointing at nothing. The LZW file covers the other layout, with the directory behind the
    // image data, so its first half has lost the directory.
    const std::pair<const char*, QByteArray> cases[] = {
        {"image data cut short", whole.chopped(1)},
        {"directory cut short", whole.left(40)},
        {"header only", whole.left(8)},
        {"directory at the end cut off", lzw.left(lzw.size() / 2)},
        {"empty", QByteArray()},
        {"not a TIFF", QByteArray("GIF89a\x01\x00\x01\x00", 10)},
        {"zero width", handMadeTiff(COMPRESSION_NONE, 0, 4)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(writeFile(path("damaged.tif"), bytes));
        EXPECT_FALSE(readTiffDetails(path("damaged.tif")).has_value());
    }
}

// Besides giving no details, each call has to return: a FIFO without a writer would block an
// ordinary open, and /dev/zero never reaches an end.
TEST_F(TiffInfoTest, NonRegularFilesAreNeverOpened) {
    ASSERT_TRUE(makeFifo(path("pipe.tif")));
    const QString inputs[] = {
        path("pipe.tif"),  // opening it the ordinary way would wait for a writer
        dir_.path(),      "/dev/zero", path("missing.tif"), "",
    };
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_FALSE(readTiffDetails(input).has_value());
    }
}

}  // namespace
