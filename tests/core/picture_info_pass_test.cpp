// The picture-information pass over layouts of the stand-in host: status
// texts and tool states, host facts turned into texts, duplicate marks, the
// optional TIFF and EPS details and the host's failures.
#include "CannotRunHere.h"
#include "WalkFixture.h"
#include "core/settings/SettingsKeys.h"

#include "platform/TempFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <tiffio.h>
#include <unistd.h>

#include <vector>

namespace {

using lumora_test::DiskPicture;
using lumora_test::EmbeddedPicture;
using lumora_test::OnePageLayout;
using lumora_test::PictureBox;

// Adds a temporary folder to the walking fixture, for tests that need real files behind the
// layout's links. The usual order is to make the files, open a layout that names them, set
// failures or preferences, walk, and then look at the records by box number.
class PictureInfo : public lumora_test::WalkFixture {
protected:
    // The file holds exactly the given number of bytes, because the size texts and the modified
    // check depend on it. A failed write is reported, but the path is still returned and the test
    // goes on.
    QString MakeFile(const QString& name, qsizetype bytes) {
        const QString path = files.filePath(name);
        EXPECT_TRUE(lumora_test::writeFile(path, QByteArray(bytes, 'x'))) << path.toStdString();
        return path;
    }

    // Each test has its own fixture object and so its own folder, which lets several tests use the
    // same file name.
    QTemporaryDir files;
};

// The picture is taken by value, so the caller's object keeps its own type.
QJsonObject WithType(QJsonObject picture, const char* fileType) {
    picture["fileType"] = fileType;
    return picture;
}

TEST_F(PictureInfo, StatusTextsAndToolStates) {
    // 3000 / 1024 is 2.93, which the size text shows as "2.9 KB".
    const QString ok = MakeFile("ok.jpg", 3000);
    QJsonObject modified = DiskPicture(MakeFile("changed.jpg", 10));
    // The layout remembers 9 bytes while the file has 10, and this difference makes box 2
    // "Modified".
    modified["storedSize"] = 9;
    QJsonObject embedded = EmbeddedPicture();
    // The path of an embedded picture points to no file here, yet the status must be "Embedded"
    // and not "Missing".
    embedded["path"] = "/gone/logo.png";
    // The third and fourth numbers end up as height and width: 40.4 is rounded down to 40, and
    // 30.6 up to 31.
    const QJsonObject noDiskPicture{{"source", "nodisk"}, {"bounds", lumora_test::Rect(0, 0, 40.4, 30.6)}};
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, DiskPicture(ok)), PictureBox(2, 1, modified),
                                    PictureBox(3, 1, DiskPicture(files.filePath("gone.jpg"))),
                                    PictureBox(4, 1, embedded), PictureBox(5, 1, noDiskPicture)})));
    Walk();

    struct Expected {
        long box, status;
        const char* text;
        long link, rename, internalType;
        const char* sizeText;
    };
    // Both boxes whose file exists share the tool states 0 and 0, whether modified or not; the
    // missing one has 2 and 3. The embedded picture and the one without a disk file have 1 and 2,
    // and they are also the two with internal type 0.
    for (const Expected& e : {Expected{1, 0, "OK", 0, 0, 1, "2.9 KB"}, Expected{2, 2, "Modified", 0, 0, 1, "10 bytes"},
                              Expected{3, 1, "Missing", 2, 3, 1, "-"}, Expected{4, 7, "Embedded", 1, 2, 0, "-"},
                              Expected{5, 20, "OK", 1, 2, 0, "-"}}) {
        SCOPED_TRACE(e.box);
        const PicInfo& r = Record(e.box);
        EXPECT_EQ(r.pictureStatus, e.status);
        EXPECT_EQ(r.pictureStatusString, e.text);
        EXPECT_EQ(r.link_relinkStatus, e.link);
        EXPECT_EQ(r.rename_relinkStatus, e.rename);
        EXPECT_EQ(r.pictureInternalType, e.internalType);
        EXPECT_EQ(r.fileSizeString, e.sizeText);
    }

    const PicInfo& present = Record(1);
    EXPECT_EQ(present.filePathString, ok);
    // The colon path is the volume name followed by the path with its slashes replaced, so
    // /x/ok.jpg becomes Linux:x:ok.jpg. The replacement works in place, hence the temporary copy
    // of the constant path.
    EXPECT_EQ(present.fileHFSPathString, "Linux" + QString(ok).replace('/', ':'));
    EXPECT_EQ(present.fileNameString, "ok.jpg");
    EXPECT_EQ(present.volumeString, "Linux");
    EXPECT_EQ(present.folderString, QFileInfo(files.path()).fileName());
    EXPECT_EQ(present.fileSize, 3000);
    // Comparing whole seconds leaves fractions of a second in the file's time out of the test.
    const QDateTime fileDate = QFileInfo(ok).lastModified().toUTC();
    EXPECT_EQ(present.modifiedDate.toSecsSinceEpoch(), fileDate.toSecsSinceEpoch());
    // The wording of the date is left open; it just has to be a real text and not the dash that
    // stands for no date.
    EXPECT_FALSE(present.modifiedDateString.isEmpty());
    EXPECT_NE(present.modifiedDateString, "-");

    const PicInfo& missing = Record(3);
    EXPECT_EQ(missing.fileNameString, "gone.jpg");
    EXPECT_EQ(missing.defaultApplicationString, "?");
    EXPECT_EQ(missing.defaultApplicationVersionString, "?");

    EXPECT_EQ(Record(4).volumeString, "-");
    EXPECT_EQ(Record(4).folderString, "-");

    const PicInfo& noDisk = Record(5);
    EXPECT_EQ(noDisk.filePathString, "No Disk File");
    EXPECT_EQ(noDisk.fileHFSPathString, "No Disk File");
    EXPECT_EQ(noDisk.fileNameString, "No Disk File");
    EXPECT_EQ(noDisk.formatString, "PICT");
    EXPECT_EQ(noDisk.modifiedDateString, "-");
    EXPECT_EQ(noDisk.volumeString, "-");
    EXPECT_EQ(noDisk.folderString, "-");
    EXPECT_TRUE(noDisk.hasDimensions);
    EXPECT_EQ(noDisk.width, 31) << "box bounds rounded to whole points";
    EXPECT_EQ(noDisk.height, 40);
}

// One host file type and path, with the format text and the two flags that must result from them
// together.
struct FormatCase {
    const char* fileType;
    const char* path;
    const char* format;
    bool eps, tiff;
};

TEST_F(PictureInfo, FormatByFileTypeAndExtension) {
    // The file type alone decides in the first rows, and an unknown one is shown in quotes. For
    // "PDF " the extension matters too, and its case counts: logo.ai is Illustrator, but logo.AI
    // stays PDF. The .ait row shows an extension winning over the unrelated type JPEG.
    const FormatCase cases[] = {
        {"8BPS", "/no/a.psd", "Photoshop", false, false},
        {"EPSF", "/no/a.eps", "EPS", true, false},
        {"EPSP", "/no/b.eps", "EPS", true, false},
        {"TIFF", "/no/a.tif", "TIFF", false, true},
        {"pcd!", "/no/a.pcd", "Photo CD", false, false},
        {"..CT", "/no/a.ct", "CT", false, false},
        {"XYZW", "/no/a.xyz", "'XYZW'", false, false},
        {"PDF ", "/no/a.pdf", "PDF", false, false},
        {"PDF ", "/no/logo.ai", "Illustrator", false, false},
        {"PDF ", "/no/logo.AI", "PDF", false, false},
        {"JPEG", "/no/t.ait", "Illustrator Template", false, false},
    };
    QJsonArray boxes;
    // Box numbers start at 1, so case i is found again as record i + 1.
    for (size_t i = 0; i < std::size(cases); ++i)
        boxes.append(PictureBox(qint64(i) + 1, 1, WithType(DiskPicture(cases[i].path), cases[i].fileType)));
    ASSERT_TRUE(Open(OnePageLayout(boxes)));
    Walk();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        const PicInfo& r = Record(long(i) + 1);
        EXPECT_EQ(r.formatString, cases[i].format);
        EXPECT_EQ(r.isEPSPicture, cases[i].eps);
        EXPECT_EQ(r.isTIFFPicture, cases[i].tiff);
    }
}

TEST_F(PictureInfo, ColourModelAndResolution) {
    struct Case {
        const char* code;  // nullptr: the host reports no model
        const char* model;
        const char* resolution;  // 300 dpi counts only with a model
    };
    // An unknown code such as ABCD must end up like a model that was not reported: both texts are
    // dashes, although the picture has a resolution of 300.
    const Case cases[] = {{"BALQ", "CIELAB D50", "300 dpi"},
                          {"BGRQ", "RGB", "300 dpi"},
                          {"BSHQ", "HSB", "300 dpi"},
                          {"KMCQ", "CMYK", "300 dpi"},
                          {"NVDQ", "DeviceN", "300 dpi"},
                          {"YRGQ", "Grayscale", "300 dpi"},
                          {"ZYXQ", "CIE XYZ", "300 dpi"},
                          {"xHnP", "Hexachrome", "300 dpi"},
                          {"ABCD", "-", "-"},
                          {nullptr, "-", "-"}};
    QJsonArray boxes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        QJsonObject picture = WithType(DiskPicture("/no/a.jpg"), "JPEG");
        picture["resolution"] = 300;
        // The key is left out entirely for the null case, as an empty value would still be an
        // answer from the host.
        if (cases[i].code) picture["colorModel"] = cases[i].code;
        boxes.append(PictureBox(qint64(i) + 1, 1, picture));
    }
    ASSERT_TRUE(Open(OnePageLayout(boxes)));
    Walk();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].model);
        const PicInfo& r = Record(long(i) + 1);
        EXPECT_EQ(r.colorModelString, cases[i].model);
        // The flag has to agree with the text: it is set exactly when a model is named.
        EXPECT_EQ(r.hasColorModel, QString(cases[i].model) != "-");
        EXPECT_EQ(r.resolutionString, cases[i].resolution);
    }
}

TEST_F(PictureInfo, ScaleAngleResolutionAndPrintTexts) {
    // Scales are factors, so 1 stands for 100%. The colour model is set because the resolution
    // text depends on it.
    auto picture = [](double h, double v, double dpi, double angle) {
        QJsonObject p = WithType(DiskPicture("/no/a.jpg"), "JPEG");
        p["scale"] = QJsonArray{h, v};
        p["resolution"] = dpi;
        p["colorModel"] = "BGRQ";
        p["angle"] = angle;
        return p;
    };
    QJsonObject suppressed = PictureBox(3, 1, picture(1.5, 1.5, 300, -12.5));
    suppressed["suppressPrint"] = true;
    ASSERT_TRUE(Open(OnePageLayout(
        {PictureBox(1, 1, picture(1, 1, 0, 0)), PictureBox(2, 1, picture(0.8, 1.2, 240, 90)), suppressed})));
    Walk();

    const PicInfo& plain = Record(1);
    EXPECT_EQ(plain.scalingString, "100.0%");
    // A resolution of 0 counts as unknown, so there is nothing to divide by the scale and both
    // texts are dashes.
    EXPECT_EQ(plain.resolutionString, "-");
    EXPECT_EQ(plain.effectiveResolutionString, "-");
    EXPECT_EQ(plain.angleString, "0.0°");
    EXPECT_EQ(plain.suppressPrintingString, "✔ Print");

    const PicInfo& stretched = Record(2);
    // Unequal scales are both shown, horizontal first, with thin spaces (U+2009) around the
    // multiplication sign; equal ones give a single percentage, as in box 1.
    EXPECT_EQ(stretched.scalingString, QString::fromUtf8("80.0%\u2009×\u2009120.0%"));
    // 240 / 1.2 is 200, whereas dividing by the horizontal scale of 0.8 would give 300.
    EXPECT_EQ(stretched.effectiveResolutionString, "200 dpi") << "the larger scale counts";
    EXPECT_EQ(stretched.angleString, "90.0°");

    const PicInfo& enlarged = Record(3);
    EXPECT_EQ(enlarged.resolutionString, "300 dpi");
    // 300 dpi enlarged by 1.5 leaves 200 effective dpi.
    EXPECT_FLOAT_EQ(enlarged.effectiveResolution, 200);
    EXPECT_EQ(enlarged.effectiveResolutionString, "200 dpi");
    EXPECT_EQ(enlarged.angleString, "-12.5°");
    EXPECT_EQ(enlarged.suppressPrintingString, "✖ Suppress");
}

// Collects the duplicate marks in the order of the given boxes, so that a whole layout can be
// compared at once. The lookup is passed in because this function stands outside the fixture that
// owns it.
std::vector<long> Marks(std::initializer_list<long> boxes, const std::function<const PicInfo&(long)>& record) {
    std::vector<long> marks;
    for (long box : boxes) marks.push_back(record(box).occurrenciesCount);
    return marks;
}

TEST_F(PictureInfo, DuplicateMarksInWalkAndReread) {
    const QString a = MakeFile("a.jpg", 10);
    const QString b = MakeFile("b.jpg", 10);
    QJsonObject embeddedA = EmbeddedPicture();
    embeddedA["path"] = a;
    ASSERT_TRUE(Open(
        OnePageLayout({PictureBox(1, 1, DiskPicture(a)), PictureBox(2, 1, embeddedA), PictureBox(3, 1, DiskPicture(a)),
                       PictureBox(4, 1, DiskPicture(b)), PictureBox(5, 1, DiskPicture(a))})));
    Walk();
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // the reference handed on by std::function would outlive that copy.
    const auto record = [](long box) -> const PicInfo& { return Record(box); };
    // The first box of a file carries the number of further boxes with it, the later ones carry
    // -1, and a picture that stands alone has 0. File a is linked by boxes 1, 3 and 5, so its
    // marks are 2, -1 and -1.
    const std::vector<long> walked{2, 0, -1, 0, -1};
    ASSERT_EQ(Marks({1, 2, 3, 4, 5}, record), walked) << "the embedded picture is no duplicate";

    // Re-reading an unchanged box must give the same marks again, whether it is the first of its
    // group, a later one or the embedded picture; adding to the old count would show here.
    for (long box : {1, 2, 3, 5}) {
        Reread(box);
        EXPECT_EQ(Marks({1, 2, 3, 4, 5}, record), walked) << "after re-reading box " << box;
    }

    // Box 5 now links b: the marks of both files' boxes are worked out again.
    host().model().box(5)->picture->path = b;
    Reread(5);
    // File a keeps boxes 1 and 3, so box 1 drops from 2 to 1. Box 4 is no longer alone and becomes
    // the first of b, with box 5 behind it.
    EXPECT_EQ(Marks({1, 2, 3, 4, 5}, record), (std::vector<long>{1, 0, -1, 1, -1}));
    EXPECT_EQ(pluginInventory().displayPicList[4].filePathString, b) << "the display copy follows";

    // The first box of a leaves for b, ahead of b's first box in the list:
    // a's next box stands alone, and box 1 is b's first now.
    host().model().box(1)->picture->path = b;
    Reread(1);
    // File b now has boxes 1, 4 and 5: box 1 gets 2 and box 4 turns from first into a later one
    // with -1. Box 3 goes from -1 to 0.
    EXPECT_EQ(Marks({1, 2, 3, 4, 5}, record), (std::vector<long>{2, 0, 0, -1, -1}));
}

// Names one host function, the code it is made to return, and the texts that both boxes must then
// show.
struct FailureCase {
    const char* function;
    int32_t code;
    const char* path;  // filePathString; "<file>" for the picture's own path
    const char* name;  // fileNameString
    const char* sizeText;
    const char* format;
    const char* statusText;
};
// GoogleTest finds this function by its name and argument type, and uses it to show the case in
// messages instead of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.function;
}

class HostFailure : public PictureInfo, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HostFailure, FallbackTexts) {
    const FailureCase& c = GetParam();
    const QString file = MakeFile("photo.jpg", 2048);
    // Both boxes link the same file, so that equal fallback paths could be mistaken for
    // duplicates; the marks below rule that out.
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, WithType(DiskPicture(file), "JPEG")),
                                    PictureBox(2, 1, WithType(DiskPicture(file), "JPEG"))})));
    // Set after opening, so the failure hits the walk. The code is the value the host call
    // returns, which is how "pictures.status" can answer with 3, a status that has no text.
    host().injectFailure(c.function, c.code);
    Walk();
    for (long box : {1, 2}) {
        SCOPED_TRACE(box);
        const PicInfo& r = Record(box);
        // The temporary path is not known when the table of cases is built, so the placeholder is
        // resolved here.
        EXPECT_EQ(r.filePathString, QString(c.path) == "<file>" ? file : QString(c.path));
        EXPECT_EQ(r.fileNameString, c.name);
        EXPECT_EQ(r.fileSizeString, c.sizeText);
        EXPECT_EQ(r.formatString, c.format);
        EXPECT_EQ(r.pictureStatusString, c.statusText);
        EXPECT_EQ(r.pictureInternalType, 1);
    }
    if (QString(c.path) != "<file>") {
        EXPECT_EQ(Record(1).occurrenciesCount, 0) << "pictures without a path are no duplicates";
        EXPECT_EQ(Record(2).occurrenciesCount, 0);
    }
    // A walk that gives up on a picture halfway must still release the file references and strings
    // it got from the host.
    EXPECT_EQ(host().liveHandles().fileRefs, 0);
    EXPECT_EQ(host().liveHandles().strings, 0);
}

// In the first four cases no usable file is reached, so path, size and format are all lost. After
// that a failure costs just what it concerns: without a path the size and the format are still
// there, and without a size the path and name remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostFailure,
    ::testing::Values(FailureCase{"pictures.pictureRef", -1, "", "[Not a picture file]", "-", "", "OK"},
                      FailureCase{"pictures.state", -1, "", "[Not a picture file]", "-", "", "OK"},
                      FailureCase{"pictures.fileRef", -1, "", "[Not a picture file]", "-", "", "OK"},
                      FailureCase{"files.isValid", -1, "", "[Not a picture file]", "-", "", "OK"},
                      FailureCase{"files.path", -1, "Path Error", "Path Error", "2.0 KB", "JPEG", "OK"},
                      FailureCase{"files.size", -1, "<file>", "photo.jpg", "-", "JPEG", "OK"},
                      FailureCase{"pictures.fileType", -1, "<file>", "photo.jpg", "2.0 KB", "", "OK"},
                      FailureCase{"pictures.status", 3, "<file>", "photo.jpg", "2.0 KB", "JPEG", ""}),
    [](const auto& info) {
        // Test names may contain only letters, digits and underscores, so "files.path" becomes
        // "files_path".
        std::string name = info.param.function;
        for (char& ch : name)
            if (ch == '.') ch = '_';
        return name;
    });

// A file's facts are asked for once per walk and shared by every box that
// links it: the host answers only the first size query here, yet all boxes
// of that file have its size. Their texts share one storage.
TEST_F(PictureInfo, BoxesOfOneFileShareItsFacts) {
    const QString a = MakeFile("a.jpg", 2048);
    const QString b = MakeFile("b.jpg", 4096);
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, DiskPicture(a)), PictureBox(2, 1, DiskPicture(a)),
                                    PictureBox(3, 1, DiskPicture(b)), PictureBox(4, 1, DiskPicture(a))})));
    // The last argument lets one call succeed before the failures start. Box 1 uses it up for file
    // a; boxes 2 and 4 need no query of their own, while box 3 asks for b and gets the error.
    host().injectFailure("files.size", -1, 1);
    Walk();
    for (long box : {1, 2, 4}) EXPECT_EQ(Record(box).fileSizeString, "2.0 KB") << box;
    EXPECT_EQ(Record(3).fileSizeString, "-") << "its own query failed";

    const PicInfo& first = Record(1);
    // Box 4 comes after the box with the other file, so sharing has to survive a change of file in
    // between. Equal constData() pointers prove one common buffer, where comparing the strings
    // would just prove equal text.
    const PicInfo& later = Record(4);
    for (auto text :
         {&PicInfo::filePathString, &PicInfo::fileHFSPathString, &PicInfo::fileNameString, &PicInfo::folderString,
          &PicInfo::fileSizeString, &PicInfo::modifiedDateString, &PicInfo::scalingString, &PicInfo::layerString})
        EXPECT_EQ((later.*text).constData(), (first.*text).constData()) << (first.*text).toStdString();
}

// In a walk, a failing picture reference leaves the path empty. A re-read starts from a record
// that already has its paths and must keep both of them, while the size, which needs the host,
// falls back to a dash.
TEST_F(PictureInfo, RereadWithoutHostFactsKeepsColonPath) {
    const QString file = MakeFile("photo.jpg", 10);
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, DiskPicture(file))})));
    Walk();
    // The text is copied before the re-read, because the record it comes from may be rewritten.
    const QString colonPath = Record(1).fileHFSPathString;
    host().injectFailure("pictures.pictureRef", -1);
    Reread(1);
    EXPECT_EQ(Record(1).fileHFSPathString, colonPath);
    EXPECT_EQ(Record(1).filePathString, file);
    EXPECT_EQ(Record(1).fileSizeString, "-");
}

TEST_F(PictureInfo, DateMissingFromHostGivesDash) {
    const QString file = MakeFile("photo.jpg", 10);
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, DiskPicture(file))})));
    // Just the date query fails; the text and the date value must agree that there is none.
    host().injectFailure("pictures.modificationDate", -1);
    Walk();
    EXPECT_EQ(Record(1).modifiedDateString, "-");
    EXPECT_FALSE(Record(1).modifiedDate.isValid());
}

TEST_F(PictureInfo, FileOfFourGigabytesOrMoreKeepsItsSize) {
    const QString path = files.filePath("huge.tif");
    // 5 × 2^30 is 5368709120, more than 32 bits can hold. The LL suffix makes the shift itself 64
    // bits wide.
    const qint64 size = 5LL << 30;
    ASSERT_TRUE(lumora_test::writeFile(path, {}));
    // Extending the empty file with truncate sets its size without writing five gigabytes of data.
    // Where the file system refuses this, the test cannot run.
    if (::truncate(QFile::encodeName(path).constData(), size) != 0) CANNOT_RUN_HERE() << "no sparse file here";
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, WithType(DiskPicture(path), "TIFF"))})));
    Walk();
    EXPECT_EQ(Record(1).pictureStatusString, "OK");
    EXPECT_EQ(Record(1).fileSize, size);
    EXPECT_EQ(Record(1).fileSizeString, "5.0 GB");
}

TEST_F(PictureInfo, TiffDetailsOnlyWhenAsked) {
    const QString path = files.filePath("scan.tif");
    // The sizes 37 and 23 differ from the 72 points of the host's bounds, so the width tells which
    // source was used.
    ASSERT_TRUE(lumora_test::writeTiff(path, COMPRESSION_LZW, 37, 23));
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, DiskPicture(path))})));

    Walk();
    EXPECT_EQ(Record(1).formatString, "TIFF");
    EXPECT_EQ(Record(1).width, 72) << "the host's bounds";

    // The same open layout is walked again, so the preference is the one thing that changes
    // between the two results. The compression then joins the format text, and the pixel size
    // replaces the bounds.
    SetPreference(SettingsKey::readAdditionalTIFFInfo, true);
    Walk();
    EXPECT_EQ(Record(1).formatString, "TIFF LZW");
    EXPECT_EQ(Record(1).width, 37);
    EXPECT_EQ(Record(1).height, 23);
    EXPECT_TRUE(Record(1).hasDimensions);
}

TEST_F(PictureInfo, EpsDetailsOnlyWhenAsked) {
    const QString path = files.filePath("logo.eps");
    // The header tests three things: the box gives 144 - 0 by 72 - 0, the %%+ line continues the
    // font list, so there are two fonts, and the colour name loses its parentheses.
    ASSERT_TRUE(lumora_test::writeFile(path,
                                       "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 144 72\n"
                                       "%%DocumentFonts: Helvetica\n%%+ Courier\n"
                                       "%%DocumentCustomColors: (PANTONE 185 C)\n%%EndComments\n"));
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, WithType(DiskPicture(path), "EPSF"))})));

    Walk();
    EXPECT_FALSE(Record(1).hasPostScriptFonts);
    // The width is the telling value here: 72 from the host against 144 from the file's own
    // bounding box.
    EXPECT_EQ(Record(1).width, 72) << "the host's bounds";

    SetPreference(SettingsKey::readAdditionalEPSInfo, true);
    Walk();
    const PicInfo& r = Record(1);
    EXPECT_EQ(r.postScriptFontsArray, (QStringList{"Helvetica", "Courier"}));
    EXPECT_EQ(r.postScriptFontsCount, 2);
    EXPECT_EQ(r.customColorsArray, QStringList{"PANTONE 185 C"});
    EXPECT_TRUE(r.hasCustomColors);
    EXPECT_EQ(r.width, 144);
    EXPECT_EQ(r.height, 72);
}

// A path that exists but is no regular file, combined with the file type that selects which
// details are attempted.
struct OddFileCase {
    const char* name;
    bool fifo;  // else a directory
    const char* fileType;
};
void PrintTo(const OddFileCase& c, std::ostream* os) {
    *os << c.name;
}

class OddPictureFile : public PictureInfo, public ::testing::WithParamInterface<OddFileCase> {};

// The host says OK (the file was swapped after it looked), but the path is
// a FIFO or a directory: the details must neither block nor change anything.
TEST_P(OddPictureFile, DetailsFallBackWithoutBlocking) {
    const QString path = files.filePath("odd");
    if (GetParam().fifo) {
        // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a plain
        // open would hang the test.
        ASSERT_TRUE(lumora_test::makeFifo(path));
    } else {
        ASSERT_TRUE(QDir().mkdir(path));
    }
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, WithType(DiskPicture(path), GetParam().fileType))})));
    // Both detail readers are switched on, so the file type alone decides which one is tried.
    SetPreference(SettingsKey::readAdditionalTIFFInfo, true);
    SetPreference(SettingsKey::readAdditionalEPSInfo, true);
    // Returning 0 makes the host report OK, so the status gives no reason to skip the details.
    host().injectFailure("pictures.status", 0);
    Walk();
    const PicInfo& r = Record(1);
    // The plain format name without a compression, the host's width and the missing fonts together
    // show that nothing was taken from the path.
    EXPECT_EQ(r.formatString, QString(GetParam().fileType).trimmed() == "EPSF" ? "EPS" : "TIFF");
    EXPECT_EQ(r.width, 72);
    EXPECT_FALSE(r.hasPostScriptFonts);
    EXPECT_EQ(r.fileSizeString, "-");
}

// The case names serve directly as test names and therefore consist of letters only.
INSTANTIATE_TEST_SUITE_P(Cases, OddPictureFile,
                         ::testing::Values(OddFileCase{"FifoEps", true, "EPSF"}, OddFileCase{"FifoTiff", true, "TIFF"},
                                           OddFileCase{"DirectoryEps", false, "EPSF"},
                                           OddFileCase{"DirectoryTiff", false, "TIFF"}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Path Error" is no file of ours, even when the working folder has one of
// that name.
TEST_F(PictureInfo, PathErrorIsNeverOpened) {
    const QString savedCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(files.path()));
    // A valid LZW file lies in wait under the error text. If that text were opened as a relative
    // path, the format would become "TIFF LZW" and the width 37.
    ASSERT_TRUE(lumora_test::writeTiff(files.filePath("Path Error"), COMPRESSION_LZW, 37, 23));
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, WithType(DiskPicture(MakeFile("real.tif", 10)), "TIFF"))})));
    SetPreference(SettingsKey::readAdditionalTIFFInfo, true);
    host().injectFailure("files.path", -1);
    Walk();
    // The working folder belongs to the whole process, so it is put back before the checks and
    // before the temporary folder is removed.
    QDir::setCurrent(savedCurrent);
    EXPECT_EQ(Record(1).fileHFSPathString, "Path Error");
    EXPECT_EQ(Record(1).formatString, "TIFF");
    EXPECT_EQ(Record(1).width, 72);
}

}  // namespace
