/*
 * Checks that a file yields a preview image scaled to fit a given size, and a null image when it
 * cannot. Pictures, PNG headers, DOS EPS files and a PDF are built in memory or in a temporary
 * folder and passed to previewImageForFile. The good ones carry a red left half and a blue right
 * half, so comparing sizes and sampling two pixels shows that the whole picture arrived in the
 * right proportions. The bad ones have cut data, huge claimed sizes or offsets that lead nowhere.
 */
#include "platform/PreviewImage.h"

#include "CannotRunHere.h"
#include "TempFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtEndian>

using namespace platform;
using lumora_test::makeFifo;
using lumora_test::writeFile;

namespace {

// Left half red, right half blue, so a preview shows whether the content
// survived the scaling with its proportions.
QImage twoColourImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The temporary painter is destroyed at the end of this statement, so painting has finished
    // before the image is returned.
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format << writer.errorString().toStdString();
    return bytes;
}

void expectTwoColours(const QImage& preview) {
    ASSERT_FALSE(preview.isNull());
    const int y = preview.height() / 2;
    // Samples at one and seven eighths of the width, away from the middle where scaling blends the
    // colours: 12 and 87 for a preview 100 wide. The loose limits allow for JPEG losses.
    const QColor left = preview.pixelColor(preview.width() / 8, y);
    const QColor right = preview.pixelColor(preview.width() * 7 / 8, y);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.blue(), 60);
    EXPECT_GT(right.blue(), 200);
    EXPECT_LT(right.red(), 60);
}

// The CRC-32 that PNG uses, worked out bit by bit. A wrong checksum would let a decoder refuse the
// header before it looks at the claimed size.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Without the cast a negative char would be sign-extended and disturb the upper 24 bits.
        crc ^= quint8(c);
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the constant is
        // mixed in exactly when a 1 is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A well-formed PNG signature and header that claims a huge image, followed
// by no image data: a decoder that trusts it would try to allocate it all.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray chunk("IHDR");
    auto put32 = [](QByteArray& to, quint32 v) {
        char b[4];
        qToBigEndian(v, b);
        to.append(b, 4);
    };
    put32(chunk, width);
    put32(chunk, height);
    // The length is given because the text contains zero bytes, where a plain C string would end.
    chunk.append("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The length counts the data alone, 4 + 4 + 5 = 13, while the checksum below also covers the
    // four letters "IHDR". That is why the chunk starts with them.
    put32(png, 13);
    png.append(chunk);
    put32(png, crc32(chunk));
    return png;
}

// A DOS EPS: the 30-byte header, some PostScript, then the TIFF preview,
// with the TIFF fields as given.
QByteArray dosEps(const QByteArray& tiff, quint32 tiffOffset, quint32 tiffLength) {
    const QByteArray postScript("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%EOF\n");
    QByteArray header(kDosEpsHeaderSize, '\0');
    header[0] = '\xC5';
    header[1] = '\xD0';
    header[2] = '\xD3';
    header[3] = '\xC6';
    // These fields are little-endian, unlike the big-endian numbers in the PNG above.
    auto field = [&](int at, quint32 v) { qToLittleEndian(v, header.data() + at); };
    field(4, kDosEpsHeaderSize);
    field(8, quint32(postScript.size()));
    field(20, tiffOffset);
    field(24, tiffLength);
    header[28] = header[29] = '\xFF';  // no checksum
    // The TIFF always follows the PostScript, whatever offset and length the header claims; the
    // tests with wrong fields rely on this.
    return header + postScript + tiff;
}

class PreviewImageTest : public ::testing::Test {
protected:
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(PreviewImageTest, ImageIsScaledToFitKeepingProportions) {
    struct Case {
        const char* format;
        QSize imageSize;
        QSize maxSize;
        QSize expected;
    };
    // The tighter side sets the scale: 400 by 200 within 100 by 100 shrinks by 4 to 100 by 50, and
    // 300 by 600 within 80 by 80 is bound by its height and becomes 40 by 80.
    const Case cases[] = {
        {"png", {400, 200}, {100, 100}, {100, 50}},
        {"jpeg", {300, 600}, {80, 80}, {40, 80}},
        {"jpeg", {1600, 1200}, {800, 800}, {800, 600}},
        {"png", {20, 10}, {100, 100}, {20, 10}},  // never enlarged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.imageSize.width()));
        const QString path = file(QStringLiteral("picture.%1").arg(c.format),
                                  encoded(twoColourImage(c.imageSize.width(), c.imageSize.height()), c.format));
        const QImage preview = previewImageForFile(path, c.maxSize);
        EXPECT_EQ(preview.size(), c.expected);
        expectTwoColours(preview);
    }
}

TEST_F(PreviewImageTest, NoPreviewForWhatIsNotAWholeSafeImage) {
    const QByteArray png = encoded(twoColourImage(64, 64), "png");
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_TRUE(makeFifo(fifo));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    // At 4 bytes a pixel, 60000 by 60000 would take 14.4 GB and 20000 by 20000 would take 1.6 GB.
    // The 16000000 by 1 picture needs just 64 MB but is extremely wide. The 64 by 64 header has a
    // harmless size and fails for lack of image data.
    const QString paths[] = {
        file("garbage.png", QByteArray(4096, '\x5A')),
        file("empty.jpg", QByteArray()),
        file("truncated.png", png.left(png.size() / 3)),
        file("header-only.png", pngClaiming(64, 64)),
        file("enormous.png", pngClaiming(60000, 60000)),
        file("too-big-to-decode.png", pngClaiming(20000, 20000)),
        file("wide.png", pngClaiming(16000000, 1)),
        file("text.txt", "just some words\n"),
        fifo,  // must not block
        dir.filePath("folder.png"),
        dir.filePath("missing.png"),
        QString(),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(previewImageForFile(path, {100, 100}).isNull());
    }
    // The picture itself is good, so the null result here comes from the invalid maximum size.
    EXPECT_TRUE(previewImageForFile(file("good.png", png), QSize()).isNull());
}

TEST_F(PreviewImageTest, DosEpsShowsItsTiffPreview) {
    const QByteArray tiff = encoded(twoColourImage(120, 60), "tiff");
    // The size of the file does not depend on the two fields, so a first build with zeros tells
    // where the TIFF starts: 30 header bytes and 55 of PostScript give 85.
    const quint32 at = quint32(dosEps(tiff, 0, 0).size() - tiff.size());
    const QImage preview = previewImageForFile(file("preview.eps", dosEps(tiff, at, quint32(tiff.size()))), {60, 60});
    EXPECT_EQ(preview.size(), QSize(60, 30));
    expectTwoColours(preview);
}

TEST_F(PreviewImageTest, DosEpsHeaderOutsideTheFileGivesNothing) {
    const QByteArray tiff = encoded(twoColourImage(40, 40), "tiff");
    const quint32 size = quint32(dosEps(tiff, 0, 0).size());
    const quint32 at = size - quint32(tiff.size());
    const quint32 len = quint32(tiff.size());
    struct Case {
        const char* what;
        quint32 offset;
        quint32 length;
    };
    // The first row misses by a single byte, which catches an off-by-one in the bounds check. The
    // last row lies wholly inside the file, as 30 + 40 = 70 is below 85, but points at PostScript,
    // so there the content has to be refused.
    const Case cases[] = {
        {"one byte past the end", at, len + 1},
        {"starts past the end", size + 10, 4},
        {"no preview", 0, 0},
        {"zero length", at, 0},
        {"inside the header", 4, len},
        {"largest fields", 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"not a tiff there", kDosEpsHeaderSize, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray eps = dosEps(tiff, c.offset, c.length);
        EXPECT_TRUE(previewImageForFile(file("broken.eps", eps), {40, 40}).isNull());
    }
    // The header alone, cut short, is no header.
    EXPECT_FALSE(dosEpsTiffSection(dosEps(tiff, at, len).left(20), size).has_value());
    // The function gets the header bytes and the file size separately. The same fields as in the
    // cut header above now give a section, ending exactly at the end of the file, so that end must
    // be allowed.
    const auto whole = dosEpsTiffSection(dosEps(tiff, at, len), size);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->offset, at);
    EXPECT_EQ(whole->length, len);
}

TEST_F(PreviewImageTest, PdfShowsItsFirstPage) {
    if (!canPreviewPdf()) CANNOT_RUN_HERE() << "built without PDF previews (poppler-qt6)";
    const QString path = dir.filePath("page.pdf");
    {
        QPdfWriter writer(path);
        // Twice as wide as high, so a limit of 100 by 100 should give about 100 by 50.
        writer.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
        // No margins, so that the two rectangles reach the edges of the page.
        writer.setPageMargins(QMarginsF());
        // Declared after the writer and so destroyed before it. Both are gone at the end of this
        // block, which completes the file before the preview is read.
        QPainter painter(&writer);
        const QRect page = painter.viewport();
        painter.fillRect(page, Qt::blue);
        painter.fillRect(QRect(0, 0, page.width() / 2, page.height()), Qt::red);
    }
    const QImage preview = previewImageForFile(path, {100, 100});
    EXPECT_EQ(preview.width(), 100);
    // Allows one pixel either way for rounding of the page size.
    EXPECT_NEAR(preview.height(), 50, 1);
    expectTwoColours(preview);
    // A PDF cut short is no preview, and no crash.
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // A PDF keeps its cross-reference data at the end, so the first 200 bytes have the right start
    // but lack what is needed to find the page.
    EXPECT_TRUE(previewImageForFile(file("cut.pdf", whole.readAll().left(200)), {100, 100}).isNull());
}

}  // namespace
