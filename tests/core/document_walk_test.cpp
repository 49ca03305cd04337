// The document walk over layouts of the stand-in host: which boxes become
// records, in which order and under which page, and what the walk leaves
// behind in the layout and the views.
#include "WalkFixture.h"

#include "core/ImageCache.h"
#include "plugin/LumoraPlugin.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

using lumora_test::EmbeddedPicture;
using lumora_test::OnePageLayout;
using lumora_test::PasteboardBox;
using lumora_test::PictureBox;
using lumora_test::Spread;

// Adds nothing to WalkFixture. It gives these tests a suite name of their own and serves as the
// base of the parameterised suites below, which each add a WithParamInterface.
class DocumentWalk : public lumora_test::WalkFixture {};

// JSON for one master spread: just its boxes. Unlike Spread, it takes no page count.
QJsonObject MasterSpread(const QJsonArray& boxes) {
    return {{"boxes", boxes}};
}

TEST_F(DocumentWalk, MasterPicturesOnly) {
    // Two masters hold one and two pictures, and the only document spread is empty, so each record
    // found must come from the master part of the walk.
    ASSERT_TRUE(Open({{"masterSpreads", QJsonArray{MasterSpread({PictureBox(1, 0, EmbeddedPicture())}),
                                                   MasterSpread({PictureBox(2, 0, EmbeddedPicture()),
                                                                 PictureBox(3, 0, EmbeddedPicture())})}},
                      {"spreads", QJsonArray{Spread(1, {})}}}));
    Walk();
    // An assertion, because the per-box lookups below are of no use if a box was not listed.
    ASSERT_EQ(WalkOrder(), (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(LumoraPlugin::instance().tableController().GetNumberOfDocPictures(), 3);
    // Box and expected master number. The first master counts as 3 and the second as 4, so boxes 2
    // and 3 share a number.
    const std::pair<long, long> expected[] = {{1, 3}, {2, 4}, {3, 4}};
    for (const auto& [box, master] : expected) {
        SCOPED_TRACE(box);
        const PicInfo& r = Record(box);
        EXPECT_EQ(r.masterspread, master);
        // Master records carry a negative page number: master 3 gives 3 - 1000 = -997 and master 4
        // gives -996, so neither can be mistaken for a document page.
        EXPECT_EQ(r.pageNumber, master - 1000);
        EXPECT_TRUE(r.isInMasterPage);
        EXPECT_FALSE(r.isOnPasteBoard);
        EXPECT_EQ(r.layerString, "-");
    }
}

// Masters, a one-page spread, then two two-page spreads with pasteboard
// boxes, an empty picture box, a drop-shadow copy and a text box.
QJsonObject MixedLayout() {
    // Box 43 has a picture of its own on page 4, so only the shadowOf link to box 41 can keep it
    // out of the list.
    QJsonObject shadow = PictureBox(43, 4, EmbeddedPicture());
    shadow["shadowOf"] = 41;
    // Built as an empty picture box whose kind is then overwritten; the helper only makes picture
    // boxes.
    QJsonObject text = PictureBox(44, 5, {});
    text["kind"] = "text";
    // The second spread names box 20 (page 3) before box 21 (page 2), so a walk in plain box order
    // would differ from one in page order. In the third spread the pasteboard box 40 comes before
    // box 41 of the same page.
    return {{"layers", QJsonArray{QJsonObject{{"id", 1}, {"name", "Pictures"}}}},
            {"masterSpreads", QJsonArray{MasterSpread({PictureBox(1, 0, EmbeddedPicture())})}},
            {"spreads",
             QJsonArray{Spread(1, {PictureBox(10, 1, EmbeddedPicture())}),
                        Spread(2, {PictureBox(20, 3, EmbeddedPicture()), PictureBox(21, 2, EmbeddedPicture()),
                                   PasteboardBox(22, 3, EmbeddedPicture())}),
                        Spread(2, {PasteboardBox(40, 4, EmbeddedPicture()), PictureBox(41, 4, EmbeddedPicture()),
                                   PictureBox(42, 5, {}), shadow, text, PictureBox(45, 5, EmbeddedPicture())})}}};
}

TEST_F(DocumentWalk, OrderPagesAndPasteboard) {
    ASSERT_TRUE(Open(MixedLayout()));
    Walk();
    // Within a page the spread's box order; a pasteboard box goes with the
    // page it belongs to, once.
    ASSERT_EQ(WalkOrder(), (std::vector<long>{1, 10, 21, 20, 22, 40, 41, 45}));
    // Eleven boxes are in the layout. Boxes 42 (empty), 43 (shadow copy) and 44 (text) drop out,
    // which leaves eight, master box 1 included.
    EXPECT_EQ(LumoraPlugin::instance().tableController().GetNumberOfDocPictures(), 8)
        << "empty box and shadow copy are not counted";
    EXPECT_EQ(pluginInventory().displayPicCount, 8);

    // Page numbers run through the whole document: the one-page spread is page 1, the next two
    // spreads are pages 2 to 3 and 4 to 5. Box 1 is missing from the table because it is a master
    // box with other expectations.
    struct Expected {
        long box, page;
        bool pasteboard;
    };
    for (const Expected& e :
         {Expected{10, 1, false}, Expected{21, 2, false}, Expected{20, 3, false}, Expected{22, 3, true},
          Expected{40, 4, true}, Expected{41, 4, false}, Expected{45, 5, false}}) {
        SCOPED_TRACE(e.box);
        const PicInfo& r = Record(e.box);
        // Zero marks a record that comes from a document page and not from a master.
        EXPECT_EQ(r.masterspread, 0);
        EXPECT_EQ(r.pageNumber, e.page);
        EXPECT_EQ(r.isOnPasteBoard, e.pasteboard);
        EXPECT_FALSE(r.isInMasterPage);
        EXPECT_EQ(r.pictureID, e.box);
        // The layout has a single layer, so its name is expected for each page box, on the
        // pasteboard too.
        EXPECT_EQ(r.layerString, "Pictures");
    }
}

// The parameter is the view's master display before the walk starts.
class MasterDisplayKept : public DocumentWalk, public ::testing::WithParamInterface<bool> {};

// The walk shows master pages and hides them again; the view ends as it
// was, and a view that showed masters must not change which spreads the
// page walk reads.
TEST_P(MasterDisplayKept, ViewStateAndListUnchanged) {
    QJsonObject layout = MixedLayout();
    // Set in the JSON before opening, so the view already has this state when the walk first
    // touches it.
    layout["masterDisplay"] = GetParam();
    ASSERT_TRUE(Open(layout));
    Walk();
    EXPECT_EQ(host().model().layout(0)->masterDisplay, GetParam());
    EXPECT_EQ(WalkOrder(), (std::vector<long>{1, 10, 21, 20, 22, 40, 41, 45}));
    EXPECT_EQ(LumoraPlugin::instance().tableController().GetNumberOfDocPictures(), 8);
    // Asked a second time because reading the order and the picture count came in between, and
    // these must leave the view alone as well.
    EXPECT_EQ(host().model().layout(0)->masterDisplay, GetParam());
}

INSTANTIATE_TEST_SUITE_P(InitialState, MasterDisplayKept, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MastersShown" : "MastersHidden"; });

// The box id selected in the layout, 0 for none, and the boxes whose records must then be hilited,
// in walk order.
struct SelectionCase {
    const char* name;
    qint64 selection;
    std::vector<long> hilited;
};
// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// in place of the raw bytes.
void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectionHilites : public DocumentWalk, public ::testing::WithParamInterface<SelectionCase> {};

// Boxes 2 and 3 sit in group 51, which sits in group 50; box 4 is loose.
TEST_P(SelectionHilites, SelectedBoxOrOutermostGroup) {
    // A picture box on page 1 that belongs to the given group.
    auto inGroup = [](qint64 id, qint64 group) {
        QJsonObject box = PictureBox(id, 1, EmbeddedPicture());
        box["group"] = group;
        return box;
    };
    // Both groups start as picture boxes without a picture and get their kind replaced. Only the
    // inner one names a parent, which makes 50 the outermost group.
    QJsonObject outer = PictureBox(50, 1, {});
    outer["kind"] = "group";
    QJsonObject inner = PictureBox(51, 1, {});
    inner["kind"] = "group";
    inner["group"] = 50;
    QJsonObject layout =
        OnePageLayout({outer, inner, inGroup(2, 51), inGroup(3, 51), PictureBox(4, 1, EmbeddedPicture())});
    layout["selection"] = GetParam().selection;
    ASSERT_TRUE(Open(layout));
    Walk();
    // The groups themselves give no records; only the pictures inside them and the loose box do.
    ASSERT_EQ(WalkOrder(), (std::vector<long>{2, 3, 4}));
    // Collected in the order of the full list, so the vectors in the cases must be in walk order
    // too.
    std::vector<long> hilited;
    for (long i = 0; i < pluginInventory().fullPicCount; ++i) {
        if (pluginInventory().fullPicList[i].hilited) hilited.push_back(pluginInventory().fullPicList[i].theboxid);
    }
    EXPECT_EQ(hilited, GetParam().hilited);
}

// Selecting group 50 hilites boxes 2 and 3, although their direct parent is 51. Selecting 51
// hilites nothing, because the outermost group of both boxes is 50.
INSTANTIATE_TEST_SUITE_P(Cases, SelectionHilites,
                         ::testing::Values(SelectionCase{"outerGroup", 50, {2, 3}},
                                           SelectionCase{"innerGroupIsNotOutermost", 51, {}},
                                           SelectionCase{"looseBox", 4, {4}}, SelectionCase{"nothing", 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the three lists show, to see that a re-read left them alone.
QStringList ListsFingerprint(const PictureInventory& inventory) {
    QStringList lines;
    // Writes a heading with the list's name and count, then one line per record, so a changed
    // count shows even when the records are equal.
    auto add = [&](const char* list, const std::vector<PicInfo>& records, long count) {
        lines << QStringLiteral("%1 %2").arg(list).arg(count);
        // Bounded by the count and by the real size, so a count larger than the list cannot lead
        // to a read past its end.
        for (long i = 0; i < count && i < static_cast<long>(records.size()); ++i) {
            const PicInfo& r = records[i];
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(r.pictureID)
                         .arg(r.pictureStatusString, r.filePathString, r.formatString)
                         .arg(r.occurrenciesCount)
                         .arg(r.pageNumber);
        }
    };
    add("full", inventory.fullPicList, inventory.fullPicCount);
    add("display", inventory.displayPicList, inventory.displayPicCount);
    add("tools", inventory.toolsPicList, inventory.toolsPicCount);
    return lines;
}

// The display list takes each record as soon as it is read; a later box of
// the same file still changes the first record's count.
TEST_F(DocumentWalk, DisplayListEqualsTheFullListAfterTheWalk) {
    // Boxes 1 and 3 use the same file. Record 1 is already in the display list when box 3 is read,
    // and its count must still be right there.
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, lumora_test::DiskPicture("/no/such/a.jpg")),
                                    PictureBox(2, 1, lumora_test::DiskPicture("/no/such/b.jpg")),
                                    PictureBox(3, 1, lumora_test::DiskPicture("/no/such/a.jpg"))})));
    Walk();
    ASSERT_EQ(pluginInventory().displayPicCount, 3);
    // Makes sure the first record has a count at all before the two lists are compared.
    ASSERT_GT(Record(1).occurrenciesCount, 0);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(pluginInventory().displayPicList[i] == pluginInventory().fullPicList[i]) << i;
}

// The display entries are the full list's records, never copies of them:
// ordering the display list leaves the full list in walk order, and a
// re-read record shows in the display list with the selection it had.
TEST_F(DocumentWalk, DisplayListRefersToTheFullListRecords) {
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, lumora_test::DiskPicture("/no/such/a.jpg")),
                                    PictureBox(2, 1, lumora_test::DiskPicture("/no/such/b.jpg")),
                                    PictureBox(3, 1, lumora_test::DiskPicture("/no/such/c.jpg"))})));
    // Hands the list its positions from last to first: a count of 3 gives 2, 1, 0.
    pluginInventory().setDisplayOrder([](DisplayPictureList& list, long count) {
        std::vector<long> reversed;
        for (long i = count - 1; i >= 0; --i) reversed.push_back(i);
        list.reorder(reversed);
    });
    Walk();
    pluginInventory().showDisplayList();
    ASSERT_EQ(pluginInventory().displayPicCount, 3);
    // Compares addresses, not values: entry 0 must be the very record at index 2 of the full list.
    // Equal copies would fail here.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(&pluginInventory().displayPicList[i], &pluginInventory().fullPicList[2 - i]) << i;
    EXPECT_EQ(WalkOrder(), (std::vector<long>{1, 2, 3}));

    // Set by hand through the display list and not by a selection in the layout, so the re-read
    // has to carry it over.
    pluginInventory().displayPicList[0].hilited = true;  // box 3
    host().model().box(3)->picture->path = QStringLiteral("/no/such/d.jpg");
    Reread(3);
    EXPECT_EQ(pluginInventory().displayPicList[0].filePathString, "/no/such/d.jpg");
    EXPECT_TRUE(pluginInventory().displayPicList[0].hilited);
    // The re-read must write into the existing record; a replacement elsewhere would leave the
    // display entry behind.
    EXPECT_EQ(&pluginInventory().displayPicList[0], &Record(3));
}

// Every walk starts with an empty image cache, emptied in place: the views
// that hold it draw from the same cache after the walk and find nothing of
// the files as they were.
TEST_F(DocumentWalk, TheWalkEmptiesTheSharedImageCacheInPlace) {
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, lumora_test::DiskPicture("/no/such/a.jpg"))})));
    // Held from before the walk, as a view would hold it. If the walk put a new cache in place,
    // this pointer would still have the old image.
    const std::shared_ptr<ImageCache> held = sharedImageCache(pluginInventory());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Stored under the path of box 1, the file the walk is about to meet again.
    held->setImage(image, QStringLiteral("/no/such/a.jpg"));
    Walk();
    EXPECT_EQ(pluginInventory().imageCache, held);
    EXPECT_EQ(held->count(), 0);
}

TEST_F(DocumentWalk, RereadOfUnknownOrDeletedBoxChangesNothing) {
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, lumora_test::DiskPicture("/no/such/a.jpg")),
                                    PictureBox(2, 1, lumora_test::DiskPicture("/no/such/a.jpg"))})));
    Walk();
    // Filled by hand from the full list so that the fingerprint has records to compare in all
    // three lists.
    pluginInventory().toolsPicList.assign(pluginInventory().fullPicList.begin(), pluginInventory().fullPicList.end());
    pluginInventory().toolsPicCount = pluginInventory().fullPicCount;
    const QStringList before = ListsFingerprint(pluginInventory());
    // The second box of a file carries -1 in place of a count. With a shared file, a wrong re-read
    // could disturb the record of box 1 too.
    ASSERT_EQ(Record(2).occurrenciesCount, -1);

    Reread(999);
    EXPECT_EQ(ListsFingerprint(pluginInventory()), before) << "an id that was never listed";

    // Box 2 disappears from the layout after the walk listed it.
    auto& boxes = host().model().layout(0)->spreads[0].boxes;
    // Box 2 is the last box of the spread. The vector is changed directly, so the model has to be
    // reindexed before the re-read looks for the box.
    boxes.pop_back();
    host().model().reindex();
    Reread(2);
    EXPECT_EQ(ListsFingerprint(pluginInventory()), before) << "a box the layout no longer has";
}

TEST_F(DocumentWalk, BoxRecordsUnreadableListsNothing) {
    ASSERT_TRUE(Open(OnePageLayout({PictureBox(1, 1, EmbeddedPicture())})));
    // Each attempt to copy the box records fails with -1. The walk must end with empty lists and
    // still give back what it took from the host.
    host().injectFailure("boxRecords.copyRecord", -1);
    Walk();
    EXPECT_EQ(pluginInventory().fullPicCount, 0);
    EXPECT_EQ(pluginInventory().displayPicCount, 0);
    EXPECT_EQ(host().liveHandles().boxRecords, 0);
}

TEST_F(DocumentWalk, BoxRecordsAreFreed) {
    ASSERT_TRUE(Open(MixedLayout()));
    Walk();
    // The single re-read fetches its record apart from the walk, so it is run too before the open
    // handles are counted.
    Reread(10);
    const auto handles = host().liveHandles();
    EXPECT_EQ(handles.boxRecords, 0);
    EXPECT_EQ(handles.strings, 0);
    EXPECT_EQ(handles.fileRefs, 0);
}

// The number of pictures, and how many records the display list held at each notice of appended
// rows.
struct RedrawCase {
    int pictures;
    std::vector<long> redrawnAfter;  // records done at each redraw
};
void PrintTo(const RedrawCase& c, std::ostream* os) {
    *os << c.pictures << " pictures";
}

class ProgressiveRedraw : public DocumentWalk, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(ProgressiveRedraw, ThrottledByRecordsDone) {
    QJsonArray boxes;
    for (int i = 1; i <= GetParam().pictures; ++i) boxes.append(PictureBox(i, 1, EmbeddedPicture()));
    ASSERT_TRUE(Open(OnePageLayout(boxes)));
    std::vector<long> redrawnAfter;
    long nextRow = 0;
    int rebuilds = 0;
    // Serves as the context of both connections. It is declared after the locals the lambdas
    // capture and so is destroyed before them, which ends the connections while those locals still
    // exist.
    QObject listener;
    QObject::connect(&pluginInventory(), &PictureInventory::rowsAppended, &listener, [&](long first, long count) {
        // Notices must leave no gap and no overlap: after one for rows 0 to 4, the next has to
        // start at row 5.
        EXPECT_EQ(first, nextRow) << "appended rows continue where the last notice ended";
        nextRow = first + count;
        redrawnAfter.push_back(pluginInventory().displayPicCount);
    });
    QObject::connect(&pluginInventory(), &PictureInventory::rebuilt, &listener, [&] { ++rebuilds; });
    Walk();
    EXPECT_EQ(pluginInventory().fullPicCount, GetParam().pictures);
    EXPECT_EQ(redrawnAfter, GetParam().redrawnAfter);
    EXPECT_EQ(rebuilds, 1) << "the emptied display list, before the first row";

    // Cleared because the connections are still active and would add any notice from the second
    // walk over the same layout.
    redrawnAfter.clear();
    nextRow = 0;
    ASSERT_TRUE(LumoraPlugin::instance().tableController().TraverseImages(WalkRedraw::None));
    EXPECT_TRUE(redrawnAfter.empty()) << "a walk without redraw appends no rows";
}

// Notices come at 5, 30, 80 and 160 records. Four pictures stay below the first step, and with 200
// the last 40 rows bring no further notice.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressiveRedraw,
                         ::testing::Values(RedrawCase{4, {}}, RedrawCase{31, {5, 30}},
                                           RedrawCase{200, {5, 30, 80, 160}}),
                         [](const auto& info) { return std::to_string(info.param.pictures) + "Pictures"; });

}  // namespace
