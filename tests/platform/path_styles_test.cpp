/*
 * Checks the conversion between slash-separated POSIX paths and colon paths that start with a
 * volume name, along with helpers that classify a path or pick out its volume or parent folder.
 * The conversions mostly run against the fixed table kVolumes, so they do not depend on the disks
 * of the machine. Conversion rows serve both directions, with input and expected output trading
 * places. The fixture near the end works on the table shared by the one-argument conversions and
 * reloads it after each test, so that an installed table does not leak into the next one.
 */
#include "platform/PathStyles.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace platform;

namespace {

// Root, a removable disk with a second mount nested inside it, a sibling
// whose name starts like the disk's, and a volume whose label has a colon.
const VolumeTable kVolumes = {
    {"Linux", "/"},
    {"USB", "/media/ann/USB"},
    {"Nested", "/media/ann/USB/inner"},
    {"USBX", "/media/ann/USBX"},
    {"Work:Disk", "/mnt/work"},
};

// In PosixToColonPath posix is the input and colon the expected result; in ColonToPosixPath it is
// the other way round. An empty expected side means that the input cannot be converted.
struct Conversion {
    const char* posix;
    const char* colon;
};

// The deepest mount point holding the path gives way to its volume name, and "/" and ":" trade
// places in the rest. For /media/ann/USB/inner/x.tif three mounts match, /, USB and inner, and the
// last gives "Nested:x.tif". The swap is needed because a file name may contain a colon, which
// would otherwise read as a separator.
TEST(PathStylesTest, PosixToColonPath) {
    const Conversion cases[] = {
        {"/home/ann/Links/a:b.jpg", "Linux:home:ann:Links:a/b.jpg"},
        {"/media/ann/USB/pics/x.tif", "USB:pics:x.tif"},
        {"/media/ann/USB/inner/x.tif", "Nested:x.tif"},             // the deepest mount wins
        {"/media/ann/USBXY/x.tif", "Linux:media:ann:USBXY:x.tif"},  // whole components only
        {"/mnt/work/a.jpg", "Work/Disk:a.jpg"},
        {"/media/ann/USB", "USB:"},  // a mount point is its volume's root
        {"/media/ann/USB/", "USB:"},
        {"/", "Linux:"},
        {"//home///ann//a.jpg/", "Linux:home:ann:a.jpg"},
        {"", ""},
        {"home/ann/a.jpg", ""},  // not absolute
        {"C:/pictures/a.jpg", ""},
        {"Linux:home:ann", ""},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.posix);
        EXPECT_EQ(posixToColonPath(c.posix, kVolumes), QString(c.colon));
    }
}

// The text before the first colon must name a volume, so "Work:Disk:a.jpg" looks for a volume
// "Work" and finds none. Text without a colon is taken as a bare name, in which "/" still turns
// back into ":".
TEST(PathStylesTest, ColonToPosixPath) {
    const Conversion cases[] = {
        {"/home/ann/Links/a:b.jpg", "Linux:home:ann:Links:a/b.jpg"},
        {"/media/ann/USB/pics/x.tif", "USB:pics:x.tif"},
        {"/media/ann/USB/inner/x.tif", "Nested:x.tif"},
        {"/mnt/work/a.jpg", "Work/Disk:a.jpg"},
        {"/media/ann/USB", "USB:"},
        {"/media/ann/USB/pics", "USB::pics::"},  // empty components are skipped
        {"/", "Linux:"},
        {"No Disk File", "No Disk File"},  // a bare name stays itself
        {"a:b.jpg", "a/b.jpg"},
        {"", "Unknown:pics:x.tif"},
        {"", "Work:Disk:a.jpg"},  // a label's colon is written as "/"
        {"", ":home:ann"},        // relative colon paths are not converted
        {"", ":"},
        {"", "::"},
        {"", ""},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.colon);
        EXPECT_EQ(colonToPosixPath(c.colon, kVolumes), QString(c.posix));
    }
}

TEST(PathStylesTest, CanonicalPathsRoundTrip) {
    // Joins 2000 components into 12009 characters, longer than Linux accepts as a path in a system
    // call. The conversion works on text, so no such file is needed. The colon in each component
    // makes the swap run throughout.
    const QString deep = "/" + QStringList(2000, "dir:x").join('/') + "/file.jpg";
    // These paths have no doubled or trailing slashes. The conversion drops those, so such a path
    // would not come back unchanged.
    const QStringList paths = {
        "/", "/a", "/media/ann/USB", "/media/ann/USB/inner/a:b/c", "/mnt/work/x y/z.tif", "/home/ann/\u00e9t\u00e9.jpg",
        deep};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.left(80).toStdString());
        const QString colon = posixToColonPath(path, kVolumes);
        // An empty result means that no volume was found, so there is nothing to convert back.
        ASSERT_FALSE(colon.isEmpty());
        EXPECT_EQ(colonToPosixPath(colon, kVolumes), path);
    }
}

TEST(PathStylesTest, NoHoldingVolumeGivesEmpty) {
    // Without a row for "/" a path outside the disk belongs to no volume.
    const VolumeTable usbOnly = {{"USB", "/media/ann/USB"}};
    EXPECT_EQ(posixToColonPath("/etc/hosts", usbOnly), QString());
    EXPECT_EQ(posixToColonPath("/media/ann/USB/a", usbOnly), QString("USB:a"));
    EXPECT_EQ(colonToPosixPath("Linux:etc", usbOnly), QString());

    // Unusable rows are ignored rather than producing relative results.
    const VolumeTable broken = {{"", "/"}, {"Rel", "media/rel"}};
    // One row has no name and the other has a mount point that does not start with "/". With both
    // ignored, no volume is left to hold the path.
    EXPECT_EQ(posixToColonPath("/media/rel/a", broken), QString());
    EXPECT_EQ(colonToPosixPath("Rel:a", broken), QString());
}

TEST(PathStylesTest, MalformedUtf16IsCarriedThrough) {
    // Half of a surrogate pair is legal in a QString but has no UTF-8 form, so a conversion that
    // went through UTF-8 would replace it and the comparison would fail.
    const QString lone = QString("/home/a") + QChar(0xD800) + QString(":b");
    const QString colon = posixToColonPath(lone, kVolumes);
    EXPECT_EQ(colon, QString("Linux:home:a") + QChar(0xD800) + QString("/b"));
    EXPECT_EQ(colonToPosixPath(colon, kVolumes), lone);
}

// A source starts with "/" or with a single letter followed by ":/". That is why "ab:/x" and ":/x"
// fail. "C:/pictures/a.jpg" counts as a source although posixToColonPath gives nothing for it.
TEST(PathStylesTest, IsPosixPathSource) {
    const std::pair<const char*, bool> cases[] = {
        {"/home/a.jpg", true},
        {"C:/pictures/a.jpg", true},
        {"x:/", true},
        {"Linux:home:a.jpg", false},
        {"ab:/x", false},
        {":/x", false},
        {"No Disk File", false},
        {"Path Error", false},
        {"", false},
        {"x", false},
    };
    for (const auto& [text, posix] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(isPosixPathSource(text), posix);
    }
}

// The name is the text before the first colon, or the whole text when there is none; a leading
// colon leaves it empty.
TEST(PathStylesTest, VolumeNameOfColonPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"Linux:home:a.jpg", "Linux"}, {"USB:", "USB"}, {"No Disk File", "No Disk File"}, {":home", ""}, {"", ""},
    };
    for (const auto& [path, volume] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(volumeNameOfColonPath(path), QString(volume));
    }
}

// A trailing slash does not count as an empty last component: in "/home/ann/" the last one is
// "ann", so its parent is "home". A file directly under the root has the parent "/", but the root
// itself has none.
TEST(PathStylesTest, ParentFolderName) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/a.jpg", "ann"},
        {"/home/ann//a.jpg", "ann"},
        {"/home/ann/", "home"},
        {"/a.jpg", "/"},
        {"ann/a.jpg", "ann"},
        {"a.jpg", ""},
        {"/", ""},
        {"", ""},
    };
    for (const auto& [path, folder] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(parentFolderName(path), QString(folder));
    }
}

class SharedVolumeTableTest : public ::testing::Test {
protected:
    // Runs after a failed assertion as well, so a made-up table never outlives its test.
    void TearDown() override { reloadVolumeTable(); }
};

TEST_F(SharedVolumeTableTest, InstalledTableDrivesOneArgumentConversions) {
    // Replaces the shared table instead of adding to it, which is why /etc/hosts finds no volume
    // below.
    setVolumeTable({{"Pictures", "/srv/pictures"}});
    EXPECT_EQ(posixToColonPath("/srv/pictures/a.jpg"), QString("Pictures:a.jpg"));
    EXPECT_EQ(colonToPosixPath("Pictures:a.jpg"), QString("/srv/pictures/a.jpg"));
    EXPECT_EQ(posixToColonPath("/etc/hosts"), QString());
}

TEST_F(SharedVolumeTableTest, SystemTableHasRootAndNoPseudoFileSystems) {
    // Comes from the machine running the test, so the checks are on general properties and not on
    // particular disks.
    const VolumeTable volumes = readMountedVolumes();
    int roots = 0;
    for (const Volume& volume : volumes) {
        SCOPED_TRACE(volume.mountPoint.toStdString());
        EXPECT_FALSE(volume.name.isEmpty());
        EXPECT_TRUE(volume.mountPoint.startsWith('/'));
        EXPECT_NE(volume.mountPoint, QString("/proc"));
        EXPECT_NE(volume.mountPoint, QString("/sys"));
        // The comparison adds 1 or 0. A table that listed "/" twice would fail the count below as
        // surely as one without it.
        roots += volume.mountPoint == "/";
    }
    EXPECT_EQ(roots, 1);
    reloadVolumeTable();
    // The root row found above holds any absolute path, so an empty result would mean that the
    // shared table was not filled.
    EXPECT_FALSE(posixToColonPath("/usr/bin/true").isEmpty());
}

}  // namespace
