/*
 * Writes small test pictures into a temporary folder, gives them metadata through exiv2, lcms2 or
 * libtiff, and compares the text of info panel rows with the expected text. A PictureRead reads a
 * file's properties once; a Reader then makes a row either from those properties or from the path,
 * so both kinds of row go through the same call. The order of kAllReaders matters, because the
 * record test matches it index by index with metadataRowValues. The fixture sets a German default
 * locale before a test and puts the earlier one back afterwards. Damaged, odd and missing files
 * must end in the placeholder "-", never in leftover values.
 */
#include "platform/metadata/ImageMetadataDesktop.h"
#include "platform/metadata/ImageMetadataReaders.h"
#include "platform/metadata/ImageMetadataRecord.h"

#include "CannotRunHere.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <lcms2.h>
#include <tiffio.h>
#include <exiv2/exiv2.hpp>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>

using namespace image_metadata;

namespace {

using MetadataEdit = std::function<void(Exiv2::Image&)>;

// One row of the info panel: a property row turns what was read of the
// picture into its text, a desktop row reads the file itself.
class Reader {
public:
    // Left implicit so that a bare function name in a table or pair turns into a Reader; the
    // function's parameter type picks the overload.
    Reader(QString (*fromProperties)(const ImageProperties*)) : fromProperties_(fromProperties) {}
    Reader(QString (*fromFile)(const QString&)) : fromFile_(fromFile) {}

    // Either constructor sets one pointer and leaves the other null, so testing fromProperties_ is
    // enough to choose. The properties argument is null when nothing could be read and is passed
    // on unchecked, so a property row has to accept null and answer "-".
    QString operator()(const QString& path, const ImageProperties* properties) const {
        return fromProperties_ ? fromProperties_(properties) : fromFile_(path);
    }
    // Compares both pointers, so two Readers are equal when they wrap the same function. The
    // camera test uses this to find a row's label.
    bool operator==(const Reader&) const = default;

private:
    QString (*fromProperties_)(const ImageProperties*) = nullptr;
    QString (*fromFile_)(const QString&) = nullptr;
};

// One picture file and its properties, read once as the panel reads them.
struct PictureRead {
    // The properties are a snapshot taken here: a file changed later needs a new PictureRead.
    // Desktop rows differ, as they get the path and read the file at the time of the call.
    explicit PictureRead(const QString& file) : path(file), properties(readImageProperties(file)) {}

    // Points into this object's own optional, so the result is valid only while the PictureRead
    // lives.
    const ImageProperties* props() const { return properties ? &*properties : nullptr; }
    QString row(const Reader& reader) const { return reader(path, props()); }

    QString path;
    std::optional<ImageProperties> properties;
};

// The name only labels failure messages; the position in kAllReaders is what other code depends
// on. Counting from 0, Camera is 2, Title is 14 and Comments is 22, the indexes the record test
// uses.
struct NamedReader {
    const char* name;
    Reader read;
};

// Every metadata row of the info panel, in its order.
const NamedReader kAllReaders[] = {
    {"Profile", getImageICCProfile},
    {"Created", creationDateString},
    {"Camera", cameraMakeString},
    {"Model", cameraModelString},
    {"F number", fNumberString},
    {"Focal len", focalLengthString},
    {"ISO speed", isoSpeedString},
    {"Exposure", exposureString},
    {"Aperture", apertureString},
    {"Latitude", latitudeString},
    {"Longitude", longitudeString},
    {"Copyright", copyrightString},
    {"Software", softwareString},
    {"Keywords", keywordsString},
    {"Title", titleString},
    {"Headline", headlineString},
    {"Description", descriptionString},
    {"Instructions", instructionsString},
    {"City", cityString},
    {"State/Prov", stateString},
    {"Country", countryString},
    {"Where from", whereFromString},
    {"Comments", finderCommentsString},
};

// Every row of the picture, as the info panel reads them, is the placeholder.
void expectEveryRowIsDash(const PictureRead& picture) {
    // EXPECT rather than ASSERT, so one wrong row does not hide the others.
    for (const NamedReader& reader : kAllReaders) EXPECT_EQ(picture.row(reader.read), "-") << reader.name;
}

// Returns void because gtest's fatal assertions need that. A failure here leaves only this helper;
// the calling test runs on with the failure recorded.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ICC profile carrying the given description: an sRGB profile, or for
// CMYK a bare output profile, which is all the reader needs.
QByteArray iccProfileNamed(const wchar_t* description, bool cmyk = false) {
    cmsHPROFILE profile = cmyk ? cmsCreateProfilePlaceholder(nullptr) : cmsCreate_sRGBProfile();
    cmsSetProfileVersion(profile, 4.3);  // keeps the description in Unicode
    if (cmyk) {
        // The placeholder profile starts out blank, so the class and both colour spaces must be
        // set by hand; the sRGB profile already has them.
        cmsSetDeviceClass(profile, cmsSigOutputClass);
        cmsSetColorSpace(profile, cmsSigCmykData);
        cmsSetPCS(profile, cmsSigLabData);
    }
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetWide(text, "en", "US", description);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    // cmsWriteTag has stored its own copy of the text, so it can be freed before the profile is
    // saved.
    cmsMLUfree(text);
    cmsUInt32Number size = 0;
    // With a null buffer this call only reports the size needed; the second call fills an array of
    // that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

void addIccProfile(Exiv2::Image& image, const QByteArray& profile) {
    Exiv2::DataBuf buffer(reinterpret_cast<const Exiv2::byte*>(profile.constData()), long(profile.size()));
    // false turns off exiv2's check of the profile. The test with 600 bytes of 'x' needs this,
    // since those bytes would otherwise be refused before reaching the file.
    image.setIccProfile(buffer, false);
}

// A camera picture as a phone or camera writes it, with IPTC from a photo
// desk and an XMP title.
void addCameraMetadata(Exiv2::Image& image) {
    Exiv2::ExifData& exif = image.exifData();
    exif["Exif.Image.Make"] = "Norvel Optics";
    exif["Exif.Image.Model"] = "NV-800 Mark II";
    exif["Exif.Image.Software"] = "Lumora Tests 1.0";
    // Exif writes dates with colons. In the German short form this value becomes "15.03.24 09:30",
    // without the seconds.
    exif["Exif.Photo.DateTimeOriginal"] = "2024:03:15 09:30:00";
    exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(1, 250);
    exif["Exif.Photo.FNumber"] = Exiv2::Rational(28, 10);
    // The row shows the stored number as it is: 297/100 gives "2.97". It is not turned into an
    // f-number, which has its own tag and row (28/10 gives "2.8").
    exif["Exif.Photo.ApertureValue"] = Exiv2::Rational(297, 100);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
    exif["Exif.Photo.FocalLength"] = Exiv2::Rational(35, 1);
    exif["Exif.GPSInfo.GPSVersionID"] = "2 3 0 0";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    // Three rationals for degrees, minutes and seconds. With the reference "N" they become 48° 51'
    // 29" N.
    exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 29/1";
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    exif["Exif.GPSInfo.GPSLongitude"] = "2/1 17/1 40/1";

    Exiv2::IptcData& iptc = image.iptcData();
    // Set beside the XMP title below so that the two compete for the title row; the XMP one is
    // expected to win.
    iptc["Iptc.Application2.ObjectName"] = "harbour-01";
    iptc["Iptc.Application2.Headline"] = "Morning catch";
    iptc["Iptc.Application2.Caption"] = "Fishing boats at sunrise";
    iptc["Iptc.Application2.Copyright"] = "(c) 2024 Lumora Tests";
    iptc["Iptc.Application2.SpecialInstructions"] = "Credit required";
    iptc["Iptc.Application2.City"] = "Troms\xc3\xb8";  // UTF-8
    iptc["Iptc.Application2.ProvinceState"] = "Troms og Finnmark";
    // The byte E8 followed by 'g' is not valid UTF-8, so this value must be decoded differently
    // from the city above, although both sit in the same IPTC data. The 'g' also ends the hex
    // escape; a hex digit there would be swallowed by it.
    iptc["Iptc.Application2.CountryName"] = "Norv\xe8ge";  // Latin-1, as older tools write
    for (const char* keyword : {"harbour", "boats", "sunrise"}) {
        // Keywords is a repeatable field: add appends another entry, whereas the index operator
        // used above would set the same entry again and keep just the last word.
        Exiv2::StringValue value(keyword);
        iptc.add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &value);
    }
    // The "lang=x-default" prefix is exiv2's notation for the language of the entry and is not
    // part of the title.
    image.xmpData()["Xmp.dc.title"] = "lang=x-default Harbour at dawn";
}

class ImageMetadataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // German writes a decimal comma, yet the expected texts are "2.8" and "35.00mm". Dates
        // must therefore follow the default locale while numbers must not, and a mix-up shows up
        // as a failure.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override { QLocale::setDefault(savedLocale_); }

    QString path(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }

    // A small picture in the format the name's extension says, with whatever
    // metadata edit writes through exiv2.
    QString writePicture(const char* name, const MetadataEdit& edit = {}) {
        // QImage::save picks the format from the extension, so the name decides whether a JPEG,
        // PNG or TIFF is written.
        const QString file = path(name);
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(qRgb(40, 90, 160));
        // This helper returns a value, so ASSERT cannot be used; a failed save is recorded and the
        // test goes on.
        EXPECT_TRUE(image.save(file)) << name;
        // Without an edit the file stays exactly as Qt wrote it, which the tests of pictures
        // without metadata rely on.
        if (edit) {
            auto picture = Exiv2::ImageFactory::open(QFile::encodeName(file).toStdString());
            // Loads what the file already holds, so that edit adds to it before writeMetadata
            // stores the result.
            picture->readMetadata();
            edit(*picture);
            picture->writeMetadata();
        }
        return file;
    }

    // A 2×2 CMYK TIFF with an embedded profile, written as prepress tools do.
    QString writeCmykTiff(const char* name, const QByteArray& profile) {
        const QString file = path(name);
        // Closing the handle on return writes out the TIFF directory, so the file is complete once
        // the caller has its path.
        std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(QFile::encodeName(file).constData(), "w"), TIFFClose);
        EXPECT_TRUE(tiff);
        TIFF* t = tiff.get();
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(2));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(2));
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // Separated photometry with the CMYK ink set and four samples per pixel marks the data as
        // CMYK. These fields have to be set before the first scanline is written.
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
        TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.constData());
        // One row is two pixels of four ink bytes, 2 * 4 = 8; the same row is written twice for
        // the height of 2.
        uint8_t row[8] = {0, 128, 255, 0, 255, 0, 0, 64};
        for (uint32_t y = 0; y < 2; ++y) EXPECT_GE(TIFFWriteScanline(t, row, y, 0), 0);
        return file;
    }

    QTemporaryDir dir_;
    // Holds the default locale from when the fixture was constructed, which is before SetUp
    // changes it. Built any later, it would hold the German one.
    QLocale savedLocale_;
};

TEST_F(ImageMetadataTest, CameraJpegGivesEachRowItsText) {
    const QString jpeg = writePicture("camera.jpg", addCameraMetadata);
    const PictureRead picture(jpeg);
    // Stops here when nothing was read, since the property rows below would then each fail with
    // "-" and hide the one real cause.
    ASSERT_TRUE(picture.properties);

    // The profile row and the two desktop rows expect "-" because addCameraMetadata sets no
    // profile and the new file has been given no extended attributes.
    const std::pair<Reader, QString> rows[] = {
        {getImageICCProfile, "-"},
        {creationDateString, "15.03.24 09:30"},
        {cameraMakeString, "Norvel Optics"},  // no lens make: the camera's
        {cameraModelString, "NV-800 Mark II"},
        {fNumberString, "2.8"},
        {focalLengthString, "35.00mm"},
        {isoSpeedString, "200"},
        {exposureString, "1/250"},
        {apertureString, "2.97"},
        {latitudeString, "48° 51' 29\" N"},
        {longitudeString, "2° 17' 40\" E"},
        {copyrightString, "(c) 2024 Lumora Tests"},
        {softwareString, "Lumora Tests 1.0"},
        {keywordsString, "harbour, boats, sunrise"},
        {titleString, "Harbour at dawn"},  // XMP before the IPTC object name
        {headlineString, "Morning catch"},
        {descriptionString, "Fishing boats at sunrise"},
        {instructionsString, "Credit required"},
        {cityString, "Tromsø"},
        {stateString, "Troms og Finnmark"},
        {countryString, "Norvège"},
        {whereFromString, "-"},
        {finderCommentsString, "-"},
    };
    for (const auto& [reader, expected] : rows) {
        // A plain copy, because some compilers refuse to capture a structured binding in a lambda.
        const auto wanted = reader;
        // Looks up the label by function. A reader listed in rows must also be in kAllReaders, as
        // the result is dereferenced for its name.
        const auto named = std::find_if(std::begin(kAllReaders), std::end(kAllReaders),
                                        [&](const NamedReader& r) { return r.read == wanted; });
        EXPECT_EQ(picture.row(reader), expected) << named->name;
    }
}

TEST_F(ImageMetadataTest, UnusualValuesInFiles) {
    // One picture with a single peculiarity: edit writes it, reader makes the row under test, and
    // what names the case in a failure.
    struct Case {
        const char* what;
        MetadataEdit edit;
        Reader reader;
        QString expected;
    };
    // The words run from k0 to k149 and are all different, so the cut is visible: the expected
    // text takes the first 101, which makes k100 the last word shown.
    const QStringList manyKeywords = [] {
        QStringList words;
        for (int i = 0; i < 150; ++i) words << QStringLiteral("k%1").arg(i);
        return words;
    }();
    const Case cases[] = {
        {"camera make before lens make",
         [](Exiv2::Image& i) {
             // Both makes are set on purpose, so the case fails if the lens make is preferred.
             i.exifData()["Exif.Image.Make"] = "Norvel Optics";
             i.exifData()["Exif.Photo.LensMake"] = "Zeiss";
         },
         cameraMakeString, "Norvel Optics"},
        {"camera model before lens model",
         [](Exiv2::Image& i) {
             i.exifData()["Exif.Image.Model"] = "NV-800";
             i.exifData()["Exif.Photo.LensModel"] = "Planar 50mm";
         },
         cameraModelString, "NV-800"},
        {"no camera model from a file that names only its lens",
         [](Exiv2::Image& i) { i.exifData()["Exif.Photo.LensModel"] = "Planar 50mm"; }, cameraModelString, "-"},
        {"no camera make from a file that names only its lens",
         [](Exiv2::Image& i) { i.exifData()["Exif.Photo.LensMake"] = "Zeiss"; }, cameraMakeString, "-"},
        {"ISO from a Canon maker note as the camera states it",
         [](Exiv2::Image& i) {
             // exiv2 chooses how to handle a maker note by the camera make, so the Canon tag below
             // needs this line.
             i.exifData()["Exif.Image.Make"] = "Canon";
             i.exifData()["Exif.Image.Model"] = "Canon EOS 5D";
             // The code is logarithmic: 160 / 32 = 5, and 2^5 * 100 / 32 = 100. A row that showed
             // the raw number would read 160.
             i.exifData()["Exif.CanonSi.ISOSpeed"] = uint16_t(160);  // the maker's code for ISO 100
         },
         isoSpeedString, "100"},
        {"camera padding trimmed", [](Exiv2::Image& i) { i.exifData()["Exif.Image.Model"] = "NIKON D100   "; },
         cameraModelString, "NIKON D100"},
        {"padding alone is no value", [](Exiv2::Image& i) { i.exifData()["Exif.Image.Make"] = "    "; },
         cameraMakeString, "-"},
        {"ISO from the older TIFF/EP tag",
         [](Exiv2::Image& i) { i.exifData()["Exif.Image.ISOSpeedRatings"] = uint16_t(1600); }, isoSpeedString, "1600"},
        {"first of several ISO speeds", [](Exiv2::Image& i) { i.exifData()["Exif.Photo.ISOSpeedRatings"] = "400 800"; },
         isoSpeedString, "400"},
        {"long exposure in seconds",
         [](Exiv2::Image& i) { i.exifData()["Exif.Photo.ExposureTime"] = Exiv2::Rational(2, 1); }, exposureString,
         "2 s"},
        {"zero exposure time", [](Exiv2::Image& i) { i.exifData()["Exif.Photo.ExposureTime"] = Exiv2::Rational(0, 1); },
         exposureString, "-"},
        {"f-number with zero denominator",
         [](Exiv2::Image& i) { i.exifData()["Exif.Photo.FNumber"] = Exiv2::Rational(8, 0); }, fNumberString, "-"},
        {"blank camera date",
         [](Exiv2::Image& i) { i.exifData()["Exif.Photo.DateTimeOriginal"] = "0000:00:00 00:00:00"; },
         creationDateString, "-"},
        {"latitude without reference, fractions dropped",
         [](Exiv2::Image& i) { i.exifData()["Exif.GPSInfo.GPSLatitude"] = "33/1 51/1 2448/100"; }, latitudeString,
         "33° 51' 24\""},
        {"longitude west",
         [](Exiv2::Image& i) {
             // The reference supplies the letter after the seconds; the degrees stay positive for
             // west.
             i.exifData()["Exif.GPSInfo.GPSLongitudeRef"] = "W";
             i.exifData()["Exif.GPSInfo.GPSLongitude"] = "73/1 59/1 8/1";
         },
         longitudeString, "73° 59' 8\" W"},
        {"150 keywords show 101",
         [&](Exiv2::Image& i) {
             for (const QString& word : manyKeywords) {
                 Exiv2::StringValue value(word.toStdString());
                 i.iptcData().add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &value);
             }
         },
         keywordsString, manyKeywords.mid(0, 101).join(", ")},
        {"empty XMP title falls back to the IPTC object name",
         [](Exiv2::Image& i) {
             // The entry exists but its text is empty. Checking merely that a title is present
             // would yield an empty row instead of moving on to the IPTC name.
             i.xmpData()["Xmp.dc.title"] = "lang=x-default ";
             i.iptcData()["Iptc.Application2.ObjectName"] = "harbour-01";
         },
         titleString, "harbour-01"},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The index gives each case its own file. The bytes behind qPrintable last until the end
        // of this statement, long enough for the call to use the name.
        const QString file = writePicture(qPrintable(QStringLiteral("case%1.jpg").arg(index++)), c.edit);
        EXPECT_EQ(PictureRead(file).row(c.reader), c.expected) << c.what;
    }
}

TEST(ImageMetadataFormats, NumbersAndTexts) {
    // The sign is dropped and the letter alone tells the hemisphere. 0.8568 * 60 = 51.408 minutes
    // and 0.408 * 60 = 24.48 seconds, shown as 24 because fractions of a second are cut off.
    EXPECT_EQ(formatCoordinate(-33.8568, QString("S")), "33° 51' 24\" S");
    EXPECT_EQ(formatCoordinate(0.5, std::nullopt), "0° 30' 0\"");
    EXPECT_EQ(formatCoordinate(std::numeric_limits<double>::infinity(), QString("N")), "-");
    // Finite, unlike the infinity above, but far beyond any degree value, so a check for
    // finiteness alone would not catch it.
    EXPECT_EQ(formatCoordinate(1e300, QString("N")), "-");

    // Below one second the fraction form is expected when the reciprocal is whole: 1 / 0.004 = 250
    // gives "1/250", while 1 / 0.8 = 1.25 leaves "0.8 s". Negative and NaN times have no text.
    const std::pair<double, QString> exposures[] = {{0.004, "1/250"}, {1.0 / 60, "1/60"}, {1.0, "1 s"}, {6.0, "6 s"},
                                                    {1.5, "1.5 s"},   {0.8, "0.8 s"},     {0.5, "1/2"}, {30.0, "30 s"},
                                                    {-0.01, "-"},     {std::nan(""), "-"}};
    for (const auto& [seconds, text] : exposures) EXPECT_EQ(formatExposureTime(seconds), text) << seconds;

    EXPECT_EQ(joinKeywords({}), "-");
    // A list with one empty word is not an empty list, but joining it gives no text, so it must
    // show the placeholder too.
    EXPECT_EQ(joinKeywords({""}), "-");
    // Exif separates year, month and day with colons; the form with dashes counts as no date.
    EXPECT_EQ(formatOriginalDate("2024-03-15 09:30:00"), "-");
}

TEST_F(ImageMetadataTest, PicturesWithoutMetadataShowDashEverywhere) {
    writeBytes(path("diagram.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n%%EOF\n");
    writeBytes(path("notes.pdf"), "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n");
    for (const QString& file : {writePicture("plain.jpg"), writePicture("plain.png"), writePicture("plain.tif"),
                                path("diagram.eps"), path("notes.pdf")}) {
        SCOPED_TRACE(file.toStdString());
        // Whether any properties were read is left open here; just the row texts matter. The
        // damaged files below must have none.
        const PictureRead picture(file);
        expectEveryRowIsDash(picture);
    }
}

TEST_F(ImageMetadataTest, EmbeddedColourProfileGivesItsDescription) {
    const QByteArray rgb = iccProfileNamed(L"Lumora Test RGB");
    // The formats carry a profile in different ways, so each needs its own file. The en dash in
    // the CMYK name lies outside ASCII and Latin-1, which shows that the Unicode description is
    // the one read.
    const std::pair<QString, QString> cases[] = {
        {writePicture("profile.jpg", [&](Exiv2::Image& i) { addIccProfile(i, rgb); }), "Lumora Test RGB"},
        {writePicture("profile.png", [&](Exiv2::Image& i) { addIccProfile(i, rgb); }), "Lumora Test RGB"},
        {writeCmykTiff("cmyk.tif", iccProfileNamed(L"Lumora Test CMYK – coated", true)), "Lumora Test CMYK – coated"},
        {writePicture("garbage-profile.jpg", [](Exiv2::Image& i) { addIccProfile(i, QByteArray(600, 'x')); }), "-"},
    };
    for (const auto& [file, description] : cases) {
        // The temporary PictureRead lasts until the end of this statement, so the pointer from
        // props() is still valid during the call.
        EXPECT_EQ(getImageICCProfile(PictureRead(file).props()), description) << file.toStdString();
    }
}

TEST_F(ImageMetadataTest, DamagedAndOddFilesGiveNoMetadata) {
    const QString camera = writePicture("camera.jpg", addCameraMetadata);
    writeBytes(path("truncated.jpg"), readBytes(camera).left(200));
    writeBytes(path("empty.jpg"), QByteArray());
    QByteArray noise(64 * 1024, '\0');
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& byte : noise) byte = char(random());
    writeBytes(path("noise.jpg"), noise);
    // A JPEG start followed by gigabytes of nothing: must not be read through.
    writeBytes(path("enormous.jpg"), QByteArray("\xff\xd8\xff\xe1\xff\xff", 6));
    // Extends the 6 bytes to 3 GiB without writing data; file systems with sparse files use almost
    // no space for it. The LL suffix matters, as 3 << 30 does not fit a 32-bit int.
    ASSERT_EQ(truncate(QFile::encodeName(path("enormous.jpg")).constData(), 3LL << 30), 0);
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
    // that just opened the path would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.jpg"));

    // Shows that the uncut picture is readable, so the missing properties of truncated.jpg come
    // from the cut.
    ASSERT_TRUE(readImageProperties(camera));  // the whole of what truncated.jpg cuts short

    // Each file is read afresh, so no earlier picture's values can show here.
    for (const QString& file : {path("truncated.jpg"), path("empty.jpg"), path("noise.jpg"), path("enormous.jpg"),
                                path("pipe.jpg"), path("folder.jpg"), path("missing.jpg"), QString()}) {
        SCOPED_TRACE(file.toStdString());
        const PictureRead picture(file);
        EXPECT_FALSE(picture.properties);
        expectEveryRowIsDash(picture);
        const ImageMetadataRecord record = readImageMetadataRecord(file);
        EXPECT_FALSE(record.properties);
        // 23 is the number of rows in kAllReaders; a row added there changes this number here and
        // in the record test.
        EXPECT_EQ(metadataRowValues(record), QStringList(23, "-"));
    }
}

TEST_F(ImageMetadataTest, DownloadOriginAndCommentComeFromExtendedAttributes) {
    const QString file = writePicture("download.jpg");
    const QByteArray encoded = QFile::encodeName(file);
    auto setAttribute = [&](const char* name, const QByteArray& value) {
        // Flag 0 creates the attribute or replaces an existing one, which the loop below needs as
        // it sets the same comment repeatedly. The size counts just the bytes given, with no
        // terminator added.
        return setxattr(encoded.constData(), name, value.constData(), size_t(value.size()), 0) == 0;
    };
    if (!setAttribute("user.xdg.origin.url", "https://example.org/harbour.jpg"))
        CANNOT_RUN_HERE() << "the temporary file system keeps no user extended attributes";

    EXPECT_EQ(whereFromString(file), "https://example.org/harbour.jpg");

    // "For the cover" has 13 characters, so a length of 14 stores the terminating zero as well,
    // and it must not show in the row. The byte FF cannot occur in UTF-8, so that value is not
    // taken as text.
    const std::pair<QByteArray, QString> comments[] = {
        {"Kaffi på kaia", "Kaffi på kaia"},
        {QByteArray("For the cover", 14), "For the cover"},  // stored with its terminator
        {"\xff\xfe not text", "-"},
        {"", "-"},
    };
    for (const auto& [stored, shown] : comments) {
        // Must be fatal: if the write failed, the attribute would still hold the previous comment
        // and the comparison would test the wrong value.
        ASSERT_TRUE(setAttribute("user.xdg.comment", stored));
        EXPECT_EQ(finderCommentsString(file), shown) << stored.toStdString();
    }
}

TEST_F(ImageMetadataTest, RecordReadsEveryRowInOnePass) {
    const QString jpeg = writePicture("record.jpg", addCameraMetadata);
    const QByteArray encoded = QFile::encodeName(jpeg);
    // The outcome is kept rather than asserted, so the other rows are still tested where the file
    // system refuses attributes.
    const bool attributes = setxattr(encoded.constData(), "user.xdg.comment", "Cover", 5, 0) == 0;

    const ImageMetadataRecord record = readImageMetadataRecord(jpeg);
    const QStringList values = metadataRowValues(record);
    // The loop below indexes kAllReaders with positions from values, so the sizes must agree
    // before it starts.
    ASSERT_EQ(values.size(), qsizetype(std::size(kAllReaders)));
    const PictureRead picture(jpeg);
    for (qsizetype i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], picture.row(kAllReaders[i].read)) << kAllReaders[i].name;
    // The loop compares two readings with each other, which would miss a mistake common to both;
    // these fixed texts also pin the row positions.
    EXPECT_EQ(values[2], "Norvel Optics");
    EXPECT_EQ(values[14], "Harbour at dawn");
    if (attributes) {
        EXPECT_EQ(values[22], "Cover");
    }

    EXPECT_EQ(metadataRowValues(readImageMetadataRecord(path("missing.jpg"))), QStringList(23, "-"));
}

}  // namespace
