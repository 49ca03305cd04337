// Runs make_sample once into a temporary folder and checks what it wrote.
#include <gtest/gtest.h>

#include <tiffio.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <exiv2/exiv2.hpp>

namespace {

// 1904 to 1970 is 66 years with 17 leap days, so 24107 days of 86400 seconds. Adding it turns a
// Unix time into the time base of the project's stored dates.
constexpr qint64 kSecondsFrom1904To1970 = 2082844800;

// The tests share one generated folder and only read from it, so they can run in any order.
class SampleTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, which keeps the generator from being started
    // for each test.
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        ASSERT_TRUE(dir_->isValid());
        QProcess run;
        run.start(MAKE_SAMPLE_PATH, {dir_->path()});
        // False here covers a program that could not start as well as one that needs more than 60
        // seconds.
        ASSERT_TRUE(run.waitForFinished(60000));
        // Checked before the exit code, which means nothing after a crash.
        ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite() {
        // Destroying the QTemporaryDir also deletes the folder with the generated files.
        delete dir_;
        dir_ = nullptr;
    }

    static QString projectDir() { return dir_->filePath("Sample Project"); }
    static QString link(const QString& name) { return projectDir() + "/Links/" + name; }

    // Parses the file anew on each call. A function that returns a value cannot use ASSERT, so a
    // missing or broken file is reported by EXPECT and yields an empty object.
    static QJsonObject project() {
        QFile file(projectDir() + "/Sample Project.json");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return doc.object();
    }

    // Every box of the project, masters included.
    static QList<QJsonObject> boxes() {
        QList<QJsonObject> all;
        // A missing key reads as an empty array, so a layout without master spreads or a spread
        // without boxes adds nothing.
        for (const auto layout : project()["layouts"].toArray())
            for (const char* key : {"masterSpreads", "spreads"})
                for (const auto spread : layout.toObject()[key].toArray())
                    for (const auto box : spread.toObject()["boxes"].toArray()) all << box.toObject();
        return all;
    }

    static inline QTemporaryDir* dir_ = nullptr;
};

TEST_F(SampleTest, ProjectHasUniqueBoxesAndAbsolutePaths) {
    const QJsonObject root = project();
    EXPECT_EQ(root["name"].toString(), "Sample Project");
    ASSERT_EQ(root["layouts"].toArray().size(), 2);

    // The ids are compared across both layouts and their masters, because boxes() returns them in
    // one list.
    QSet<int> ids;
    int pictures = 0;
    for (const QJsonObject& box : boxes()) {
        EXPECT_FALSE(ids.contains(box["id"].toInt())) << box["id"].toInt();
        ids << box["id"].toInt();
        // Skipped after the id check, so boxes without a picture still count for uniqueness.
        if (!box.contains("picture")) continue;
        ++pictures;
        const QJsonObject picture = box["picture"].toObject();
        if (picture["source"].toString() == "nodisk") {
            EXPECT_FALSE(picture.contains("path"));
        } else {
            EXPECT_TRUE(QDir::isAbsolutePath(picture["path"].toString())) << picture["path"].toString().toStdString();
        }
        EXPECT_EQ(picture["fileType"].toString().size(), 4);
    }
    // Guards against passing with hardly a picture to look at.
    EXPECT_GE(pictures, 15);
}

// Present files must read OK: stored date and size equal the file's own.
TEST_F(SampleTest, StoredDatesAndSizesMatchTheFilesExceptModified) {
    int checked = 0;
    for (const QJsonObject& box : boxes()) {
        const QJsonObject picture = box["picture"].toObject();
        // A box without a picture gives an empty object, whose source is "" and is skipped here
        // too.
        if (picture["source"].toString() != "disk") continue;
        const QFileInfo file(picture["path"].toString());
        const QString name = file.fileName();
        // This entry must point at nothing, so it has no date or size to compare.
        if (name == "Lost Picture.tif") {
            EXPECT_FALSE(file.exists());
            continue;
        }
        ASSERT_TRUE(file.exists()) << name.toStdString();
        // toInteger() reads 64 bits, which the dates need: Unix time 1700000000 is stored as
        // 3782844800, above the 32-bit signed limit of 2147483647.
        const bool same =
            picture["storedDate"].toInteger() == file.lastModified().toSecsSinceEpoch() + kSecondsFrom1904To1970 &&
            picture["storedSize"].toInteger() == file.size();
        // Works both ways: Modified.jpg has to differ in date or size, and the other files have to
        // match in both.
        EXPECT_EQ(same, name != "Modified.jpg") << name.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

TEST_F(SampleTest, CameraJpegCarriesExifIptcAndGps) {
    auto image = Exiv2::ImageFactory::open(link("Harbour.jpg").toStdString());
    // Opening does not load the tags; without this call both containers would be empty. The
    // references taken next belong to the image and are valid while it lives.
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    const Exiv2::IptcData& iptc = image->iptcData();
    for (const char* key : {"Exif.Image.Make", "Exif.Image.Model", "Exif.Photo.DateTimeOriginal",
                            "Exif.Photo.ExposureTime", "Exif.Photo.ISOSpeedRatings", "Exif.Photo.FocalLength",
                            "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLongitude"})
        EXPECT_NE(exif.findKey(Exiv2::ExifKey(key)), exif.end()) << key;
    for (const char* key : {"Iptc.Application2.Caption", "Iptc.Application2.Keywords", "Iptc.Application2.Byline",
                            "Iptc.Application2.Copyright"})
        EXPECT_NE(iptc.findKey(Exiv2::IptcKey(key)), iptc.end()) << key;
}

TEST_F(SampleTest, TiffsHaveTheirLayout) {
    struct Case {
        const char* name;
        uint16_t compression, photometric, samples;
        float dpi;
    };
    const Case cases[] = {
        {"Portrait RGB.tif", COMPRESSION_NONE, PHOTOMETRIC_RGB, 3, 300},
        {"Brochure CMYK.tif", COMPRESSION_NONE, PHOTOMETRIC_SEPARATED, 4, 300},
        {"Map LZW.tif", COMPRESSION_LZW, PHOTOMETRIC_RGB, 3, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIFF* tiff = TIFFOpen(QFile::encodeName(link(c.name)).constData(), "r");
        ASSERT_NE(tiff, nullptr);
        // TIFFGetField is variadic and writes through the pointer unchecked, so these must have
        // the exact types libtiff uses for the tags: uint16_t for the first three, float for the
        // resolution.
        uint16_t compression = 0, photometric = 0, samples = 0;
        float dpi = 0;
        TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &dpi);
        // Closed before the comparisons, as the values are already copied out.
        TIFFClose(tiff);
        EXPECT_EQ(compression, c.compression);
        EXPECT_EQ(photometric, c.photometric);
        EXPECT_EQ(samples, c.samples);
        EXPECT_EQ(dpi, c.dpi);
    }
}

TEST_F(SampleTest, EpsFilesCarryTheirComments) {
    struct Case {
        const char* name;
        QList<QByteArray> lines;
    };
    const Case cases[] = {
        {"Diagram.eps",
         {"%!PS-Adobe-3.0 EPSF-3.0", "%%BoundingBox: 0 0 288 216", "%%DocumentFonts: Helvetica Times-Roman",
          "%%+ Courier", "%%DocumentCustomColors: (Pantone 185 C)", "%%+ (Pantone 300 C)", "%%EOF"}},
        {"Photo.eps", {"%%BoundingBox: 0 0 288 216", "%ImageData: 1200 900 8 3 0 1 1 \"beginimage\""}},
    };
    for (const Case& c : cases) {
        QFile file(link(c.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        // Splitting at the newline makes the lookup compare whole lines, so a trailing carriage
        // return or extra blank would fail. The order of the lines is not checked here.
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& line : c.lines) EXPECT_TRUE(lines.contains(line)) << c.name << ": " << line.constData();
    }
    // The custom colours directly follow their header, as DSC continuation lines must.
    QFile diagram(link("Diagram.eps"));
    ASSERT_TRUE(diagram.open(QIODevice::ReadOnly));
    // Both lines are searched as one run of bytes, because the lookup by line above would accept
    // them far apart.
    EXPECT_TRUE(diagram.readAll().contains("%%DocumentCustomColors: (Pantone 185 C)\n%%+ (Pantone 300 C)\n"));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // QProcess wants one
    ::testing::InitGoogleTest(&argc, argv);
    // The suite teardown runs inside this call, while the application object still exists.
    return RUN_ALL_TESTS();
}
