/*
 * Runs real swap scans over a temporary folder tree and checks which file each row gets. A request
 * names the folder, the name rules and the rows; the job walks the folder and reports to a sink,
 * first row results and then one end notice that supplies the status text. Around the scan,
 * SwapFolderFor picks the folder from the preferences, PreScanSwapRows marks the rows and
 * SwapScanRowsFrom turns them into scan rows. The tree holds decoys such as a hidden folder, a
 * link, and a folder with a picture's name.
 */
#include "tools/link/LinkRowStatus.h"
#include "tools/link/SwapScan.h"

#include "PluginFixture.h"
#include "RunToEnd.h"
#include "ScopedHome.h"
#include "core/settings/SettingsKeys.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Keeps the last result for each picture id, so a row reported more than once is judged by its
// final state.
struct RecordingSwapSink : SwapScanSink {
    void applySwapRowResult(const SwapRowResult& result) override {
        // The end notice closes the scan, so a row result arriving after it breaks the contract.
        EXPECT_FALSE(ended) << "a row result after the end";
        last[result.pictureID] = result;
    }
    void swapScanEnded(const SwapScanEnd& end) override {
        ended = true;
        // The parameter hides the field of the same name, hence the explicit this.
        this->end = end;
    }
    QMap<long, SwapRowResult> last;
    bool ended = false;
    SwapScanEnd end;
};

class SwapScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        ASSERT_TRUE(root.isValid());
        swap = root.filePath("swap");
        // The tree has one trap per rule: a hidden folder, two files named same.jpg, a folder
        // called dir.jpg, and two files that differ in extension alone. The files are empty, which
        // does not stop pictures from being found.
        for (const char* path : {"swap/photo.jpg", "swap/photo_hi.tif", "swap/sub/deep.jpg", "swap/.hidden/x.jpg",
                                 "swap/own.jpg", "swap/a/same.jpg", "swap/b/same.jpg", "swap/dir.jpg/inner.png",
                                 "swap/other.gif", "swap/other.jpg", "elsewhere/target.jpg", "layout/photo.jpg"})
            touch(path);
        // The target exists, so the link works; when the row for link.jpg finds nothing, the
        // reason is that it is a link and not that it is broken.
        ASSERT_EQ(::symlink(QFile::encodeName(root.filePath("elsewhere/target.jpg")).constData(),
                            QFile::encodeName(root.filePath("swap/link.jpg")).constData()),
                  0);
    }

    // Creates the parent folders as well. The file is closed when it goes out of scope.
    void touch(const QString& relative) {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The file need not exist: most layout rows here are just names to look for.
    SwapScanRow row(long id, const QString& relative) {
        const QString path = root.filePath(relative);
        return {id, path, QFileInfo(path).fileName()};
    }

    RecordingSwapSink scan(SwapScanRequest request) {
        // The job reports into this object, so it is declared first and outlives the job.
        RecordingSwapSink sink;
        auto job = CreateSwapScanJob(std::move(request), sink);
        RunToEnd(*job);
        EXPECT_TRUE(sink.ended);
        return sink;
    }

    QTemporaryDir root;
    QString swap;
};

TEST_F(SwapScanTest, RowsAreFoundByNameOrAsTheirOwnFile) {
    SwapScanRequest request;
    // The second value says whether subfolders are searched.
    request.place = {swap, true};
    request.rows = {row(1, "layout/photo.jpg"), row(2, "layout/deep.jpg"),    row(3, "layout/x.jpg"),
                    row(4, "layout/link.jpg"),  row(5, "layout/dir.jpg"),     row(6, "swap/own.jpg"),
                    row(7, "layout/same.jpg"),  row(8, "layout/nothing.jpg"), row(9, "layout/PHOTO.JPG")};
    const RecordingSwapSink sink = scan(request);

    const QMap<long, SwapRowResult> expected = {
        {1, {1, LinkRowStatusSwapFound, swap + "/photo.jpg"}},
        {2, {2, LinkRowStatusSwapFound, swap + "/sub/deep.jpg"}},
        {3, {3, LinkRowStatusSwapNotFound, {}}},  // hidden folder
        {4, {4, LinkRowStatusSwapNotFound, {}}},  // a link is no candidate
        {5, {5, LinkRowStatusSwapNotFound, {}}},  // a folder is no candidate
        {6, {6, LinkRowStatusSwapSameFile, swap + "/own.jpg"}},
        {7, {7, LinkRowStatusSwapFound, swap + "/a/same.jpg"}},  // the first the walk meets
        {8, {8, LinkRowStatusSwapNotFound, {}}},
        {9, {9, LinkRowStatusSwapFound, swap + "/photo.jpg"}},  // case ignored by default
    };
    // Comparing whole maps also catches a row without a result and a result for an id that was not
    // asked for.
    EXPECT_EQ(sink.last, expected);
    EXPECT_FALSE(sink.end.canceled);
    EXPECT_TRUE(sink.end.folderScanned);
    EXPECT_EQ(SwapScanStatusText(sink.end), QStringLiteral("\U00100185 Completed"));
}

TEST_F(SwapScanTest, OptionsOfTheRequestShapeTheScan) {
    SwapScanRequest request;
    // With subfolders off, sub/deep.jpg is out of reach; with case counting, PHOTO.JPG no longer
    // finds photo.jpg. Both rows are found in the test above.
    request.place = {swap, false};
    request.rules.ignoreCase = false;
    request.rows = {row(1, "layout/deep.jpg"), row(2, "layout/PHOTO.JPG")};
    RecordingSwapSink sink = scan(request);
    EXPECT_EQ(sink.last[1].status, LinkRowStatusSwapNotFound);
    EXPECT_EQ(sink.last[2].status, LinkRowStatusSwapNotFound);

    // Starting from an empty request drops the case rule and folder choice of the first half.
    request = {};
    request.place = {swap, true};
    // photo_hi.tif in the folder and photo_lo.tif in the row both become photo.tif, so row 1 gets
    // photo_hi.tif.
    request.rules.toNameSuffix = true;
    request.rules.suffixText = "_hi";
    request.rules.insteadOfSuffixText = "_lo";
    request.rows = {row(1, "layout/photo_lo.tif"), row(2, "layout/photo.jpg")};
    sink = scan(request);
    EXPECT_EQ(sink.last[1], (SwapRowResult{1, LinkRowStatusSwapFound, swap + "/photo_hi.tif"}));
    EXPECT_EQ(sink.last[2].status, LinkRowStatusSwapNotFound);  // lacks the _lo the rule needs
}

// other.gif is met before other.jpg, the row's own file: the found file
// stays, whatever order the folder lists them in.
TEST_F(SwapScanTest, MeetingTheRowsOwnFileNeverTakesAFoundFileAway) {
    SwapScanRequest request;
    request.place = {swap, false};
    // Without extensions both files read as "other" and match the row, so the scan has to choose
    // between a real swap and the row's own picture.
    request.rules.ignoreFileExtensions = true;
    request.rows = {row(1, "swap/other.jpg")};
    const RecordingSwapSink sink = scan(request);
    EXPECT_EQ(sink.last[1], (SwapRowResult{1, LinkRowStatusSwapFound, swap + "/other.gif"}));
}

TEST_F(SwapScanTest, WithoutAUsableFolderNoFolderIsScanned) {
    // No folder, a folder that does not exist and a system folder are treated alike, and the rows
    // learn that there was no folder rather than that nothing was found.
    for (const QString& folder : {QString(), root.filePath("gone"), QStringLiteral("/usr/share")}) {
        SCOPED_TRACE(folder.toStdString());
        SwapScanRequest request;
        request.place = {folder, true};
        request.rows = {row(1, "layout/photo.jpg")};
        const RecordingSwapSink sink = scan(request);
        EXPECT_EQ(sink.last[1].status, LinkRowStatusNoSwapFolder);
        EXPECT_FALSE(sink.end.folderScanned);
        EXPECT_EQ(SwapScanStatusText(sink.end), QStringLiteral("No folder scanned"));
    }
}

TEST_F(SwapScanTest, ACanceledScanLeavesUnfoundRowsNotFound) {
    SwapScanRequest request;
    request.place = {swap, true};
    request.rows = {row(1, "layout/photo.jpg")};
    RecordingSwapSink sink;
    auto job = CreateSwapScanJob(request, sink);
    // Canceled before the start, so the result does not depend on timing. Without the cancel this
    // row would find photo.jpg, and the sink must still receive its end notice.
    job->cancel();
    job->start();
    RunToEnd(*job);
    EXPECT_EQ(sink.last[1].status, LinkRowStatusSwapNotFound);
    EXPECT_TRUE(sink.end.canceled);
    EXPECT_EQ(SwapScanStatusText(sink.end), QStringLiteral("\U00100184 Canceled"));
}

// A row whose own file lies in a hidden folder of the home says so and is
// not scanned for; a file that is no picture is never found for a row.
TEST_F(SwapScanTest, FilesTheToolsLeaveAloneAreNeitherScannedForNorFound) {
    // With the test root as home, .ssh below becomes a hidden folder of the home.
    const ScopedHome home(root.path());
    touch(".ssh/photo.jpg");
    touch("layout/notes.jpg");
    // Once extensions are ignored, notes.txt fits the row notes.jpg by name, so the name alone
    // cannot keep it out.
    QFile notes(root.filePath("swap/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("a shopping list\n");
    notes.close();
    std::vector<PicInfo> rows(3);
    const char* const paths[] = {"layout/photo.jpg", ".ssh/photo.jpg", "layout/notes.jpg"};
    for (long i = 0; i < 3; ++i) {
        rows[i].pictureID = i + 1;
        rows[i].pictureInternalType = PictureInternalTypeExternalFile;
        rows[i].filePathString = root.filePath(QString::fromLatin1(paths[i]));
        rows[i].fileNameString = QFileInfo(rows[i].filePathString).fileName();
    }
    // The last argument says that a swap folder is available. The hidden row gets its own status
    // instead of Ready.
    PreScanSwapRows(rows, 3, true);
    EXPECT_EQ(rows[0].link_relinkStatus, LinkRowStatusReady);
    EXPECT_EQ(rows[1].link_relinkStatus, LinkRowStatusInHiddenFolder);

    SwapScanRequest request;
    request.place = {swap, true};
    request.rules.ignoreFileExtensions = true;
    request.rows = SwapScanRowsFrom(rows, 3);
    const RecordingSwapSink sink = scan(request);
    // Id 2 is left out on purpose: the comparison fails if the hidden row is reported at all.
    const QMap<long, SwapRowResult> expected = {
        {1, {1, LinkRowStatusSwapFound, swap + "/photo.jpg"}},
        {3, {3, LinkRowStatusSwapNotFound, {}}},
    };
    EXPECT_EQ(sink.last, expected);
}

TEST_F(SwapScanTest, TheFolderComesFromTheFolderType) {
    QVariantMap values = LumoraGlobals::defaultPreferences(QDateTime::currentDateTime());
    const QString project = root.filePath("layout/photo.jpg");  // any existing file stands for the project
    values[SettingsKey::swapIncludeSubfoldersInDocumentFolder] = false;
    EXPECT_EQ(SwapFolderFor(PreferencesSnapshot(values), project), (SwapFolder{root.filePath("layout"), false}));
    EXPECT_EQ(SwapFolderFor(PreferencesSnapshot(values), QString()), SwapFolder{});
    // A folder given in place of a project file yields no swap folder, just like an empty path.
    EXPECT_EQ(SwapFolderFor(PreferencesSnapshot(values), root.filePath("layout")), SwapFolder{});

    values[SettingsKey::swapFolderType] = qint64(1);
    values[SettingsKey::swapCustomFolderPath] = swap;
    // The custom path alone is not enough; it counts once the chosen flag is set as well.
    EXPECT_EQ(SwapFolderFor(PreferencesSnapshot(values), project), SwapFolder{});
    values[SettingsKey::swapCustomFolderChosen] = true;
    // The true comes from the custom folder's own subfolder option; the false set above belongs to
    // the document folder.
    EXPECT_EQ(SwapFolderFor(PreferencesSnapshot(values), project), (SwapFolder{swap, true}));

    std::vector<PicInfo> rows(3);
    // A leftover status on one row shows that the pre-scan overwrites what an earlier run stored.
    // The second call then takes the same rows from NoSwapFolder to Ready.
    rows[1].link_relinkStatus = LinkRowStatusMissing;
    PreScanSwapRows(rows, 3, false);
    for (const PicInfo& r : rows) EXPECT_EQ(r.link_relinkStatus, LinkRowStatusNoSwapFolder);
    PreScanSwapRows(rows, 3, true);
    for (const PicInfo& r : rows) EXPECT_EQ(r.link_relinkStatus, LinkRowStatusReady);
}

}  // namespace
