/*
 * Checks the scan that gives each row of a tools list its state before a link tool runs, over real
 * files in a temporary folder. Rows are built from short texts, settings are made by hand or read
 * from preferences, and ScanForLinkOperation writes the states into the rows, where the tests read
 * them back. A table covers the order of the rules, among them exclusions, name clashes in the
 * destination and files that other pictures link. The other tests cover a second scan with another
 * tool, protected folders, and the probing of the destination for case sensitivity.
 */
#include "ScopedHome.h"
#include "core/settings/SettingsKeys.h"
#include "tools/link/LinkPreScan.h"
#include "tools/link/LinkRowStatus.h"
#include "tools/link/LinkTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A tools list over real files: src1 and src2 hold pictures, dest is the
// destination, which already holds n.jpg (and a picture of its own, own.jpg).
class LinkPreScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // The two café names differ in case and in Unicode form, one with a composed é and one
        // with E plus a combining accent. On a volume that ignores case src2/a.jpg and src2/A.JPG
        // are a single file, but the rows still hold both spellings.
        for (const char* path :
             {"src1/a.jpg", "src1/b.tif", "src1/c.tiff", "src1/sub/d.jpg", "src1/n.jpg", "src1/own.jpg", "src2/a.jpg",
              "src2/A.JPG", "src1/caf\u00e9.jpg", "src2/CAFE\u0301.JPG", "dest/n.jpg", "dest/own.jpg"})
            touch(path);
        QDir().mkpath(root.filePath("excl"));
    }

    void touch(const QString& relative) {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file holds its own relative path, so no two have the same content.
        file.write(relative.toUtf8());
    }

    // "src1/a.jpg"; a leading "1:" or "2:" gives the row that inventory state.
    std::vector<PicInfo> rowsFor(const std::vector<std::string>& rowTexts) {
        std::vector<PicInfo> rows;
        // Taken by value because the state prefix is cut off the copy.
        for (std::string rowText : rowTexts) {
            PicInfo row;
            // IDs count up from 100 and so differ from the row indexes.
            row.pictureID = long(rows.size()) + 100;
            if (rowText.size() > 2 && rowText[1] == ':') {
                // Works for a single digit only; '2' - '0' gives 2. A row without a prefix keeps
                // the default state of a new PicInfo.
                row.link_relinkStatus = rowText[0] - '0';
                rowText = rowText.substr(2);
            }
            row.filePathString = root.filePath(QString::fromStdString(rowText));
            row.fileNameString = QFileInfo(row.filePathString).fileName();
            rows.push_back(row);
        }
        return rows;
    }

    LinkPreScanSettings settings(ToolType tool) {
        LinkPreScanSettings s;
        s.toolsType = tool;
        s.destinationChosen = true;
        s.destinationPath = root.filePath("dest");
        // Set by hand and not probed, so that the results do not depend on the volume the tests
        // run on.
        s.destinationCase = FolderCase::Sensitive;
        return s;
    }

    QTemporaryDir root;
};

struct PreScanCase {
    const char* name;
    ToolType tool;
    // Gets the temporary folder as well, since its path is known only once the test runs.
    std::function<void(LinkPreScanSettings&, const QTemporaryDir&)> adjust;
    std::vector<std::string> rows;
    // One state for each row, as plain numbers: 0 is ready, 1 and 2 are the inventory's own
    // states, and 5 is a name clash.
    std::vector<long> expected;
};

TEST_F(LinkPreScanTest, EachRowGetsTheFirstRuleThatApplies) {
    const auto none = [](LinkPreScanSettings&, const QTemporaryDir&) {};
    // In the cases below the replace switch helps a copy and a collect, which become ready over an
    // existing namesake, but never a move, which stays at 5. Even for a copy it does not apply to
    // a file that another row links.
    const PreScanCase cases[] = {
        {"no destination chosen",
         ToolTypeCopy,
         [](auto& s, auto&) { s.destinationChosen = false; },
         {"src1/a.jpg", "1:src1/b.tif", "2:src1/gone.jpg"},
         {3, 1, 2}},
        {"exclusion switch on without a folder",
         ToolTypeMove,
         [](auto& s, auto&) { s.excludeImagesInFolder = true; },
         {"src1/a.jpg"},
         {4}},
        {"exclusion folder holds only its own files",
         ToolTypeCopy,
         [](auto& s, auto& r) {
             // The second row lies in src1/sub and stays ready, so the exclusion does not reach
             // into subfolders.
             s.excludeImagesInFolder = s.exclusionFolderChosen = true;
             s.exclusionFolderPath = r.filePath("src1");
         },
         {"src1/a.jpg", "src1/sub/d.jpg"},
         {6, 0}},
        {"exclusion folder chosen but the switch off",
         ToolTypeCopy,
         [](auto& s, auto& r) {
             // The folder alone excludes nothing; the switch decides.
             s.exclusionFolderChosen = true;
             s.exclusionFolderPath = r.filePath("src1");
         },
         {"src1/a.jpg"},
         {0}},
        {"extension .TIF excludes tif and tiff",
         ToolTypeCollect,
         [](auto& s, auto&) {
             // The leading dot and the case of the text are ignored, and tif stands for tiff as
             // well, so both files get 7.
             s.excludeImagesWithExtension = true;
             s.excludedExtensionText = ".TIF";
         },
         {"src1/b.tif", "src1/c.tiff", "src1/a.jpg"},
         {7, 7, 0}},
        {"extension switch on with no text",
         ToolTypeCollect,
         [](auto& s, auto&) { s.excludeImagesWithExtension = true; },
         {"src1/b.tif"},
         {0}},
        {"two ready rows with one name", ToolTypeCopy, none, {"src1/a.jpg", "src2/a.jpg"}, {0, 5}},
        {"names differing in case, case-sensitive destination",
         ToolTypeCopy,
         none,
         {"src1/a.jpg", "src2/A.JPG"},
         {0, 0}},
        {"names differing in case, case-insensitive destination",
         ToolTypeCopy,
         [](auto& s, auto&) { s.destinationCase = FolderCase::Insensitive; },
         {"src1/a.jpg", "src2/A.JPG"},
         {0, 5}},
        {"names differing in case, destination not probed",
         ToolTypeMove,
         [](auto& s, auto&) { s.destinationCase = FolderCase::Unknown; },
         {"src2/A.JPG", "src1/a.jpg"},
         {0, 5}},
        {"names differing in Unicode form, case-insensitive destination",
         ToolTypeCopy,
         [](auto& s, auto&) { s.destinationCase = FolderCase::Insensitive; },
         {"src1/caf\u00e9.jpg", "src2/CAFE\u0301.JPG"},
         {0, 5}},
        {"only ready rows claim a name",
         ToolTypeCopy,
         [](auto& s, auto& r) {
             // The first a.jpg is excluded and therefore never lands in the destination; the name
             // stays free for the second one, which is ready.
             s.excludeImagesInFolder = s.exclusionFolderChosen = true;
             s.exclusionFolderPath = r.filePath("src1");
         },
         {"src1/a.jpg", "src2/a.jpg"},
         {6, 0}},
        {"move onto a namesake", ToolTypeMove, none, {"src1/n.jpg"}, {5}},
        {"move onto a namesake, replace on",
         ToolTypeMove,
         [](auto& s, auto&) { s.replaceExisting = true; },
         {"src1/n.jpg"},
         {5}},
        {"copy onto a namesake", ToolTypeCopy, none, {"src1/n.jpg"}, {5}},
        {"copy onto a namesake, replace on",
         ToolTypeCopy,
         [](auto& s, auto&) { s.replaceExisting = true; },
         {"src1/n.jpg"},
         {0}},
        {"collect onto a namesake, replace on",
         ToolTypeCollect,
         [](auto& s, auto&) { s.replaceExisting = true; },
         {"src1/n.jpg"},
         {0}},
        {"a file in the destination itself, move", ToolTypeMove, none, {"dest/own.jpg"}, {5}},
        {"a file in the destination itself, copy replacing",
         ToolTypeCopy,
         [](auto& s, auto&) { s.replaceExisting = true; },
         {"dest/own.jpg"},
         {0}},
        // Replacing dest/own.jpg would change what the second picture shows.
        {"replacing a file another picture links",
         ToolTypeCopy,
         [](auto& s, auto&) { s.replaceExisting = true; },
         {"src1/own.jpg", "dest/own.jpg"},
         {5, 0}},
        {"replacing a file another picture links, collect",
         ToolTypeCollect,
         [](auto& s, auto&) { s.replaceExisting = true; },
         {"dest/own.jpg", "src1/own.jpg"},
         {0, 5}},
        {"replacing a linked file, also when that row is not ready",
         ToolTypeCopy,
         [](auto& s, auto& r) {
             // The row for dest/own.jpg is itself excluded and gets 6, yet its picture still shows
             // that file, so src1/own.jpg may not replace it and gets 5.
             s.replaceExisting = true;
             s.excludeImagesInFolder = s.exclusionFolderChosen = true;
             s.exclusionFolderPath = r.filePath("dest");
         },
         {"src1/own.jpg", "dest/own.jpg"},
         {5, 6}},
    };
    for (const PreScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinkPreScanSettings s = settings(c.tool);
        // Changes the common settings before the scan; cases without a change pass a function that
        // does nothing.
        c.adjust(s, root);
        std::vector<PicInfo> rows = rowsFor(c.rows);
        ScanForLinkOperation(rows, long(rows.size()), s);
        std::vector<long> states;
        for (const PicInfo& row : rows) states.push_back(row.link_relinkStatus);
        EXPECT_EQ(states, c.expected);
    }
}

TEST_F(LinkPreScanTest, SwitchingToolsRescansAndKeepsInventoryStates) {
    std::vector<PicInfo> rows = rowsFor({"src1/n.jpg", "1:src1/a.jpg", "2:src1/gone.jpg"});
    LinkPreScanSettings s = settings(ToolTypeMove);
    // Left on for both scans: the move ignores it and finds a duplicate, while the copy may
    // replace n.jpg and is ready.
    s.replaceExisting = true;
    ScanForLinkOperation(rows, 3, s);
    EXPECT_EQ(rows[0].link_relinkStatus, LinkRowStatusDuplicate);
    s.toolsType = ToolTypeCopy;
    // Scans the rows that still hold the states of the first scan. A state set by a scan is worked
    // out again, but the inventory's 1 and 2 stay.
    ScanForLinkOperation(rows, 3, s);
    EXPECT_EQ(rows[0].link_relinkStatus, LinkRowStatusReady);
    EXPECT_EQ(rows[1].link_relinkStatus, LinkRowStatusNoDiskFile);
    EXPECT_EQ(rows[2].link_relinkStatus, LinkRowStatusMissing);
}

// With the test's folder as the home: a file in a hidden folder of it, or
// that is no picture, says so and is left out; so is every row when the
// destination is such a folder. The inventory's own states stay.
TEST_F(LinkPreScanTest, FilesAndDestinationsTheToolsLeaveAlone) {
    // Has to stay in scope for both scans, as .ssh is protected here by lying in the home folder.
    const ScopedHome home(root.path());
    touch(".ssh/key.jpg");
    touch("src1/notes.txt");
    // A link in an ordinary folder that points into the hidden one: its row is judged by the
    // target and gets the same state as the key itself.
    ASSERT_TRUE(QFile::link(root.filePath(".ssh/key.jpg"), root.filePath("src1/key.jpg")));
    std::vector<PicInfo> rows =
        rowsFor({"src1/a.jpg", ".ssh/key.jpg", "src1/notes.txt", "src1/key.jpg", "2:.ssh/gone.jpg"});
    // The last row lies in the hidden folder too but came with the inventory state 2, which is
    // kept.
    ScanForLinkOperation(rows, 5, settings(ToolTypeMove));
    std::vector<long> states;
    for (const PicInfo& row : rows) states.push_back(row.link_relinkStatus);
    EXPECT_EQ(states, (std::vector<long>{LinkRowStatusReady, LinkRowStatusInHiddenFolder, LinkRowStatusNotAPictureFile,
                                         LinkRowStatusInHiddenFolder, LinkRowStatusMissing}));

    QVariantMap values = LumoraGlobals::defaultPreferences(QDateTime::currentDateTime());
    values[SettingsKey::toolsType] = qint64(ToolTypeCopy);
    values[SettingsKey::linkDestFolderChosen] = true;
    values[SettingsKey::linkDestFolderPath] = root.filePath(".ssh");
    ScanForLinkOperation(rows, 5, LinkPreScanSettingsFrom(PreferencesSnapshot(values)));
    // This row was ready in the first scan with the same file; the destination alone changes its
    // state.
    EXPECT_EQ(rows[0].link_relinkStatus, LinkRowStatusProtectedDestination);
    EXPECT_EQ(rows[4].link_relinkStatus, LinkRowStatusMissing);
}

TEST_F(LinkPreScanTest, SettingsComeFromThePreferencesAndTheDestinationIsProbed) {
    QVariantMap values = LumoraGlobals::defaultPreferences(QDateTime::currentDateTime());
    values[SettingsKey::toolsType] = qint64(ToolTypeCollect);
    values[SettingsKey::linkDestFolderChosen] = true;
    values[SettingsKey::linkDestFolderPath] = root.filePath("dest");
    values[SettingsKey::linkReplaceExistingFiles] = true;
    values[SettingsKey::relinkExcludeImagesWithExtension] = true;
    values[SettingsKey::relinkExcludeImagesWithExtensionText] = "jpg";
    const LinkPreScanSettings s = LinkPreScanSettingsFrom(PreferencesSnapshot(values));
    EXPECT_EQ(s.toolsType, ToolTypeCollect);
    EXPECT_EQ(s.destinationPath, root.filePath("dest"));
    EXPECT_TRUE(s.replaceExisting);
    EXPECT_EQ(s.excludedExtensionText, "jpg");
    EXPECT_EQ(s.destinationCase, ProbeFolderCase(root.filePath("dest")));
    // The folder exists and can be written to, so the probe has to reach an answer.
    EXPECT_NE(s.destinationCase, FolderCase::Unknown);
    // The probe leaves nothing behind.
    EXPECT_EQ(QDir(root.filePath("dest")).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // The path is still set, but a folder that is not chosen is not probed, and the case rule
    // stays unknown.
    values[SettingsKey::linkDestFolderChosen] = false;
    EXPECT_EQ(LinkPreScanSettingsFrom(PreferencesSnapshot(values)).destinationCase, FolderCase::Unknown);
}

}  // namespace
