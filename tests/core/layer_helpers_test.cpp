// The layer and box helpers against a small layout of the stand-in host:
// layers, nested groups, colour profiles and a re-import.
#include "PluginFixture.h"

#include "core/LayerHelpers.h"
#include "core/PicInfo.h"
#include "core/host/HostAccess.h"
#include "platform/PluginBundle.h"
#include "plugin/MainXT.h"

#include <Host.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Boxes of the layout below.
enum LayerBox : xtboxid {
    // These values repeat the ids in kLayerLayout, so a change in one place has to be made in the
    // other. This box lies on layer 2.
    kMasterBox = 10,
    kPicturesLayerBox = 20,  // on layer 2 "Pictures"
    kOuterGroup = 30,
    kInnerGroup = 31,       // inside kOuterGroup
    kNestedBox = 32,        // inside kInnerGroup; its file is Modified
    kUnnamedLayerBox = 40,  // on layer 3, which has no name
    kDefaultLayerBox = 41,  // no layer given: the first layer
    // The profile boxes have no picture and differ only in their names and flags: 0 here, 4 for
    // the next two, 7 for the one after, and no names at all for the last.
    kProfileOnlyFirst = 50,
    kProfileSecondEmpty = 51,
    kProfileSecond = 52,
    kProfileSecondOtherBits = 53,
    kProfileNamesEmpty = 54,
};

// %1: path of an existing picture file.
const char* kLayerLayout = R"({"format":"xthost-project","version":1,"name":"P","layouts":[{"name":"L",
  "layers":[{"id":1,"name":"Default"},{"id":2,"name":"Pictures"},{"id":3}],
  "masterSpreads":[{"boxes":[
    {"id":10,"kind":"picture","bounds":[0,0,50,50],"layer":2,"picture":{"path":"%1","bounds":[0,0,8,8]}}]}],
  "spreads":[{"pages":1,"boxes":[
    {"id":20,"kind":"picture","page":1,"bounds":[0,0,50,50],"layer":2,"picture":{"path":"%1","bounds":[0,0,8,8]}},
    {"id":30,"kind":"group","page":1,"bounds":[0,0,100,100]},
    {"id":31,"kind":"group","page":1,"bounds":[0,0,100,100],"group":30},
    {"id":32,"kind":"picture","page":1,"bounds":[0,0,50,50],"group":31,
     "picture":{"path":"%1","storedSize":1,"bounds":[0,0,8,8]}},
    {"id":40,"kind":"picture","page":1,"bounds":[0,0,50,50],"layer":3,"picture":{"path":"%1","bounds":[0,0,8,8]}},
    {"id":41,"kind":"picture","page":1,"bounds":[0,0,50,50],"picture":{"path":"%1","bounds":[0,0,8,8]}},
    {"id":50,"kind":"picture","page":1,"bounds":[0,0,50,50],"profile":{"name1":"sRGB","name2":"Coated","flags":0}},
    {"id":51,"kind":"picture","page":1,"bounds":[0,0,50,50],"profile":{"name1":"sRGB","name2":"","flags":4}},
    {"id":52,"kind":"picture","page":1,"bounds":[0,0,50,50],"profile":{"name1":"sRGB","name2":"Coated","flags":4}},
    {"id":53,"kind":"picture","page":1,"bounds":[0,0,50,50],"profile":{"name1":"sRGB","name2":"Coated","flags":7}},
    {"id":54,"kind":"picture","page":1,"bounds":[0,0,50,50],"profile":{"flags":0}}
  ]}]}]})";

// Sets only the two fields these tests need. A masterspread of 0 stands for a box on a document
// page, any other number for one on a master.
PicInfo LayerRecord(xtboxid box, long masterspread = 0) {
    PicInfo record;
    record.theboxid = box;
    record.masterspread = masterspread;
    return record;
}

// Opens the layout above in an activated plug-in, with a real file behind its pictures.
class LayerHelpers : public lumora_test::PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        // The plug-in is activated before the project is opened, after the base class has done its
        // own setup.
        ASSERT_EQ(host().activate(&LumoraActivate), 0);

        // The file has to exist with a size other than 1: box 32 stores size 1, and that
        // difference is what makes it Modified.
        const QString picture = folder.filePath(QStringLiteral("photo.jpg"));
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not really a jpeg, but a file with a size");
        // Closed before the project is opened, so that the size on disk is final.
        file.close();
        QString error;
        // A single arg call puts the path into each %1 of the layout text.
        ASSERT_TRUE(
            host().openProjectFromJson(QString::fromUtf8(kLayerLayout).arg(picture).toUtf8(), QString(), &error))
            << error.toStdString();
    }
    // Asks the host directly instead of using the helpers under test. The result stays 0 if the
    // lookup sets nothing.
    static XTLayerId LayerOf(xtboxid box) {
        XTLayerId layer = 0;
        HostFunctions().gLayerUIFunc1Hndl->layerOfBox(box, &layer);
        return layer;
    }

    QTemporaryDir folder;
};

TEST_F(LayerHelpers, MasterPagePictureHasNoLayerAndStaysPut) {
    // The spread number, not the box id, is what marks this record as a master one.
    const PicInfo master = LayerRecord(kMasterBox, 3);
    EXPECT_EQ(GetLayerString(HostFunctions(), master), "-");
    MoveBoxToLayer(HostFunctions(), master, 1);
    // Box 10 does lie on layer 2 in the host, so the dash above is not due to a missing layer, and
    // the move to layer 1 had no effect.
    EXPECT_EQ(LayerOf(kMasterBox), 2);

    // The same move on a page box does work, from layer 2 to layer 1.
    MoveBoxToLayer(HostFunctions(), LayerRecord(kPicturesLayerBox), 1);
    EXPECT_EQ(LayerOf(kPicturesLayerBox), 1);
}

struct LayerTextCase {
    const char* name;
    xtboxid box;
    // Runs when the layout is already open, so an injected failure hits the lookup under test and
    // not the setup.
    std::function<void(xthost::Host&)> configure;
    const char* expected;
};

class LayerText : public LayerHelpers, public ::testing::WithParamInterface<LayerTextCase> {};

TEST_P(LayerText, OfPageBox) {
    GetParam().configure(host());
    EXPECT_EQ(GetLayerString(HostFunctions(), LayerRecord(GetParam().box)), GetParam().expected);
}

// A question mark stands for a layer whose name cannot be had, either because it has none or
// because one of the two lookups fails. A box without a layer in the JSON belongs to the first
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerText,
    ::testing::Values(LayerTextCase{"namedLayer", kPicturesLayerBox, [](xthost::Host&) {}, "Pictures"},
                      LayerTextCase{"noLayerGiven", kDefaultLayerBox, [](xthost::Host&) {}, "Default"},
                      LayerTextCase{"unnamedLayer", kUnnamedLayerBox, [](xthost::Host&) {}, "?"},
                      LayerTextCase{"layerLookupFails", kPicturesLayerBox,
                                    [](xthost::Host& h) { h.injectFailure("layers.layerOfBox", -1); }, "?"},
                      LayerTextCase{"nameLookupFails", kPicturesLayerBox,
                                    [](xthost::Host& h) { h.injectFailure("layers.layerName", -1); }, "?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerHelpers, LayersWalkInLayoutOrderAndAreFoundByName) {
    std::vector<XTLayerId> walked;
    // An id of 0 ends the walk. The limit of 10 keeps the test from running forever if the ids
    // went in a circle, and is high enough for surplus layers to show.
    for (XTLayerId id = GetFirstLayerID(HostFunctions()); id != 0 && walked.size() < 10;
         id = GetNextLayerID(HostFunctions(), id))
        walked.push_back(id);
    EXPECT_EQ(walked, (std::vector<XTLayerId>{1, 2, 3}));

    // A name that is not found gives 0, the same value that ends the walk, while an unknown id
    // gives a question mark as its name.
    EXPECT_EQ(GetLayerIDByName(HostFunctions(), QStringLiteral("Pictures")), 2);
    EXPECT_EQ(GetLayerIDByName(HostFunctions(), QStringLiteral("Nowhere")), 0);
    EXPECT_EQ(GetLayerNameByID(HostFunctions(), 2), "Pictures");
    EXPECT_EQ(GetLayerNameByID(HostFunctions(), 99), "?");
}

struct LayerSelectionCase {
    const char* name;
    xtboxid selected;  // 0: nothing selected
    xtboxid box;
    bool expected;
};

class Selection : public LayerHelpers, public ::testing::WithParamInterface<LayerSelectionCase> {};

TEST_P(Selection, IsBoxSelected) {
    // Selects through the host; passing 0 clears the selection.
    ASSERT_EQ(HostFunctions().xtbox_funchndl->selectBox(GetParam().selected), 0);
    EXPECT_EQ(IsBoxSelected(HostFunctions(), GetParam().box), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Selection,
    ::testing::Values(LayerSelectionCase{"nothingSelected", 0, kPicturesLayerBox, false},
                      LayerSelectionCase{"theBoxItself", kPicturesLayerBox, kPicturesLayerBox, true},
                      LayerSelectionCase{"anotherBox", kPicturesLayerBox, kDefaultLayerBox, false},
                      LayerSelectionCase{"insideSelectedNestedGroups", kOuterGroup, kNestedBox, true},
                      LayerSelectionCase{"outsideSelectedGroup", kOuterGroup, kPicturesLayerBox, false},
                      // Only the outermost group counts as the box's selection.
                      LayerSelectionCase{"innerGroupSelected", kInnerGroup, kNestedBox, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The search climbs from 32 through 31 to 30. A box outside any group is its own result, so
// callers can compare the answer with the selected box in both cases.
TEST_F(LayerHelpers, OutermostGroupOfNestedBox) {
    EXPECT_EQ(GetGroupParentBoxID(HostFunctions(), kNestedBox), kOuterGroup);
    EXPECT_EQ(GetGroupParentBoxID(HostFunctions(), kPicturesLayerBox), kPicturesLayerBox);
}

struct ProfileCase {
    const char* name;
    xtboxid box;
    const char* expected;
};

class ProfileText : public LayerHelpers, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileText, OfBox) {
    EXPECT_EQ(GetColorProfileString(HostFunctions(), LayerRecord(GetParam().box)), GetParam().expected);
}

// Without flag 4 the first name is shown; with it, the second name followed by a plus sign. The
// flags value 7 is 4 + 2 + 1, so the bit must be tested and not the whole value. An empty chosen
// name gives a bare dash, even when the first name is set.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileText,
                         ::testing::Values(ProfileCase{"noFlagFirstName", kProfileOnlyFirst, "sRGB"},
                                           ProfileCase{"flag4EmptySecondName", kProfileSecondEmpty, "-"},
                                           ProfileCase{"flag4SecondName", kProfileSecond, "Coated+"},
                                           ProfileCase{"flag4AmongOtherBits", kProfileSecondOtherBits, "Coated+"},
                                           ProfileCase{"emptyNames", kProfileNamesEmpty, "-"},
                                           ProfileCase{"noProfileRecord", kPicturesLayerBox, "-"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerHelpers, ProfileLookupFailureGivesDash) {
    // Without the failure this box gives sRGB, so the dash can only come from the failed lookup.
    host().injectFailure("color.boxProfile", -1);
    EXPECT_EQ(GetColorProfileString(HostFunctions(), LayerRecord(kProfileOnlyFirst)), "-");
}

TEST_F(LayerHelpers, ReimportPutsSystemFlagBackAndClearsModified) {
    // A value other than 0, so that putting the old flag back can be told from merely clearing it.
    ASSERT_EQ(HostFunctions().xtsys_funchndl->setFlag(5), 0);
    ASSERT_EQ(HostFunctions().xtpict_funchndl->status(kNestedBox, 0), 2);  // Modified: the stored size differs

    EXPECT_EQ(MyReimportPic(HostFunctions(), kNestedBox, 0), 0);
    EXPECT_EQ(host().systemFlag(), 5);
    // Going from 2 to 0 shows that the picture was really brought up to date, not just that the
    // call reported success.
    EXPECT_EQ(HostFunctions().xtpict_funchndl->status(kNestedBox, 0), 0);
}

// The box being re-imported lies inside the selected group, and afterwards nothing is selected. A
// selected picture box stays selected, although another box is re-imported.
TEST_F(LayerHelpers, ReimportClearsOnlyAGroupSelection) {
    ASSERT_EQ(HostFunctions().xtbox_funchndl->selectBox(kOuterGroup), 0);
    MyReimportPic(HostFunctions(), kNestedBox, 0);
    EXPECT_EQ(HostFunctions().xtbox_funchndl->selectedBox(), 0);

    ASSERT_EQ(HostFunctions().xtbox_funchndl->selectBox(kPicturesLayerBox), 0);
    MyReimportPic(HostFunctions(), kNestedBox, 0);
    EXPECT_EQ(HostFunctions().xtbox_funchndl->selectedBox(), kPicturesLayerBox);
}

TEST_F(LayerHelpers, FailedReimportStillPutsSystemFlagBack) {
    host().injectFailure("pictures.reimport", -7);
    // The host's error code reaches the caller unchanged.
    EXPECT_EQ(MyReimportPic(HostFunctions(), kNestedBox, 0), -7);
    // The flag was not set in this test, so 0 is the value to be put back, on the failing path as
    // well.
    EXPECT_EQ(host().systemFlag(), 0);
}

}  // namespace
