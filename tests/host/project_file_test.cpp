// Project files: every malformed input is refused with the place named, and
// a saved project reads back the same.
#include "HostTestSupport.h"
#include "ProjectFile.h"

#include <QDir>

#include <cctype>
#include <string>

using namespace xthost;
using hosttest::HostTest;

namespace {

// The argument is the inside of the layout's braces, so an empty string gives one layout without
// members. Errors in it are placed under layouts[0].
std::string doc(const std::string& layoutBody) {
    return R"({"format":"xthost-project","version":1,"layouts":[{)" + layoutBody + "}]}";
}
// The single spread has one page, so a box in it that claims page 2 lies outside.
std::string spreads(const std::string& boxes) {
    return R"("spreads":[{"pages":1,"boxes":[)" + boxes + "]}]";
}
// A bare member without commas around it; the order is top, left, bottom, right. kMalformed is
// built from it at start-up, so it must stay defined above that table.
const std::string kBounds = R"("bounds":[0,0,100,100])";
// The extra text follows the bounds directly and so has to bring its own leading comma, as in
// ,"group":9.
std::string box(int id, const std::string& extra = "") {
    return R"({"id":)" + std::to_string(id) + R"(,"kind":"picture","page":1,)" + kBounds + extra + "}";
}

// The description doubles as the test's name, so two entries must still differ after their spaces
// have become underscores.
struct Malformed {
    const char* what;
    std::string json;
    const char* place;  // the error begins with this
};

const Malformed kMalformed[] = {
    {"truncated", "{", "line 1, column "},
    {"syntax on line 3", "{\n  \"format\": \"xthost-project\",\n  \"version\": 1,,\n}", "line 3, column "},
    {"not an object", "[]", "the document: "},
    {"wrong format", R"({"format":"other","version":1,"layouts":[{}]})", "format: "},
    {"unknown version", R"({"format":"xthost-project","version":2,"layouts":[{}]})", "version: "},
    {"no layouts", R"({"format":"xthost-project","version":1,"layouts":[]})", "layouts: "},
    {"layout not an object", R"({"format":"xthost-project","version":1,"layouts":[3]})", "layouts[0]: "},
    {"unit out of range", doc(R"("horizontalUnit":11)"), "layouts[0].horizontalUnit: "},
    {"code that names no unit", doc(R"("horizontalUnit":8)"), "layouts[0].horizontalUnit: "},
    {"name of wrong type", doc(R"("name":5)"), "layouts[0].name: "},
    {"duplicate layer", doc(R"("layers":[{"id":1},{"id":1}])"), "layouts[0].layers[1].id: duplicate"},
    {"too many pages", doc(R"("spreads":[{"pages":9000},{"pages":1001}])"), "layouts[0].spreads[1].pages: "},
    {"duplicate box id", doc(spreads(box(1) + "," + box(1))), "layouts[0].spreads[0].boxes[1].id: duplicate box id 1"},
    {"kind of wrong type", doc(spreads(R"({"id":1,"kind":4,"page":1,)" + kBounds + "}")),
     "layouts[0].spreads[0].boxes[0].kind: "},
    {"page off its spread", doc(spreads(R"({"id":1,"kind":"text","page":2,)" + kBounds + "}")),
     "layouts[0].spreads[0].boxes[0].page: "},
    {"pasteboard without owner", doc(spreads(R"({"id":1,"kind":"text","page":10001,)" + kBounds + "}")),
     "layouts[0].spreads[0].boxes[0].ownerPage: "},
    {"master box with a page", doc(R"("masterSpreads":[{"boxes":[{"id":1,"kind":"text","page":1,)" + kBounds + "}]}]"),
     "layouts[0].masterSpreads[0].boxes[0].page: "},
    {"bounds upside down", doc(spreads(R"({"id":1,"kind":"text","page":1,"bounds":[100,0,0,10]})")),
     "layouts[0].spreads[0].boxes[0].bounds: "},
    {"unknown group", doc(spreads(box(1) + "," + box(2, R"(,"group":9)"))),
     "layouts[0].spreads[0].boxes[1].group: unknown group 9"},
    {"group that is no group", doc(spreads(box(1) + "," + box(2, R"(,"group":1)"))),
     "layouts[0].spreads[0].boxes[1].group: box 1 is not a group"},
    {"group loop",
     doc(spreads(R"({"id":1,"kind":"group","page":1,"group":2,)" + kBounds +
                 R"(},{"id":2,"kind":"group","page":1,"group":1,)" + kBounds + "}")),
     "layouts[0].spreads[0].boxes[1].group: the group chain loops"},
    {"unknown layer", doc(R"("layers":[{"id":1}],)" + spreads(box(1, R"(,"layer":2)"))),
     "layouts[0].spreads[0].boxes[0].layer: unknown layer 2"},
    {"unknown shadow original", doc(spreads(box(1, R"(,"shadowOf":7)"))), "layouts[0].spreads[0].boxes[0].shadowOf: "},
    {"unknown selection", doc(spreads(box(1)) + R"(,"selection":5)"), "layouts[0].selection: "},
    {"picture in a text box",
     doc(spreads(R"({"id":1,"kind":"text","page":1,)" + kBounds + R"(,"picture":{"source":"nodisk",)" + kBounds +
                 "}}")),
     "layouts[0].spreads[0].boxes[0].picture: "},
    {"relative picture path",
     doc(R"("spreads":[{"pages":1},{"pages":1,"boxes":[{"id":1,"kind":"text","page":2,)" + kBounds +
         R"(},{"id":2,"kind":"text","page":2,)" + kBounds + R"(},{"id":3,"kind":"picture","page":2,)" + kBounds +
         R"(,"picture":{"path":"photos/a.jpg",)" + kBounds + "}}]}]"),
     "layouts[0].spreads[1].boxes[2].picture.path: not an absolute path"},
    {"disk picture without path", doc(spreads(box(1, R"(,"picture":{)" + kBounds + "}"))),
     "layouts[0].spreads[0].boxes[0].picture.path: missing"},
    {"no-disk picture with a path",
     doc(spreads(box(1, R"(,"picture":{"source":"nodisk","path":"/a.jpg",)" + kBounds + "}"))),
     "layouts[0].spreads[0].boxes[0].picture.path: "},
    {"file type of three characters",
     doc(spreads(box(1, R"(,"picture":{"path":"/a.jpg","fileType":"JPG",)" + kBounds + "}"))),
     "layouts[0].spreads[0].boxes[0].picture.fileType: "},
    {"NUL inside a picture path",
     doc(spreads(box(1, R"(,"picture":{"path":"/a.jpg\u0000/../b.jpg",)" + kBounds + "}"))),
     "layouts[0].spreads[0].boxes[0].picture.path: contains a NUL character"},
    {"NUL inside a layout name", doc(R"("name":"Print\u0000")"), "layouts[0].name: contains a NUL character"},
    {"scale of one number", doc(spreads(box(1, R"(,"picture":{"source":"nodisk","scale":[1],)" + kBounds + "}"))),
     "layouts[0].spreads[0].boxes[0].picture.scale: "},
};

// Makes GoogleTest print the short description in a failure instead of the struct's bytes.
void PrintTo(const Malformed& m, std::ostream* os) {
    *os << m.what;
}

class MalformedProject : public HostTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedProject, IsRefusedNamingThePlace) {
    const Malformed& m = GetParam();
    // Box 42 appears in none of the malformed documents, so finding it afterwards proves that the
    // refused load left the earlier project in place.
    ASSERT_TRUE(host().openProjectFromJson(QByteArray::fromStdString(doc(spreads(box(42)))), QString(), nullptr));
    QString error;
    EXPECT_FALSE(host().openProjectFromJson(QByteArray::fromStdString(m.json), QString(), &error)) << m.what;
    // Comparing just the start pins the place, and the reason where the table gives one, but
    // leaves the rest of the wording free to change.
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(m.place))) << m.what << ": " << error.toStdString();
    // What was open stays open.
    EXPECT_NE(host().model().box(42), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Loader, MalformedProject, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<Malformed>& info) {
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_F(HostTest, ReadingAFileNamesTheFile) {
    const QString file = hosttest::writeFile(path("broken.json"), "{\n\"format\":");
    QString error;
    EXPECT_FALSE(host().openProject(file, &error));
    EXPECT_TRUE(error.startsWith(file + QStringLiteral(": line 2, column "))) << error.toStdString();
    // The error still holds the previous message here, so the check below passes only if
    // openProject replaces it.
    EXPECT_FALSE(host().openProject(path("absent.json"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot read")));
}

TEST_F(HostTest, SaveIsAtomicAndReadsBackTheSame) {
    const QString picture = hosttest::writeFile(path("a.jpg"), "not really a jpeg");
    // The document sets optional members together: a master spread, a second layer, a box on a
    // pasteboard page with its owner page, a group member, a shadow and a selection. The second
    // layout is empty, to show that absent members survive as absent. The stored size of 12
    // differs on purpose from the 17 bytes in the file, as stored facts need not match the disk.
    const std::string json = R"({"format":"xthost-project","version":1,"name":"Round",
    "layouts":[{"name":"L1","horizontalUnit":3,"verticalUnit":4,"layers":[{"id":1,"name":"Default"},{"id":2}],
      "masterSpreads":[{"boxes":[{"id":5,"kind":"picture","bounds":[1,2,3,4],"picture":{"source":"embedded","bounds":[0,0,1,1]}}]}],
      "spreads":[{"pages":2,"boxes":[
        {"id":6,"kind":"group","page":1,"bounds":[0,0,50,50]},
        {"id":7,"kind":"picture","page":10001,"ownerPage":2,"bounds":[0.5,0.25,100,200],"layer":2,"group":6,
         "suppressPrint":true,"profile":{"name1":"sRGB","name2":"Gray","flags":4},
         "picture":{"path":")" +
                             picture.toStdString() + R"(","storedDate":3850000000,"storedSize":12,
           "fileType":"JPEG","colorModel":"BGRQ","resolution":300,"bounds":[0,0,216,288],"scale":[0.5,1.25],"angle":-12.5}},
        {"id":8,"kind":"picture","page":2,"shadowOf":7,"bounds":[0,0,1,1]}]}],
      "selection":6},{}]})";
    const QString file = path("p.json");
    ASSERT_TRUE(host().openProjectFromJson(QByteArray::fromStdString(json), file, nullptr));
    // Taken before saving, so the later comparison sets the project as first loaded against the
    // one read back from disk. Comparing serialized text covers the members that the single checks
    // below leave out.
    const QByteArray first = serializeProject(host().model().project());
    QString error;
    ASSERT_TRUE(host().saveProject(&error)) << error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"a.jpg", "p.json"}));  // no temporary left
    ASSERT_TRUE(host().openProject(file, &error)) << error.toStdString();
    EXPECT_EQ(serializeProject(host().model().project()), first);
    // Looked up after the reload, so the values checked are those that went through the file.
    const Box* b = host().model().box(7);
    ASSERT_NE(b, nullptr);
    // Coordinates are fixed point with 16 fraction bits: 0.5 times 65536 is 32768, or 0x8000.
    EXPECT_EQ(b->bounds.top, 0x8000);
    // The angle uses the same scale, and its fraction goes the same way as its sign: -12.5 times
    // 65536 is -819200, which is -786432 less 32768.
    EXPECT_EQ(b->picture->angle, -12 * 65536 - 32768);
    // This value is above 2147483647, so a signed 32-bit field on the way would spoil it. It also
    // shows that a date given in the project is not replaced by the file's own.
    EXPECT_EQ(b->picture->storedDate, 3850000000);
    EXPECT_EQ(host().model().layoutCount(), 2);
    // A layout without a name must stay without one and not come back with an empty name.
    EXPECT_FALSE(host().model().layout(1)->name.has_value());
}

TEST_F(HostTest, ProjectWithoutFileCannotBeSaved) {
    // The second argument is the file the project belongs to. With an empty one the project opens
    // normally, but saveProject has nowhere to write and must say so.
    ASSERT_TRUE(host().openProjectFromJson(QByteArray::fromStdString(doc("")), QString(), nullptr));
    QString error;
    EXPECT_FALSE(host().saveProject(&error));
    EXPECT_EQ(error, QStringLiteral("the project has no file"));
}

TEST_F(HostTest, MissingStoredFactsComeFromTheFileAtLoad) {
    // Ten bytes that match no picture signature, so the size is known exactly and the type can
    // come only from the .png ending.
    const QString picture = hosttest::writeFile(path("b.png"), QByteArray(10, 'x'));
    const std::string json =
        doc(spreads(box(1, R"(,"picture":{"path":")" + picture.toStdString() + R"(",)" + kBounds + "}")));
    // The picture gives just a path and its bounds, so size, date and type have to be filled in
    // while loading.
    ASSERT_TRUE(host().openProjectFromJson(QByteArray::fromStdString(json), QString(), nullptr));
    const Picture& p = *host().model().box(1)->picture;
    EXPECT_EQ(p.storedSize, 10);
    EXPECT_EQ(p.storedDate, fileFacts(picture).date);
    EXPECT_EQ(p.fileType, XT_FOURCC('P', 'N', 'G', 'f'));  // from the extension: the content is no PNG
    // The stored facts were just taken from the unchanged file, so comparing them with the disk
    // finds no difference.
    EXPECT_EQ(pictureStatus(p), XT_PICT_OK);
}

}  // namespace
