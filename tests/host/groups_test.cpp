// The function groups as a plug-in sees them, over a tiny layout: the walk,
// picture status from disk, import and re-import, export, failure injection.
#include "HostTestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QUrl>

#include <sys/time.h>

#include <string>

using namespace xthost;
using hosttest::group;
using hosttest::HostTest;

namespace {

// Master spreads 3 (one no-disk picture) and 4 (empty); spread 1 = page 1 with
// a picture, a group holding a picture and a drop-shadow copy; spread 2 =
// pages 2-3 with a pasteboard picture of page 3 and a text box.
QByteArray tinyLayout(const QString& picture) {
    // A JSON member shared by the four boxes that have a disk picture. The path is pasted in as it
    // is, so it must hold no character that JSON needs escaped. The bounds run top, left, bottom,
    // right, which makes the picture 144 wide and 72 high.
    const std::string pict =
        R"("picture":{"path":")" + picture.toStdString() + R"(","bounds":[0,0,72,144],"resolution":300,
      "fileType":"JPEG","colorModel":"BGRQ","scale":[0.5,0.5]})";
    // Spreads give a number of pages, not page numbers: 1 and 2 make three pages, so page 3 falls
    // on the second spread. Box 200 uses page 10001 for the pasteboard and names its real page in
    // ownerPage. The tests rely on the ids, the box order and the selection written here.
    return QByteArray::fromStdString(R"({"format":"xthost-project","version":1,"name":"Tiny",
  "layouts":[{"name":"Print","horizontalUnit":3,"verticalUnit":4,
    "layers":[{"id":1,"name":"Default"},{"id":2,"name":"Pictures"}],
    "masterSpreads":[{"boxes":[{"id":10,"kind":"picture","bounds":[0,0,10,20],
        "picture":{"source":"nodisk","bounds":[0,0,10,20]}}]},{"boxes":[]}],
    "spreads":[
      {"pages":1,"boxes":[
        {"id":100,"kind":"picture","page":1,"bounds":[0,0,100,100],"layer":2,
         "profile":{"name1":"sRGB","name2":"Gray","flags":4},)" +
                                     pict + R"(},
        {"id":101,"kind":"group","page":1,"bounds":[0,0,100,100]},
        {"id":102,"kind":"picture","page":1,"bounds":[0,0,10,10],"group":101,)" +
                                     pict + R"(},
        {"id":103,"kind":"picture","page":1,"bounds":[0,0,10,10],"shadowOf":100,)" +
                                     pict + R"(}]},
      {"pages":2,"boxes":[
        {"id":200,"kind":"picture","page":10001,"ownerPage":3,"bounds":[0,0,40,80],)" +
                                     pict + R"(},
        {"id":201,"kind":"text","page":2,"bounds":[0,0,10,10]}]}],
    "selection":101},{"name":"Web"}]})");
}

// Gives each test a freshly loaded project and an activated test entry, so changes made to boxes
// or files do not reach the next test.
class GroupsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Written before the project is opened, because loading takes the stored date and size
        // from the file. Ten plain bytes are enough for status checks but cannot be decoded as a
        // JPEG.
        picture = hosttest::writeFile(path("photo.jpg"), "0123456789");
        QString error;
        ASSERT_TRUE(host().openProjectFromJson(tinyLayout(picture), QString(), &error)) << error.toStdString();
        // Sets the set-up record through which group<>() fetches its tables; before this call
        // group<>() returns null.
        activate();
    }
    // Goes from the current document to its layout and returns 0 if that fails.
    static XTLayoutRef currentLayout() {
        XTLayoutRef layout = 0;
        const auto* docs = group<XTDocumentsGroup>(XT_GROUP_DOCUMENTS);
        EXPECT_EQ(docs->layoutOfDoc(docs->currentDocId(), &layout), 0);
        return layout;
    }
    // Takes over the string: the text is copied first and the handle released afterwards, so the
    // caller must not use or release it again. A null text becomes "<null>", as std::string cannot
    // be built from a null pointer.
    static std::string text(XTHostString* s) {
        const auto* strings = group<XTStringsGroup>(XT_GROUP_STRING_CONVERSION);
        const std::string t = strings->text(s) ? strings->text(s) : "<null>";
        strings->release(s);
        return t;
    }
    QString picture;
};

TEST_F(GroupsTest, WalkOfTheLayout) {
    const auto* docs = group<XTDocumentsGroup>(XT_GROUP_DOCUMENTS);
    const auto* display = group<XTDisplayGroup>(XT_GROUP_DISPLAY);
    const auto* pages = group<XTPagesGroup>(XT_GROUP_PAGES);
    const auto* spreads = group<XTSpreadsGroup>(XT_GROUP_SPREADS);
    const auto* boxes = group<XTBoxesGroup>(XT_GROUP_BOXES);
    const auto* records = group<XTBoxRecordsGroup>(XT_GROUP_BOX_RECORDS);
    const auto* info = group<XTBoxInfoGroup>(XT_GROUP_BOX_INFO);
    const auto* prefs = group<XTPreferencesGroup>(XT_GROUP_PREFERENCES);
    // A refused group comes back as null, and the calls below go straight through these pointers.
    ASSERT_TRUE(docs && display && pages && spreads && boxes && records && info && prefs);

    const XTDocId doc = docs->currentDocId();
    // 0 is a valid document id, the first layout's; a negative id stands for no document.
    ASSERT_EQ(doc, 0);
    XTLayoutRef layout = 0;
    XTViewRef view = 0;
    ASSERT_EQ(docs->layoutOfDoc(doc, &layout), 0);
    ASSERT_EQ(docs->viewOfLayout(layout, &view), 0);
    uint8_t h = 0, v = 0;
    EXPECT_EQ(prefs->layoutUnits(layout, &h, &v), 0);
    EXPECT_EQ(h, XT_UNIT_PICAS);
    EXPECT_EQ(v, XT_UNIT_POINTS);

    // Master spreads are numbered from 3; with master display on, spread
    // numbers name master spreads whatever the master argument.
    int16_t lastMaster = 0;
    ASSERT_EQ(display->lastMasterSpread(layout, &lastMaster), 0);
    // Two master spreads numbered from 3 end at 3 + 2 - 1 = 4.
    EXPECT_EQ(lastMaster, 4);
    EXPECT_EQ(boxes->firstBox(layout, 3, 1), 10);
    // The second master has no boxes, and 0 is the answer for no box.
    EXPECT_EQ(boxes->firstBox(layout, 4, 1), 0);
    // The view is switched, yet the box lookup by layout has to follow it: spread 3 now finds the
    // master's box although the last argument is 0.
    ASSERT_EQ(display->setMasterDisplay(view, true), 0);
    EXPECT_EQ(boxes->firstBox(layout, 3, 0), 10);
    ASSERT_EQ(display->setMasterDisplay(view, false), 0);
    EXPECT_EQ(boxes->firstBox(layout, 1, 0), 100);

    int16_t pageCount = 0, spreadCount = 0, spread = 0;
    ASSERT_EQ(pages->pageCount(layout, &pageCount), 0);
    ASSERT_EQ(spreads->spreadCount(layout, &spreadCount), 0);
    // The first spread holds page 1 and the second pages 2 and 3, so page 3 gives 2.
    ASSERT_EQ(pages->spreadOfPage(layout, 3, &spread), 0);
    EXPECT_EQ(pageCount, 3);
    EXPECT_EQ(spreadCount, 2);
    EXPECT_EQ(spread, 2);

    // Spread 2: the pasteboard box belongs to page 3.
    const xtboxid first = boxes->firstBox(layout, spread, 0);
    ASSERT_EQ(first, 200);
    XTPageInfo where{};
    ASSERT_EQ(records->pageInfo(first, &where), 0);
    EXPECT_GE(where.pageNumber, XT_PASTEBOARD_PAGE);
    EXPECT_EQ(where.ownerPage, 3);
    // The lambda runs on the spot to turn an output parameter into a value. text() then releases
    // the string, which the handle count at the end depends on.
    EXPECT_EQ(text([&] {
                  XTHostString* s = nullptr;
                  records->pageLabel(first, &s);
                  return s;
              }()),
              "3");
    EXPECT_EQ(text([&] {
                  XTHostString* s = nullptr;
                  records->pageLabel(10, &s);
                  return s;
              }()),
              "A-Master A");
    // The walk follows the order of the boxes in the JSON and ends with 0.
    EXPECT_EQ(boxes->nextBox(first), 201);
    EXPECT_EQ(boxes->nextBox(201), 0);

    // Box records, groups, selection and the drop-shadow copy.
    XTBoxRecord* rec = nullptr;
    // The record belongs to the caller until freeRecord, and storing it does not give it up.
    ASSERT_EQ(records->copyRecord(100, &rec), 0);
    EXPECT_EQ(rec->contentType, XT_CONTENT_PICTURE);
    // Lengths and scales are 16.16 fixed point: 144 becomes 144 << 16, and the scale 0.5 becomes
    // 0.5 * 65536 = 0x8000.
    EXPECT_EQ(rec->pictBounds.right, 144 << 16);
    EXPECT_EQ(rec->hScale, 0x8000);
    rec->outputFlags |= XT_OUTPUT_SUPPRESS_PRINT;
    EXPECT_EQ(records->storeRecord(rec), 0);
    records->freeRecord(rec);
    EXPECT_TRUE(host().model().box(100)->suppressPrint);
    ASSERT_EQ(records->copyRecord(201, &rec), 0);
    EXPECT_NE(rec->contentType, XT_CONTENT_PICTURE);
    records->freeRecord(rec);
    EXPECT_TRUE(info->isGroup(101));
    EXPECT_FALSE(info->isPictureBox(101));
    EXPECT_EQ(info->parentGroup(102), 101);
    // 0 means the box lies in no group.
    EXPECT_EQ(info->parentGroup(101), 0);
    EXPECT_EQ(boxes->selectedBox(), 101);
    bool shadow = false;
    int32_t base = 0;
    // The id of an XTension's function group is not a constant; it is asked for at run time and
    // then requested like a built-in one.
    ASSERT_EQ(hosttest::gSetup->xtensionGroupBase(hosttest::gSetup, XT_XTENSION_DROPSHADOW, &base), 0);
    const auto* dropShadow = group<XTDropShadowGroup>(base);
    ASSERT_NE(dropShadow, nullptr);
    ASSERT_EQ(dropShadow->isShadowCopy(103, &shadow), 0);
    EXPECT_TRUE(shadow);
    ASSERT_EQ(dropShadow->isShadowCopy(100, &shadow), 0);
    EXPECT_FALSE(shadow);
    // Success is 1 here, unlike the calls above that return 0. Scrolling also moves the selection,
    // from the group 101 to its member 102.
    EXPECT_EQ(boxes->scrollToBox(view, 102, 0), 1);
    EXPECT_EQ(boxes->selectedBox(), 102);
    EXPECT_EQ(host().lastScrolledBox(), 102);

    // Every handle given out was given back.
    const Host::HandleCounts live = host().liveHandles();
    // One sum covers the three kinds of handle, so a release left out anywhere above shows up
    // here.
    EXPECT_EQ(live.strings + live.boxRecords + live.fileRefs, 0);
}

TEST_F(GroupsTest, StoresInsideAnUndoGroupAreOneUndoStep) {
    const auto* records = group<XTBoxRecordsGroup>(XT_GROUP_BOX_RECORDS);
    const auto* undo = group<XTUndoGroup>(XT_GROUP_UNDO);
    // Copies the record, replaces all its output flags, stores it and frees it. An ASSERT that
    // fails inside leaves just the lambda, not the test.
    const auto setSuppressed = [&](xtboxid box, bool on) {
        XTBoxRecord* rec = nullptr;
        ASSERT_EQ(records->copyRecord(box, &rec), 0);
        rec->outputFlags = on ? XT_OUTPUT_SUPPRESS_PRINT : 0;
        EXPECT_EQ(records->storeRecord(rec), 0);
        records->freeRecord(rec);
    };
    // Outside a group a store is not undoable; inside, each box is kept as it
    // was before the group's first store, nested groups included.
    setSuppressed(102, true);
    ASSERT_EQ(undo->begin(0, 0), 0);
    setSuppressed(100, true);
    ASSERT_EQ(undo->begin(0, 0), 0);
    // The first store to box 102 within the outer group, so the state kept for it is suppressed,
    // as set before the group began.
    setSuppressed(102, false);
    setSuppressed(100, false);
    // Box 100 was already kept at its first store as not suppressed; the two later stores must not
    // replace that.
    setSuppressed(100, true);
    ASSERT_EQ(undo->end(), 0);
    // Ending the inner group yields no step of its own; the step appears when the outermost group
    // ends.
    EXPECT_EQ(host().undoStepCount(), 0);
    ASSERT_EQ(undo->end(), 0);
    ASSERT_EQ(undo->begin(0, 0), 0);  // a group that stores nothing is no step
    ASSERT_EQ(undo->end(), 0);
    EXPECT_EQ(host().undoStepCount(), 1);

    // One undo brings both boxes back to their state before the group: 100 prints again and 102 is
    // suppressed.
    ASSERT_TRUE(host().undoLastStep());
    EXPECT_FALSE(host().model().box(100)->suppressPrint);
    EXPECT_TRUE(host().model().box(102)->suppressPrint);
    // Nothing is left to undo, since the store made before the group left no step.
    EXPECT_FALSE(host().undoLastStep());
}

TEST_F(GroupsTest, LayersProfilesAndProjects) {
    int32_t base = 0;
    ASSERT_EQ(hosttest::gSetup->xtensionGroupBase(hosttest::gSetup, XT_XTENSION_LAYERS, &base), 0);
    const auto* layers = group<XTLayersGroup>(base);
    const auto* projects = group<XTProjectsGroup>(XT_GROUP_PROJECTS);
    const auto* strings = group<XTStringsGroup>(XT_GROUP_STRING_CONVERSION);
    const auto* files = group<XTFilesGroup>(XT_GROUP_FILES);
    ASSERT_EQ(hosttest::gSetup->xtensionGroupBase(hosttest::gSetup, XT_XTENSION_COLOR, &base), 0);
    // The profile functions sit three ids after the colour XTension's base. Reusing the variable
    // is fine because the layers table has already been fetched.
    const auto* color = group<XTColorProfilesGroup>(base + 3);
    ASSERT_TRUE(layers && projects && strings && files && color);
    const XTLayoutRef layout = currentLayout();

    // Starts at -1 so that an untouched output cannot be mistaken for a layer or for the 0 that
    // ends the walk.
    XTLayerId id = -1;
    ASSERT_EQ(layers->firstLayer(layout, &id), 0);
    EXPECT_EQ(id, 1);
    ASSERT_EQ(layers->nextLayer(layout, id, &id), 0);
    EXPECT_EQ(id, 2);
    ASSERT_EQ(layers->nextLayer(layout, id, &id), 0);
    EXPECT_EQ(id, 0);  // the walk ends
    ASSERT_EQ(layers->layerOfBox(102, &id), 0);
    EXPECT_EQ(id, 1);  // no layer given: the first
    ASSERT_EQ(layers->moveBoxToLayer(102, 2), 0);
    XTHostString* name = nullptr;
    // A Pascal string: the first byte is the length, 8, followed by the eight letters and no
    // terminating zero.
    const uint8_t pascal[] = {8, 'P', 'i', 'c', 't', 'u', 'r', 'e', 's'};
    ASSERT_EQ(strings->fromBytes(pascal, &name), 0);
    ASSERT_EQ(layers->layerByName(layout, name, &id), 0);
    strings->release(name);
    EXPECT_EQ(id, 2);
    ASSERT_EQ(layers->layerOfBox(102, &id), 0);
    EXPECT_EQ(id, 2);
    // The layout has just layers 1 and 2, so 9 is refused.
    EXPECT_EQ(layers->moveBoxToLayer(102, 9), XT_ERR_PARAM);

    // A move inside an undo group is undone like any other box change.
    const auto* undo = group<XTUndoGroup>(XT_GROUP_UNDO);
    XTLayerId before100 = 0;
    ASSERT_EQ(layers->layerOfBox(100, &before100), 0);
    ASSERT_EQ(undo->begin(0, 0), 0);
    ASSERT_EQ(layers->moveBoxToLayer(102, 1), 0);
    // Picks whichever layer the box is not on, so the move is a real change. Box 100 starts on
    // layer 2 and goes to 1, as does box 102, and the single undo has to return both to 2.
    ASSERT_EQ(layers->moveBoxToLayer(100, before100 == 1 ? 2 : 1), 0);
    ASSERT_EQ(undo->end(), 0);
    EXPECT_EQ(host().undoStepCount(), 1);
    ASSERT_TRUE(host().undoLastStep());
    ASSERT_EQ(layers->layerOfBox(102, &id), 0);
    EXPECT_EQ(id, 2);
    ASSERT_EQ(layers->layerOfBox(100, &id), 0);
    EXPECT_EQ(id, before100);

    XTProfileRecord profile{};
    ASSERT_EQ(color->boxProfile(100, &profile), 0);
    EXPECT_STREQ(profile.name2, "Gray");
    EXPECT_EQ(profile.flags, 4);
    // Box 102 has no profile in the JSON, which is reported as an error and not as an empty
    // record.
    EXPECT_NE(color->boxProfile(102, &profile), 0);

    XTProjectId project = -1;
    ASSERT_EQ(projects->currentProject(&project), 0);
    EXPECT_EQ(project, 0);
    EXPECT_EQ(text([&] {
                  XTHostString* s = nullptr;
                  projects->name(project, &s);
                  return s;
              }()),
              "Tiny");
    int32_t count = 0;
    ASSERT_EQ(projects->layoutCount(project, &count), 0);
    EXPECT_EQ(count, 2);
    XTLayoutRef second = 0;
    // Layouts are indexed from 0, so 1 is the second.
    ASSERT_EQ(projects->layoutAt(project, 1, &second), 0);
    EXPECT_EQ(text([&] {
                  XTHostString* s = nullptr;
                  projects->layoutName(second, &s);
                  return s;
              }()),
              "Web");
    XTFileRef* ref = nullptr;
    // Starts as true so that the expected false must have been written by the call.
    bool hasFile = true;
    ASSERT_EQ(files->makeRef(&ref), 0);
    ASSERT_EQ(projects->projectFile(project, ref, &hasFile), 0);
    EXPECT_FALSE(hasFile);  // opened from text without a path: never saved
    files->disposeRef(ref);

    // Documents: one per layout; making the second current switches the layout.
    const auto* docs = group<XTDocumentsGroup>(XT_GROUP_DOCUMENTS);
    XTDocId doc = -1;
    // Document ids follow the layout order: Print is 0 and Web is 1.
    ASSERT_EQ(docs->docOfLayout(second, &doc), 0);
    ASSERT_EQ(docs->makeCurrent(doc), 0);
    EXPECT_EQ(docs->currentDocId(), 1);
    EXPECT_EQ(host().model().currentLayout(), 1);

    host().closeProject();
    // Having no project open is not an error: the call succeeds and hands back -1. The group
    // pointers stay usable after closing.
    ASSERT_EQ(projects->currentProject(&project), 0);
    EXPECT_EQ(project, -1);
    EXPECT_LT(docs->currentDocId(), 0);
}

TEST_F(GroupsTest, StatusComesFromTheFileOnDisk) {
    const auto* pictures = group<XTPicturesGroup>(XT_GROUP_PICTURES);
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(pictures->status(100, 1), XT_PICT_OK);  // stored date and size taken at load

    // Same size, other date: Modified.
    struct timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
    // Sets access and modification time in Unix seconds. The content stays at ten bytes, so the
    // date is the sole difference.
    ASSERT_EQ(utimes(picture.toLocal8Bit().constData(), times), 0);
    EXPECT_EQ(pictures->status(100, 1), XT_PICT_MODIFIED);
    // Stored facts matching the file again: OK; then another size: Modified.
    Picture& p = *host().model().box(100)->picture;
    // p refers to the picture inside the model, so writing to it changes what the next status call
    // compares. The date from fileFacts already counts from 1904 and can be stored as it is.
    p.storedDate = fileFacts(picture).date;
    EXPECT_EQ(p.storedDate, 1000000000 + kSeconds1904To1970);
    EXPECT_EQ(pictures->status(100, 1), XT_PICT_OK);
    // The file has ten bytes. The date still matches, so a different size alone is enough for
    // Modified.
    p.storedSize = 11;
    EXPECT_EQ(pictures->status(100, 1), XT_PICT_MODIFIED);
    // Gone: Missing.
    ASSERT_TRUE(QFile::remove(picture));
    // The stored size is still wrong at this point, so Missing has to take precedence over
    // Modified.
    EXPECT_EQ(pictures->status(100, 1), XT_PICT_MISSING);

    // No disk file: OK with source kind 3; embedded: 7.
    EXPECT_EQ(pictures->status(10, 1), XT_PICT_OK);
    int16_t kind = 0;
    XTHostString* sourceName = nullptr;
    ASSERT_EQ(pictures->source(10, &kind, &sourceName), 0);
    EXPECT_EQ(kind, XT_SOURCE_NO_DISK_FILE);
    // A picture without a disk file gets an empty name, not a null one; text() would show that as
    // "<null>".
    EXPECT_EQ(text(sourceName), "");
    p.source = PictureSource::Embedded;
    // The file is still gone, yet the answer is not Missing: for an embedded picture the disk does
    // not matter.
    EXPECT_EQ(pictures->status(100, 1), XT_PICT_EMBEDDED);
}

TEST_F(GroupsTest, ImportPointsTheBoxAtTheFileAndReimportAcceptsItsChanges) {
    const auto* pictures = group<XTPicturesGroup>(XT_GROUP_PICTURES);
    const auto* filters = group<XTFiltersGroup>(XT_GROUP_FILTERS);
    const auto* uris = group<XTURIsGroup>(XT_GROUP_URIS);
    const auto* strings = group<XTStringsGroup>(XT_GROUP_STRING_CONVERSION);
    ASSERT_TRUE(pictures && filters && uris && strings);

    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Qt keeps dots per metre: 11811 * 0.0254 is 299.9994, which rounds to 300.
    image.setDotsPerMeterX(11811);  // 300 dpi
    image.setDotsPerMeterY(11811);
    // The blank in the name makes the file URI below need percent-encoding.
    const QString png = path("new picture.png");
    ASSERT_TRUE(image.save(png, "PNG"));

    // Turns text into a host string, then a URI, then imports it into box 100. The string is
    // released as soon as the URI exists, and the URI after the import, whatever its result.
    const auto import = [&](const std::string& text, int16_t* status) {
        XTHostString* s = nullptr;
        XTURI* uri = nullptr;
        strings->fromText(text.c_str(), &s);
        EXPECT_EQ(uris->make(s, &uri), 0);
        strings->release(s);
        const XTError result = filters->importPicture(100, uri, 0, 0, status);
        uris->dispose(uri);
        return result;
    };
    int16_t status = -1;
    // A relative path still makes a URI, as the lambda expects; it is the import that refuses it.
    EXPECT_EQ(import("relative/new.png", &status), XT_ERR_PARAM);
    EXPECT_EQ(import(path("absent.png").toStdString(), &status), XT_ERR_NOT_FOUND);
    // Both failed imports must leave the box pointing at its former picture.
    EXPECT_EQ(host().model().box(100)->picture->path, picture);
    // The slash is excluded from the encoding so that the path keeps its shape, while the blank
    // becomes %20. Plain absolute paths are taken too, as the absent file shows by getting as far
    // as the lookup.
    ASSERT_EQ(import("file://" + QUrl::toPercentEncoding(png, "/").toStdString(), &status), 0);
    EXPECT_EQ(status, 0);

    const Picture& p = *host().model().box(100)->picture;
    EXPECT_EQ(p.path, png);
    EXPECT_EQ(p.fileType, XT_FOURCC('P', 'N', 'G', 'f'));
    EXPECT_EQ(p.resolution, 300);
    // 30 pixels at 300 dpi are 30 * 72 / 300 = 7.2 points, about 471859 in 16.16 fixed point.
    EXPECT_EQ(p.bounds.right, XTFixed(30 * 72.0 / 300 * 65536));
    EXPECT_EQ(pictures->status(100, 1), XT_PICT_OK);

    // The file changes: Modified, until re-imported.
    struct timeval times[2] = {{1200000000, 0}, {1200000000, 0}};
    ASSERT_EQ(utimes(png.toLocal8Bit().constData(), times), 0);
    EXPECT_EQ(pictures->status(100, 1), XT_PICT_MODIFIED);
    // Reimporting takes over the file's new date, so the picture counts as unchanged again. The
    // result is read through the same reference p, so the picture has to be updated in place.
    EXPECT_EQ(pictures->reimport(100, 0), 0);
    EXPECT_EQ(pictures->status(100, 1), XT_PICT_OK);
    EXPECT_EQ(p.storedDate, 1200000000 + kSeconds1904To1970);
    EXPECT_EQ(pictures->reimport(10, 0), XT_ERR_PARAM);  // no disk file to read
    ASSERT_TRUE(QFile::remove(png));
    // With the file gone the error differs from that of box 10, which has no file to begin with.
    EXPECT_EQ(pictures->reimport(100, 0), XT_ERR_NOT_FOUND);
    EXPECT_EQ(pictures->status(100, 1), XT_PICT_MISSING);
}

TEST_F(GroupsTest, AJpegsImportFactsAreWhatDecodingItWouldTell) {
    const auto* filters = group<XTFiltersGroup>(XT_GROUP_FILTERS);
    const auto* uris = group<XTURIsGroup>(XT_GROUP_URIS);
    const auto* strings = group<XTStringsGroup>(XT_GROUP_STRING_CONVERSION);
    ASSERT_TRUE(filters && uris && strings);
    // The densities come to 300, 72 and 127 dpi after rounding: 5000 * 0.0254 is 127. They also
    // name the files, so they must stay distinct.
    const struct {
        QImage::Format format;
        int dotsPerMeter;
    } cases[] = {{QImage::Format_RGB32, 11811}, {QImage::Format_Grayscale8, 2835}, {QImage::Format_RGB32, 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dotsPerMeter);
        QImage image(37, 21, c.format);
        // Qt judges a 32-bit image gray by its pixels, so the RGB cases need a fill whose channels
        // differ.
        image.fill(c.format == QImage::Format_Grayscale8 ? Qt::gray : Qt::darkYellow);
        image.setDotsPerMeterX(c.dotsPerMeter);
        image.setDotsPerMeterY(c.dotsPerMeter);
        const QString jpeg = path(QStringLiteral("facts %1.jpg").arg(c.dotsPerMeter));
        ASSERT_TRUE(image.save(jpeg, "JPEG"));
        // The expected values come from reading the saved file back, not from the image in memory,
        // because the density may be rounded on saving.
        const QImage decoded(jpeg);
        ASSERT_FALSE(decoded.isNull());

        XTHostString* s = nullptr;
        XTURI* uri = nullptr;
        strings->fromText(jpeg.toStdString().c_str(), &s);
        ASSERT_EQ(uris->make(s, &uri), 0);
        strings->release(s);
        int16_t status = -1;
        ASSERT_EQ(filters->importPicture(100, uri, 0, 0, &status), 0);
        uris->dispose(uri);

        const Picture& p = *host().model().box(100)->picture;
        // Rounded to whole dpi but held as a double, so the divisions below keep their fraction:
        // 37 pixels at 300 dpi are 8.88 points.
        const double dpi = qRound(decoded.dotsPerMeterX() * 0.0254);
        EXPECT_EQ(p.resolution, dpi);
        // The colour model code depends on whether the decoded image is gray: YRGQ if so, BGRQ
        // otherwise.
        EXPECT_EQ(p.colorModel, decoded.isGrayscale() ? XT_FOURCC('Y', 'R', 'G', 'Q') : XT_FOURCC('B', 'G', 'R', 'Q'));
        EXPECT_EQ(p.bounds.right, XTFixed(decoded.width() * 72.0 / dpi * 65536));
        EXPECT_EQ(p.bounds.bottom, XTFixed(decoded.height() * 72.0 / dpi * 65536));
    }
}

TEST_F(GroupsTest, ExportRendersThePictureOrAPlaceholder) {
    if (!QCoreApplication::instance()) {
        // Static because the application object keeps referring to argc and argv after this block
        // ends.
        static int argc = 1;
        static char arg0[] = "host_tests";
        static char* argv[] = {arg0, nullptr};
        new QGuiApplication(argc, argv);  // for the placeholder's text; lives to the end
    }
    const auto* filters = group<XTFiltersGroup>(XT_GROUP_FILTERS);
    const auto* files = group<XTFilesGroup>(XT_GROUP_FILES);
    const auto* strings = group<XTStringsGroup>(XT_GROUP_STRING_CONVERSION);
    int32_t filter = 0;
    ASSERT_EQ(filters->findExportFilter(XT_FOURCC('P', 'N', 'G', 'f'), &filter), 0);
    ASSERT_NE(filter, 0);
    EXPECT_NE(filters->findExportFilter(XT_FOURCC('J', 'P', 'E', 'G'), &filter), 0);
    EXPECT_EQ(filter, 0);
    // The failed lookup for JPEG set filter to 0, so the PNG filter has to be fetched again for
    // the exports.
    filters->findExportFilter(XT_FOURCC('P', 'N', 'G', 'f'), &filter);

    QImage big(1000, 600, QImage::Format_RGB32);
    big.fill(Qt::blue);
    // Replaces the ten placeholder bytes from the fixture with a real JPEG that the export can
    // decode.
    ASSERT_TRUE(big.save(picture, "JPEG"));
    // Builds a file reference from the path, exports the box as PNG and gives back both handles
    // before returning the result.
    const auto exportTo = [&](xtboxid box, const QString& out) {
        XTHostString* s = nullptr;
        XTFileRef* ref = nullptr;
        strings->fromText(out.toUtf8().constData(), &s);
        EXPECT_EQ(files->refFromPath(s, 0, 0, 0, &ref), 0);
        const XTError result = filters->exportBox(box, ref, XT_FOURCC('P', 'N', 'G', 'f'), filter, 0, 0, 0);
        files->disposeRef(ref);
        strings->release(s);
        return result;
    };
    ASSERT_EQ(exportTo(100, path("thumbnail_1.png")), 0);
    // The longer side is brought down to 512 and the other follows: 600 * 512 / 1000 = 307.2, so
    // 307.
    EXPECT_EQ(QImageReader(path("thumbnail_1.png")).size(), QSize(512, 307));
    ASSERT_EQ(exportTo(10, path("nodisk_2.png")), 0);  // no disk file: placeholder
    const QImage placeholder(path("nodisk_2.png"));
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_EQ(placeholder.width(), 2 * placeholder.height());  // the box's 10 x 20 shape
    EXPECT_NE(exportTo(201, path("text.png")), 0);             // not a picture box
}

TEST_F(HostTest, SetUpGlueAndXTensions) {
    // Runs on the bare host fixture without a project, so the entry has to be activated here.
    activate();
    XTSetupRec* setup = hosttest::gSetup;
    // Every group the interface lists is served; a group id it does not list is not.
    for (int32_t id : {1, 4, 11, 22, 31, 33, 40, 100, 150, 234}) EXPECT_NE(group<XTGroupHeader>(id), nullptr) << id;
    // Mostly neighbours of served ids, such as 5 after 4 and 235 after 234, to catch a range that
    // reaches one too far.
    for (int32_t id : {0, 5, 41, 99, 235}) EXPECT_EQ(group<XTGroupHeader>(id), nullptr) << id;
    EXPECT_EQ(group<XTGroupHeader>(150)->groupId, 150);
    int32_t base = 0;
    // Layers and colour are asked for by separate callback ids here, while table and drop shadow
    // use the same id for both lookups.
    for (uint32_t id : {XT_XTENSION_TABLE, XT_XTENSION_DROPSHADOW, XT_XTENSION_LAYERS_CB, XT_XTENSION_COLOR_CB})
        EXPECT_EQ(setup->xtensionCallbackBase(setup, id, &base), 0);
    for (uint32_t id : {XT_XTENSION_TABLE, XT_XTENSION_DROPSHADOW, XT_XTENSION_LAYERS, XT_XTENSION_COLOR}) {
        ASSERT_EQ(setup->xtensionGroupBase(setup, id, &base), 0);
        EXPECT_NE(group<XTGroupHeader>(base), nullptr);
    }
    // A removed XTension answers neither base nor groups.
    ASSERT_EQ(setup->xtensionGroupBase(setup, XT_XTENSION_DROPSHADOW, &base), 0);
    host().removeXTension(XT_XTENSION_DROPSHADOW);
    // The base was fetched before the removal, so an id already held must stop working as well.
    EXPECT_EQ(group<XTGroupHeader>(base), nullptr);
    EXPECT_NE(setup->xtensionGroupBase(setup, XT_XTENSION_DROPSHADOW, &base), 0);
    // A failed lookup also clears the output, leaving no stale base from the call before.
    EXPECT_EQ(base, 0);
    // Refuses a single built-in group, which lets a plug-in's handling of one absent table be
    // tried.
    host().failGroup(XT_GROUP_BOXES);
    EXPECT_EQ(group<XTGroupHeader>(XT_GROUP_BOXES), nullptr);

    // Another interface version is refused.
    EXPECT_EQ(setup->prepareGlue(setup, 4, 219, 0x42BC0000), XT_ERR_REFUSED);
    // testSetup was accepted with 5, 219 and 0x42BC0000. Each of these calls changes one value,
    // and a difference of 1 in the last is enough.
    EXPECT_EQ(setup->prepareGlue(setup, 5, 219, 0x42BC0001), XT_ERR_REFUSED);
}

TEST_F(HostTest, FailureInjection) {
    // The single false answer is used up by the next activation; the one after it is accepted and
    // gets as far as the glue.
    host().setAcceptAnswers({false});
    EXPECT_EQ(host().activate(hosttest::testEntry), XT_ERR_REFUSED);
    host().injectFailure("glue.prepare", -1);
    // The injected value travels from prepareGlue through testSetup's return value out of
    // activate().
    EXPECT_EQ(host().activate(hosttest::testEntry), -1);
    // Without this the glue would go on failing and activate() could not succeed.
    host().clearInjections();
    activate();
    ASSERT_TRUE(
        host().openProjectFromJson(R"({"format":"xthost-project","version":1,"layouts":[{}]})", QString(), nullptr));

    const auto* docs = group<XTDocumentsGroup>(XT_GROUP_DOCUMENTS);
    const auto* strings = group<XTStringsGroup>(XT_GROUP_STRING_CONVERSION);
    const auto* app = group<XTApplicationGroup>(XT_GROUP_APPLICATION);
    EXPECT_EQ(docs->currentDocId(), 0);
    host().injectFailure("documents.currentDocId", 0);
    // This function returns an id and no error code, so its failure shows as a negative id even
    // though 0 was injected.
    EXPECT_LT(docs->currentDocId(), 0);

    // From the (skip+1)-th call on.
    host().injectFailure("documents.layoutOfDoc", -108, 1);
    XTLayoutRef layout = 0;
    // One call is let through by the skip count of 1; the second and third then fail.
    EXPECT_EQ(docs->layoutOfDoc(0, &layout), 0);
    EXPECT_NE(layout, 0);
    EXPECT_EQ(docs->layoutOfDoc(0, &layout), -108);
    // A failing call also resets its output, so the layout from the good call does not linger.
    EXPECT_EQ(layout, 0);
    EXPECT_EQ(docs->layoutOfDoc(0, &layout), -108);

    // A bogus non-null start value shows that the failing call writes null. It must not be
    // dereferenced.
    XTHostString* s = reinterpret_cast<XTHostString*>(1);
    host().injectFailure("strings.fromText", -108);
    EXPECT_EQ(strings->fromText("x", &s), -108);
    EXPECT_EQ(s, nullptr);
    host().injectFailure("application.callbackObject", 0);
    EXPECT_EQ(app->callbackObject(), nullptr);
    int16_t language = 5;
    host().injectFailure("application.currentLanguage", 7);
    // The injected number is handed through unchanged, even a positive one, and the language is
    // reset from 5 to 0.
    EXPECT_EQ(app->currentLanguage(&language), 7);
    EXPECT_EQ(language, 0);

    host().clearInjections();
    // The tables fetched earlier work again without a new request, so injection acts on the call
    // and not on the pointer.
    EXPECT_EQ(docs->currentDocId(), 0);
    EXPECT_NE(app->callbackObject(), nullptr);
    const auto& names = Host::injectableFunctions();
    EXPECT_NE(std::find(names.begin(), names.end(), "color.boxProfile"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "activate.accept"), names.end());
}

TEST_F(HostTest, CallbacksMenusUndoAndSaving) {
    activate();
    // Static because the callbacks are plain function pointers and their lambdas cannot capture
    // locals. It keeps its values if the test is repeated, hence the fill with zeros.
    static int calls[8];
    std::fill(std::begin(calls), std::end(calls), 0);
    const auto* app = group<XTApplicationGroup>(XT_GROUP_APPLICATION);
    XTCallbackObject* object = app->callbackObject();
    // The target pointer leads to an int that selects the counter, so one function can serve
    // several registrations.
    const XTTargetProc count = [](void* target, void*) { return int32_t(++calls[*static_cast<int*>(target)]); };
    static int six = 6, seven = 7;
    XTCallbackReg* build =
        object->registerCallback(object, hosttest::kTestXTension, XT_CB_MENU_BUILD, 1, 200, &six, count);
    XTCallbackReg* update =
        object->registerCallback(object, hosttest::kTestXTension, XT_CB_MENU_UPDATE, 7, 200, &seven, count);
    ASSERT_TRUE(build && update);
    // Notes the language it was told in slot 5 and returns that same number.
    const XTCallbackProc language = [](void* rec) {
        return int32_t(calls[5] = static_cast<XTLanguageRec*>(rec)->languageId);
    };
    // A second way to register, through the set-up record; it passes no target, so the callback
    // writes to a fixed slot.
    ASSERT_EQ(
        hosttest::gSetup->registerCallback(hosttest::gSetup, hosttest::kTestXTension, XT_CB_LANGUAGE, language, 1, 200),
        0);
    EXPECT_EQ(host().registeredCallbacks(XT_CB_MENU_BUILD), 1);
    host().menuBuild(nullptr);
    host().menuUpdate();
    host().languageChanged(3);
    EXPECT_EQ(calls[6], 1);
    EXPECT_EQ(calls[7], 1);
    EXPECT_EQ(calls[5], 3);
    EXPECT_EQ(host().languageId(), 3);
    // Takes the handle from registration. The second menu build must then leave counter 6 at 1.
    object->unregisterCallback(object, build);
    EXPECT_EQ(host().registeredCallbacks(XT_CB_MENU_BUILD), 0);
    host().menuBuild(nullptr);
    EXPECT_EQ(calls[6], 1);

    const auto* menus = group<XTMenusGroup>(XT_GROUP_MENUS);
    int32_t a = 0, b = 0;
    ASSERT_EQ(menus->newCommandId(&a), 0);
    ASSERT_EQ(menus->newCommandId(&b), 0);
    EXPECT_GT(b, a);
    // Getting an id does not register it: a stays unregistered, while b becomes a command here.
    EXPECT_EQ(menus->registerCommand(hosttest::kTestXTension, 0, 0, b), 0);
    EXPECT_TRUE(host().isCommandRegistered(b));
    EXPECT_FALSE(host().isCommandRegistered(a));

    const auto* undo = group<XTUndoGroup>(XT_GROUP_UNDO);
    EXPECT_EQ(undo->begin(8, 0), 0);
    EXPECT_EQ(host().undoDepth(), 1);
    EXPECT_EQ(undo->end(), 0);
    // The group is already closed, so an end without a matching begin is an error.
    EXPECT_NE(undo->end(), 0);
    const auto* system = group<XTSystemGroup>(XT_GROUP_SYSTEM);
    EXPECT_EQ(system->setFlag(1), 0);
    EXPECT_EQ(host().systemFlag(), 1);

    const auto* files = group<XTFilesGroup>(XT_GROUP_FILES);
    // Opened with a path this time, which gives the save a place to write. The file does not exist
    // yet, as the project comes from text.
    ASSERT_TRUE(host().openProjectFromJson(R"({"format":"xthost-project","version":1,"layouts":[{}]})", path("s.json"),
                                           nullptr));
    EXPECT_EQ(files->saveFrontDocument(0, 0), 0);
    EXPECT_EQ(host().savesRequested(), 1);
    EXPECT_TRUE(QFile::exists(path("s.json")));

    host().deactivateAll();
    // The menu-update callback was never unregistered by hand, so it shows that deactivation drops
    // callbacks, just as it drops command b.
    EXPECT_EQ(host().registeredCallbacks(XT_CB_MENU_UPDATE), 0);
    EXPECT_FALSE(host().isCommandRegistered(b));
}

}  // namespace
