/*
 * Checks trash detection, folder and file-kind queries, and file prompts without using the real
 * home trash or showing a dialog. TrashTree builds actual folders in a temporary directory, and
 * locations() describes them through a home trash path, a volume lookup and a user id. That
 * description goes straight to platform::isPathInTrash, and also into PluginServices so that
 * CocoaCommonMethods is tested through the services it is given. The chooser test puts in a
 * CannedFileChooser, whose queued answers are used up in order.
 */
#include "ui/CocoaCommonMethods.h"

#include "ui/PluginServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Must match the 1234 in the folder names that SetUp makes. Handing it over in TrashLocations
// keeps the expected results independent of the account running the tests.
constexpr uint kUid = 1234;

// A home trash and three volumes in a temporary tree:
//   home/Trash, vol-a/.Trash-1234, vol-b/.Trash/1234 (sticky .Trash),
//   vol-c/.Trash/1234 (.Trash without the sticky bit: not to be used)
class TrashTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        // The temporary directory may itself be reached through a link. The volume lookup compares
        // path prefixes, and a resolved path would not begin with an unresolved root.
        root_ = QFileInfo(tmp_.path()).canonicalFilePath();
        // The folders must exist before the chmod calls below, which set the modes explicitly so
        // that the sticky bit is what tells vol-b's .Trash from vol-c's.
        for (const char* dir : {"home/Trash/files", "vol-a/.Trash-1234/files", "vol-b/.Trash/1234/files",
                                "vol-c/.Trash/1234/files", "vol-a/pictures"}) {
            ASSERT_TRUE(QDir(root_).mkpath(dir));
        }
        ::chmod(path("vol-b/.Trash").toLocal8Bit().constData(), 01777);
        ::chmod(path("vol-c/.Trash").toLocal8Bit().constData(), 0777);
        for (const char* file :
             {"home/Trash/files/a.jpg", "vol-a/.Trash-1234/files/b.jpg", "vol-b/.Trash/1234/files/c.jpg",
              "vol-c/.Trash/1234/files/d.jpg", "vol-a/pictures/e.jpg"}) {
            QFile f(path(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile::link(path("vol-a/.Trash-1234/files"), path("vol-a/pictures/link-to-trash")));
    }
    QString path(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }

    platform::TrashLocations locations() const {
        platform::TrashLocations where;
        where.homeTrash = path("home/Trash");
        // The lambda keeps its own copy of the root, so the returned value does not depend on the
        // fixture object.
        const QString root = root_;
        where.volumeTopDir = [root](const QString& existing) {
            for (const char* volume : {"vol-a", "vol-b", "vol-c"}) {
                const QString top = root + QLatin1Char('/') + QLatin1String(volume);
                // The added slash keeps a longer name from matching: vol-ab/x does not begin with
                // vol-a/. A path on none of the three volumes, such as home/Trash, falls through
                // to the root.
                if (existing == top || existing.startsWith(top + QLatin1Char('/'))) return top;
            }
            return root;
        };
        where.uid = kUid;
        return where;
    }

    QTemporaryDir tmp_;
    QString root_;
};

TEST_F(TrashTree, KnowsWhatLiesInATrashFolder) {
    struct Case {
        const char* path;
        bool trashed;
    };
    const Case cases[] = {
        {"home/Trash/files/a.jpg", true},
        {"home/Trash/files/gone.jpg", true},  // judged by its folder
        {"vol-a/.Trash-1234/files/b.jpg", true},
        {"vol-b/.Trash/1234/files/c.jpg", true},
        {"vol-c/.Trash/1234/files/d.jpg", false},  // shared .Trash without the sticky bit
        {"vol-a/pictures/e.jpg", false},
        {"vol-a/pictures/link-to-trash/b.jpg", true},  // reached through a link
        {"vol-a/.Trash-1234", false},                  // the trash folder itself
        {"vol-b/.Trash-1234/x.jpg", false},            // another volume's kind of trash, absent here
        {"home/Trash-other/a.jpg", false},             // a name that merely starts the same
    };
    const platform::TrashLocations where = locations();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::isPathInTrash(path(c.path), where), c.trashed);
    }
    EXPECT_FALSE(platform::isPathInTrash(QString(), where));

    PluginServices services;
    services.trashLocations = where;
    const CocoaCommonMethods common(services);
    EXPECT_TRUE(common.isTrashedFileAtPath(path("vol-b/.Trash/1234/files/c.jpg")));
    EXPECT_FALSE(common.isTrashedFileAtPath(path("vol-a/pictures/e.jpg")));
}

TEST_F(TrashTree, FolderTestAndFileKind) {
    EXPECT_TRUE(CocoaCommonMethods::checkFolderExistance(path("vol-a/pictures")));
    EXPECT_FALSE(CocoaCommonMethods::checkFolderExistance(path("vol-a/pictures/e.jpg")));
    EXPECT_FALSE(CocoaCommonMethods::checkFolderExistance(path("vol-a/missing")));
    EXPECT_FALSE(CocoaCommonMethods::checkFolderExistance(QString()));

    // The .png ending alone does not earn a kind: the file has to exist.
    EXPECT_EQ(CocoaCommonMethods::fileKindString(path("vol-a/pictures/missing.png")), "Unknown Kind");
    EXPECT_EQ(CocoaCommonMethods::fileKindString(QString()), "Unknown Kind");
    QFile png(path("vol-a/pictures/p.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write("\x89PNG\r\n\x1a\n");
    png.close();
    // Only "not unknown" is checked, so the test does not depend on the wording of the kind.
    EXPECT_NE(CocoaCommonMethods::fileKindString(png.fileName()), "Unknown Kind");
}

TEST(FileChoosers, AskWithTheirMessagesAndPassOnTheAnswer) {
    // The test keeps its own shared pointer so that it can read the messages after the services
    // have used the chooser.
    auto canned = std::make_shared<platform::CannedFileChooser>();
    canned->queueAnswer(QString("/pictures/a.tif"));
    canned->queueAnswer(std::nullopt);  // cancelled
    canned->queueAnswer(QString("/pictures"));
    PluginServices services;
    services.fileChooser = canned;

    const CocoaCommonMethods common(services);
    EXPECT_EQ(common.chooseFile(), QString("/pictures/a.tif"));
    EXPECT_EQ(common.chooseFileWithMessage("Choose the replacement:"), std::nullopt);
    EXPECT_EQ(common.chooseFolder(), QString("/pictures"));
    EXPECT_EQ(common.chooseFolder(), std::nullopt);  // no answers left: as if cancelled
    EXPECT_EQ(canned->messagesShown(),
              QStringList({"Choose a file:", "Choose the replacement:", "Choose a folder:", "Choose a folder:"}));
}

}  // namespace
