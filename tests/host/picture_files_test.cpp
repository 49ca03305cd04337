// What the host reads of a picture file as it imports it: the type its first
// bytes announce (the extension only when they announce none), and a JPEG's
// size and resolution from its header alone.
#include "HostTestSupport.h"
#include "PictureFiles.h"

#include <QBuffer>
#include <QImage>

namespace {

using hosttest::HostTest;
using hosttest::writeFile;
using xthost::detectFileType;
using xthost::readImageFacts;

// The name serves as the file written to disk, so it carries the extension under test, and it also
// becomes the test's name. Two names must therefore still differ once their punctuation has turned
// into underscores.
struct TypeCase {
    const char* name;
    QByteArray bytes;
    uint32_t type;
};
// GoogleTest finds this overload through the namespace of its argument, so it must stay beside
// TypeCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const TypeCase& c, std::ostream* os) {
    *os << c.name;
}

class FileType : public HostTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(FileType, ContentFirstThenExtension) {
    EXPECT_EQ(detectFileType(writeFile(path(QString::fromLatin1(GetParam().name)), GetParam().bytes)), GetParam().type);
}

const QByteArray kTail(64, 'x');

// "jpeg-named.png" must come out as JPEG, while "text.tif" has no known start and falls back to
// its extension, as the empty "empty.eps" does. "text.dat" has neither and gives 0. The TIFF
// signatures need their explicit length of 4, because a QByteArray built from a bare literal ends
// at the first NUL and "MM\0*" would shrink to "MM".
INSTANTIATE_TEST_SUITE_P(
    Signatures, FileType,
    ::testing::Values(TypeCase{"jpeg-named.png", "\xFF\xD8\xFF\xE1" + kTail, XT_FOURCC('J', 'P', 'E', 'G')},
                      TypeCase{"png-named.jpg", QByteArray("\x89PNG\r\n\x1A\n", 8) + kTail,
                               XT_FOURCC('P', 'N', 'G', 'f')},
                      TypeCase{"tiff-little.dat", QByteArray("II*\0", 4) + kTail, XT_FOURCC('T', 'I', 'F', 'F')},
                      TypeCase{"tiff-big.dat", QByteArray("MM\0*", 4) + kTail, XT_FOURCC('T', 'I', 'F', 'F')},
                      TypeCase{"gif.dat", "GIF89a" + kTail, XT_FOURCC('G', 'I', 'F', 'f')},
                      TypeCase{"photoshop.dat", "8BPS" + kTail, XT_FOURCC('8', 'B', 'P', 'S')},
                      TypeCase{"postscript.dat", "%!PS-Adobe-3.0 EPSF-3.0\n" + kTail, XT_FOURCC('E', 'P', 'S', 'F')},
                      TypeCase{"dos-eps.dat", "\xC5\xD0\xD3\xC6" + kTail, XT_FOURCC('E', 'P', 'S', 'F')},
                      // The PDF marker may follow some junk at the start.
                      TypeCase{"pdf.dat", QByteArray(300, ' ') + "%PDF-1.7\n" + kTail, XT_FOURCC('P', 'D', 'F', ' ')},
                      TypeCase{"text.tif", "plain words" + kTail, XT_FOURCC('T', 'I', 'F', 'F')},
                      TypeCase{"text.dat", "plain words" + kTail, 0u},
                      TypeCase{"empty.eps", {}, XT_FOURCC('E', 'P', 'S', 'F')}),
    [](const auto& info) {
        // GoogleTest accepts just letters, digits and underscores here, so "gif.dat" becomes
        // "gif_dat".
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

QByteArray jpegBytes(int dotsPerMeter) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

TEST_F(HostTest, JpegFactsFromItsHeaderWhateverItsName) {
    for (const char* name : {"photo.jpg", "photo.png"}) {
        // 11811 dots per metre times 0.0254 is 299.9994, which has to come back as 300 dpi. The
        // same bytes under a .png name must yield identical facts.
        const xthost::ImageFacts facts = readImageFacts(writeFile(path(QString::fromLatin1(name)), jpegBytes(11811)));
        EXPECT_TRUE(facts.readable) << name;
        EXPECT_EQ(facts.pixels, QSize(40, 30)) << name;
        EXPECT_EQ(facts.dpi, 300) << name;
        EXPECT_EQ(facts.colorModel, XT_FOURCC('B', 'G', 'R', 'Q')) << name;
    }
    // A JPEG start with nothing decodable behind it is no readable picture.
    EXPECT_FALSE(readImageFacts(writeFile(path("broken.jpg"), "\xFF\xD8\xFF\xE0" + kTail)).readable);
}

}  // namespace
