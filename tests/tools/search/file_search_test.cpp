/*
 * Tests the file search from the inside out: first the plain folder walk over real files in
 * temporary folders, then the bookkeeping of candidates on the tools rows, then the choice of
 * places to search, and last whole runs through FileSearchEngine. The walk reports each hit under
 * the entry number of a wanted picture, and that number leads back to a row. In the engine tests
 * the fixture owns the rows, their count, the settings map and the flags, while the engine works
 * on them through pointers and callbacks. Findings arrive through the main thread's event loop, so
 * what a test does between starting a search and waiting for it comes before any finding is
 * applied.
 */
#include "tools/search/FileSearch.h"
#include "tools/search/FileSearchEngine.h"
#include "tools/search/FileSearchWalk.h"

#include "PluginFixture.h"
#include "Touch.h"
#include "WaitFor.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "tools/match/SkippedFolders.h"
#include "tools/relink/PictureRelinker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// The file has to be open for setFileTime to work. ReadWrite keeps the content but creates a file
// that does not exist, so a mistyped path gives a new file instead of a failure. A failed ASSERT
// here only leaves this helper; the calling test goes on.
void SetModified(const QString& path, const QDateTime& when) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// A tree with the traps a real disk has: links in a loop, a link to a file,
// a dangling link, a hidden folder, a folder without permissions and a name
// that is not UTF-8.
class SearchTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        Touch(root + "/photo.jpg");
        Touch(root + "/photo.txt");
        Touch(root + "/sub/photo.tif");
        Touch(root + "/sub/deeper/my_photo.jpg");
        Touch(root + "/.hidden/photo.jpg");
        Touch(root + "/locked/photo.jpg");
        // The link targets are relative to the folder that holds the link: "." makes loop point at
        // the root itself, and ".." makes sub/back point at the root from one level down. A walk
        // that followed either would meet the same files again and again.
        ASSERT_EQ(::symlink(".", QFile::encodeName(root + "/loop").constData()), 0);
        ASSERT_EQ(::symlink("..", QFile::encodeName(root + "/sub/back").constData()), 0);
        ASSERT_EQ(::symlink("photo.jpg", QFile::encodeName(root + "/link_photo.jpg").constData()), 0);
        ASSERT_EQ(::symlink("gone.jpg", QFile::encodeName(root + "/dangling_photo.jpg").constData()), 0);
        // Built as a byte string because a QString could not carry the lone 0xff byte through to
        // the disk unchanged. The hex escape ends at the underscore, which is no hex digit. The
        // name contains "photo.jpg", so it would be a hit if the walk reported it; the expected
        // sets leave it out.
        const std::string badName = QFile::encodeName(root).toStdString() + "/bad\xff_photo.jpg";
        const int fd = ::open(badName.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        // Has to come after the Touch calls, since nothing can be created in the folder once its
        // permissions are gone.
        ASSERT_EQ(::chmod(QFile::encodeName(root + "/locked").constData(), 0), 0);
    }
    // Runs before the members are destroyed. Without the permissions back, QTemporaryDir could not
    // empty the locked folder for an ordinary user, and the tree would stay on the disk.
    void TearDown() override { ::chmod(QFile::encodeName(root + "/locked").constData(), 0755); }

    // The one wanted name gets entry number 0. No folder in the tree is called "pictures", and the
    // tests still expect hits, so the old folder name has no say unless matchFileAndFolder is set.
    FolderSearchRequest Request(const QString& wanted = "photo.jpg") const {
        FolderSearchRequest request;
        request.folder = root;
        request.onlyImageFiles = true;
        request.wanted = {{0, wanted, "pictures"}};
        return request;
    }

    struct Found {
        long entry;
        QString path;
        long score;
    };
    // Runs one walk in locate mode and collects what the sink reports. The callback writes to a
    // local list by reference, which works because the walk is over before the list is returned.
    // By default shouldStop is an empty function, so the walk has to cope with a sink that has
    // none.
    static QList<Found> Walk(const FolderSearchRequest& request, std::function<bool()> stop = {}) {
        QList<Found> found;
        FolderWalkSink sink;
        sink.shouldStop = std::move(stop);
        sink.candidateFound = [&](long entry, const QString& path, long score) { found.append({entry, path, score}); };
        EXPECT_TRUE(WalkFolderForSearch(request, sink).isEmpty()) << "locate mode returns no find-one results";
        return found;
    }
    // A set hides repeats and order. A test that cares about a file being reported twice has to
    // compare the size of the list as well.
    static QSet<QString> Paths(const QList<Found>& found) {
        QSet<QString> paths;
        for (const Found& f : found) paths.insert(f.path);
        return paths;
    }
    // Root reads a folder without permissions; anyone else is refused.
    QSet<QString> LockedFolderFinds() const {
        return ::geteuid() == 0 ? QSet<QString>{root + "/locked/photo.jpg"} : QSet<QString>{};
    }

    QTemporaryDir dir;
    QString root;
};

// Of the names that contain "photo", photo.txt falls to the image filter, the copy in .hidden to
// the hidden folder, and link_photo.jpg and dangling_photo.jpg to being links. photo.tif counts as
// a hit although its extension differs from the wanted one.
TEST_F(SearchTree, RecursiveWalkFindsRealFilesOnlyAndSurvivesTraps) {
    const QList<Found> found = Walk(Request());
    const QSet<QString> expected =
        QSet<QString>{root + "/photo.jpg", root + "/sub/photo.tif", root + "/sub/deeper/my_photo.jpg"} +
        LockedFolderFinds();
    EXPECT_EQ(Paths(found), expected);
    EXPECT_EQ(found.size(), expected.size()) << "every file once, though links lead back into the tree";
    for (const Found& f : found) {
        EXPECT_TRUE(QFileInfo::exists(f.path)) << f.path.toStdString();
        // Score 1 is for the wanted file name itself, 2 for a looser hit: photo.tif has another
        // extension, and my_photo.jpg only contains the name. Lower is better, and the candidate
        // lists are later sorted by this number.
        EXPECT_EQ(f.score, f.path.endsWith("/photo.jpg") ? 1 : 2) << f.path.toStdString();
    }
}

// link_photo.jpg lies in the same folder and contains the wanted name, so this also shows that a
// link to a file is not reported beside the file.
TEST_F(SearchTree, WithoutSubfoldersOnlyTheFolderItself) {
    FolderSearchRequest request = Request();
    request.recursive = false;
    EXPECT_EQ(Paths(Walk(request)), QSet<QString>{root + "/photo.jpg"});
}

// The wanted name has no extension, so photo.jpg and photo.txt match equally well and only the
// filter can tell them apart.
TEST_F(SearchTree, OnlyImageFilesFilter) {
    FolderSearchRequest request = Request("photo");
    request.recursive = false;
    EXPECT_EQ(Paths(Walk(request)), QSet<QString>{root + "/photo.jpg"});
    request.onlyImageFiles = false;
    EXPECT_EQ(Paths(Walk(request)), (QSet<QString>{root + "/photo.jpg", root + "/photo.txt"}));
}

// Three cases around one date: photo.jpg is a day older, photo.tif has exactly that time, and
// my_photo.jpg keeps the time of its creation in SetUp, long after 2020. Only the last may pass,
// plus the file in the locked folder where it can be read, as that one is new too.
TEST_F(SearchTree, ModifiedAfterFilterIsStrict) {
    const QDateTime date(QDate(2020, 6, 1), QTime(12, 0), Qt::UTC);
    SetModified(root + "/photo.jpg", date.addDays(-1));
    SetModified(root + "/sub/photo.tif", date);  // not strictly later
    FolderSearchRequest request = Request();
    request.onlyModifiedAfter = true;
    request.modifiedAfter = date;
    EXPECT_EQ(Paths(Walk(request)), QSet<QString>{root + "/sub/deeper/my_photo.jpg"} + LockedFolderFinds());

    EXPECT_FALSE(WasFileModifiedAfterDate(root + "/photo.jpg", date));
    EXPECT_TRUE(WasFileModifiedAfterDate(root + "/sub/deeper/my_photo.jpg", date));
    // A file that is not there and an invalid date both count as "not modified after", so neither
    // lets a file through the filter.
    EXPECT_FALSE(WasFileModifiedAfterDate(root + "/no_such.jpg", date));
    EXPECT_FALSE(WasFileModifiedAfterDate(root + "/photo.jpg", QDateTime()));
}

// The same tree and the same hits as in the recursive walk, but with locateMode off they come back
// as the return value, and the callback must stay silent even though it is set.
TEST_F(SearchTree, FindOneModeReturnsResultsInsteadOfPosting) {
    FolderSearchRequest request = Request();
    request.locateMode = false;
    request.wanted = {{0, "photo.jpg", QString()}};
    FolderWalkSink sink;
    bool posted = false;
    sink.candidateFound = [&](long, const QString&, long) { posted = true; };
    const QList<SearchResult> results = WalkFolderForSearch(request, sink);
    QSet<QString> paths;
    for (const SearchResult& r : results) paths.insert(r.searchResultFilePath);
    const QSet<QString> expected =
        QSet<QString>{root + "/photo.jpg", root + "/sub/photo.tif", root + "/sub/deeper/my_photo.jpg"} +
        LockedFolderFinds();
    EXPECT_EQ(paths, expected);
    EXPECT_FALSE(posted);
}

// The image files the walk can reach here match both wanted names, so the outcome does not depend
// on which file comes first: entry 0 is reported, the callback sets stop, and the walk has to ask
// shouldStop again before it tries entry 1 on that file.
TEST_F(SearchTree, StopEndsTheWalkAtTheNextCheck) {
    bool stop = false;
    FolderSearchRequest request = Request();
    request.wanted = {{0, "photo.jpg", "x"}, {1, "photo", "x"}};
    FolderWalkSink sink;
    QList<long> entries;
    sink.shouldStop = [&] { return stop; };
    sink.candidateFound = [&](long entry, const QString&, long) {
        entries.append(entry);
        stop = true;
    };
    WalkFolderForSearch(request, sink);
    EXPECT_EQ(entries, QList<long>{0}) << "the second wanted name of the same file is not scored";
}

// The file name alone would match in both folders. The old folder "Artwork" and the found folder
// "Art" are not equal but still count as a match, while "Photos" does not.
TEST(FileSearchWalk, MatchFileAndFolderNeedsTheOldFolderName) {
    QTemporaryDir dir;
    Touch(dir.path() + "/Art/photo.jpg");
    Touch(dir.path() + "/Photos/photo.jpg");
    FolderSearchRequest request;
    request.folder = dir.path();
    request.matchFileAndFolder = true;
    request.wanted = {{3, "photo.jpg", "Artwork"}};
    QStringList paths;
    FolderWalkSink sink;
    sink.candidateFound = [&](long entry, const QString& path, long) {
        // The only wanted item carries the number 3, which shows that the walk hands back the
        // number it was given and not a position in the list.
        EXPECT_EQ(entry, 3);
        paths << path;
    };
    WalkFolderForSearch(request, sink);
    EXPECT_EQ(paths, QStringList{dir.path() + "/Art/photo.jpg"});

    paths.clear();
    // The folder name has to be read as "Art" and not as the empty text after the last slash, and
    // the reported path must not contain a double slash.
    request.folder = dir.path() + "/Art/";  // the searched folder itself, written with a trailing slash
    WalkFolderForSearch(request, sink);
    EXPECT_EQ(paths, QStringList{dir.path() + "/Art/photo.jpg"});
}

// The extension is read from the last part of the path and without regard to case: "jpg" without a
// dot is no extension, and the dot in "/a.jpg/photo" belongs to a folder. System paths match by
// whole parts from the start of the path, so "/usrdata" is not under "/usr", and a "usr" further
// down does not count.
TEST(FileSearchFilters, ImageExtensionsAndSystemPaths) {
    EXPECT_TRUE(IsImageFileAtURL("/a/b/photo.JPG"));
    EXPECT_TRUE(IsImageFileAtURL("/a/raw.3fr"));
    EXPECT_FALSE(IsImageFileAtURL("/a/photo.txt"));
    EXPECT_FALSE(IsImageFileAtURL("/a/jpg"));
    EXPECT_FALSE(IsImageFileAtURL("/a.jpg/photo"));
    EXPECT_TRUE(IsUnderSystemPath("/usr"));
    EXPECT_TRUE(IsUnderSystemPath("/proc/1/root"));
    EXPECT_FALSE(IsUnderSystemPath("/usrdata/photo.jpg"));
    EXPECT_FALSE(IsUnderSystemPath("/home/ann/usr/photo.jpg"));
}

// Candidate lists of the tools rows.

PicInfo Row(long status, const QString& path, long pictureID = 0) {
    // The file name is cut from the path, so the two always agree. Rows made without an ID share
    // the ID 0; a test that moves rows about has to give them different ones.
    PicInfo row;
    row.pictureID = pictureID;
    row.pictureStatus = status;
    row.filePathString = path;
    row.fileNameString = QFileInfo(path).fileName();
    return row;
}

// The count of 2 hides the third row although it is missing, and the first row is not missing, so
// one entry remains. It remembers row index 1 and picture ID 2, which is how findings get back to
// the row later.
TEST(FileSearchRecords, EntriesForMissingRowsOnlyWhichAreResetForTheRun) {
    std::vector<PicInfo> rows = {Row(PictureStatusOK, "/a/ok.jpg", 1), Row(PictureStatusMissing, "/a/gone.jpg", 2),
                                 Row(PictureStatusMissing, "/a/past_count.jpg", 3)};
    // Leftovers of an earlier search. Building the entries has to clear them, or old candidates
    // would be mixed with those of the new run.
    rows[1].search_FoundList = {{"/old.jpg", 1}};
    rows[1].search_foundShownIndex = 4;
    const QList<MissingImageEntry> entries = BuildMissingImageEntries(rows, 2);
    EXPECT_EQ(entries, (QList<MissingImageEntry>{{"gone.jpg", 1, "/a/gone.jpg", 0, false, 2}}));
    EXPECT_TRUE(rows[1].search_FoundList.isEmpty());
    EXPECT_EQ(rows[1].search_foundShownIndex, 0);
    EXPECT_EQ(rows[1].search_foundStatus, SearchRowStatusSearching);
    EXPECT_EQ(rows[0].search_foundStatus, SearchRowStatusReady);
}

// The limit goes by arrival and not by quality: numbers 33 and 38 have the best score, 1, but come
// after the first thirty and are dropped. Sorted by score, the list starts with 3, 8, 13, 18, 23,
// 28 (score 1), then 1, 4, 6, 9 and so on (score 2), then the ones with 101, and last those with
// 102.
TEST(FileSearchRecords, FirstThirtyCandidatesKeptThenSortedStably) {
    std::vector<PicInfo> rows = {Row(PictureStatusMissing, "/a/photo.jpg"), Row(PictureStatusMissing, "/a/x.jpg")};
    QList<MissingImageEntry> entries = BuildMissingImageEntries(rows, 2);
    const long scores[] = {102, 2, 101, 1, 2};
    for (int i = 0; i < 40; ++i)
        RecordFoundCandidate(entries[0], rows[0], QString("/found/%1.jpg").arg(i), scores[i % 5]);
    EXPECT_EQ(entries[0].totalFoundCount, kMaxFoundCandidates);
    ASSERT_EQ(rows[0].search_FoundList.size(), kMaxFoundCandidates);
    EXPECT_EQ(rows[0].search_foundStatus, SearchRowStatusFound);

    FinishSearchedFolder(entries, rows, 2);
    const QList<FoundCandidate>& list = rows[0].search_FoundList;
    // Each file is named after its place in the order of arrival, so "/found/17.jpg" gives back
    // 17. Comparing these numbers between neighbours with equal scores shows whether the sort was
    // stable.
    for (qsizetype i = 1; i < list.size(); ++i) {
        ASSERT_LE(list[i - 1].foundMatchType, list[i].foundMatchType);
        if (list[i - 1].foundMatchType == list[i].foundMatchType) {
            const int before = QFileInfo(list[i - 1].foundFilePath).baseName().toInt();
            const int after = QFileInfo(list[i].foundFilePath).baseName().toInt();
            EXPECT_LT(before, after) << "equal scores keep the order found";
        }
    }
    for (const FoundCandidate& c : list) EXPECT_LT(QFileInfo(c.foundFilePath).baseName().toInt(), 30);
    // No candidate was recorded for the second row, so finishing the folder turns it from
    // searching to not found.
    EXPECT_EQ(rows[1].search_foundStatus, SearchRowStatusNotFound);
}

// An entry stores both a row index and a picture ID, and the index may be out of date. Picture 7
// starts at index 0; after the swap the entry has to lead to index 1. With a count of 1 that row
// is out of reach, and the answer is null although the vector still holds it.
TEST(FileSearchRecords, RowsAreFoundAgainByPictureAfterARebuild) {
    std::vector<PicInfo> rows = {Row(PictureStatusMissing, "/a/photo.jpg", 7),
                                 Row(PictureStatusMissing, "/a/x.jpg", 8)};
    const QList<MissingImageEntry> entries = BuildMissingImageEntries(rows, 2);
    std::swap(rows[0], rows[1]);  // re-sorted meanwhile
    EXPECT_EQ(RowForEntry(entries[0], rows, 2), &rows[1]);
    EXPECT_EQ(RowForEntry(entries[0], rows, 1), nullptr) << "past the count";
    rows.erase(rows.begin() + 1);  // the picture left the list
    EXPECT_EQ(RowForEntry(entries[0], rows, 1), nullptr);
    // Row 0 now belongs to picture 8 and stands at the very index the entry for picture 7
    // remembers. Going by the index alone would mark the wrong picture as not found.
    rows[0].search_foundStatus = SearchRowStatusReady;
    FinishSearchedFolder({entries[0]}, rows, 1);
    EXPECT_EQ(rows[0].search_foundStatus, SearchRowStatusReady) << "another picture's row is not touched";
}

// Places.

PreferencesSnapshot Settings(QVariantMap overrides) {
    // Overrides are laid over the defaults, so a test names only the keys it is about and the rest
    // keep their default values.
    QVariantMap values = LumoraGlobals::defaultPreferences(QDateTime::currentDateTime());
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) values.insert(it.key(), it.value());
    return PreferencesSnapshot(values);
}

// The row number counts the fixed rows of the pop-up too. Row 0 stands for all volumes, rows 1 and
// 2 cannot be searched, and the volumes start at row 3: row 4 is index 4 - 3 = 1, "/media/usb".
// With two volumes the cloud folder is at row 6, and gives a place only when it is available.
TEST(SearchPlaces, VolumePopUpRows) {
    const QStringList volumes = {"/", "/media/usb"};
    struct Case {
        long row;
        bool iCloud;
        QList<SearchPlace> expected;
    };
    const Case cases[] = {
        {0, false, {{"/", true}, {"/media/usb", true}}},
        {1, false, {}},  // separator
        {2, false, {}},  // header
        {3, false, {{"/", true}}},
        {4, false, {{"/media/usb", true}}},
        {5, false, {}},
        {6, false, {}},
        {6, true, {{"/cloud", true}}},
    };
    for (const Case& c : cases) {
        const PreferencesSnapshot s = Settings({{SettingsKey::searchWhereType, 0},
                                                {SettingsKey::selectedVolumeRow, qint64(c.row)},
                                                {SettingsKey::volumeCount, 2}});
        EXPECT_EQ(SearchPlacesFor(s, QString(), volumes, c.iCloud, "/cloud"), c.expected) << "row " << c.row;
    }
    // The stored count says 5 but the list of volumes is empty, as it may be after drives were
    // removed. The list decides.
    EXPECT_TRUE(SearchPlacesFor(Settings({{SettingsKey::searchWhereType, 0},
                                          {SettingsKey::selectedVolumeRow, 0},
                                          {SettingsKey::volumeCount, 5}}),
                                QString(), {}, false, QString())
                    .isEmpty())
        << "a stale volume count never reads past the list";
}

// For a project the place is the folder that holds the project file, for a custom folder the
// stored path. Each kind has its own subfolder setting, which ends up as the second value of the
// place.
TEST(SearchPlaces, ProjectAndCustomFolders) {
    QTemporaryDir dir;
    Touch(dir.path() + "/layout.json");
    const PreferencesSnapshot project =
        Settings({{SettingsKey::searchWhereType, 1}, {SettingsKey::searchIncludeSubfoldersInDocumentFolder, false}});
    EXPECT_EQ(SearchPlacesFor(project, dir.path() + "/layout.json", {}, false, {}),
              (QList<SearchPlace>{{dir.path(), false}}));
    EXPECT_TRUE(SearchPlacesFor(project, dir.path(), {}, false, {}).isEmpty()) << "a folder is no project file";
    EXPECT_TRUE(SearchPlacesFor(project, QString(), {}, false, {}).isEmpty());
    EXPECT_FALSE(SearchPlaceIsUsable(project, QString()));

    const PreferencesSnapshot custom = Settings({{SettingsKey::searchWhereType, 2},
                                                 {SettingsKey::searchFolderChosen, true},
                                                 {SettingsKey::searchFolderPath, "/pics"},
                                                 {SettingsKey::otherMissingImagesSearchSubfolders, true}});
    EXPECT_EQ(SearchPlacesFor(custom, {}, {}, false, {}), (QList<SearchPlace>{{"/pics", true}}));
    // A stored path is not enough: while searchFolderChosen is false the path is ignored and the
    // place counts as unusable.
    const PreferencesSnapshot notChosen = Settings({{SettingsKey::searchWhereType, 2},
                                                    {SettingsKey::searchFolderChosen, false},
                                                    {SettingsKey::searchFolderPath, "/pics"}});
    EXPECT_TRUE(SearchPlacesFor(notChosen, {}, {}, false, {}).isEmpty());
    EXPECT_FALSE(SearchPlaceIsUsable(notChosen, {}));
}

// The third argument says whether there is a place to search, and it wins: when it is false both
// rows get NoSearchPlace, whatever the fourth says. The fourth only decides whether a picture that
// is not missing is marked as such or shown as ready.
TEST(SearchPlaces, PreSearchRowStatuses) {
    std::vector<PicInfo> rows = {Row(PictureStatusMissing, "/a.jpg"), Row(PictureStatusOK, "/b.jpg")};
    ApplyPreSearchRowStatuses(rows, 2, true, true);
    EXPECT_EQ(rows[0].search_foundStatus, SearchRowStatusReady);
    EXPECT_EQ(rows[1].search_foundStatus, SearchRowStatusNotMissing);
    ApplyPreSearchRowStatuses(rows, 2, true, false);
    EXPECT_EQ(rows[1].search_foundStatus, SearchRowStatusReady);
    ApplyPreSearchRowStatuses(rows, 2, false, true);
    EXPECT_EQ(rows[0].search_foundStatus, SearchRowStatusNoSearchPlace);
    EXPECT_EQ(rows[1].search_foundStatus, SearchRowStatusNoSearchPlace);
}

// Whole runs through the search object, with the findings applied on the
// main thread to rows it was given.

class SearchRun : public ::testing::Test {
protected:
    // The rows have different picture IDs, so a finding can be followed to its picture even after
    // a test has reordered them.
    void SetUp() override {
        lumora_test::App();
        ASSERT_TRUE(dir.isValid());
        rows = {Row(PictureStatusMissing, "/old/Artwork/photo.jpg", 11), Row(PictureStatusOK, "/old/ok.jpg", 12),
                Row(PictureStatusMissing, "/old/nowhere_to_be_found.png", 13)};
        count = 3;
        UseSettings({});
        // The engine gets pointers and callbacks instead of copies, so a change a test makes to
        // the rows or the settings map needs no further call to reach it. storeSetting writes into
        // the same map, which lets a test read back what the engine saved.
        FileSearchEnvironment environment;
        environment.toolsRows = &rows;
        environment.toolsCount = &count;
        environment.settings = [this] { return PreferencesSnapshot(values); };
        environment.storeSetting = [this](const PreferenceChange& change) { values.insert(change.key, change.value); };
        environment.projectPath = [] { return QString(); };
        environment.searchInProgress = &searching;
        environment.relinkingInProgress = &relinking;
        environment.selectedFindListRow = &selectedFindRow;
        engine = std::make_unique<FileSearchEngine>(environment);
        // The hooks are given by position: the first counts reloads, the fourth collects the end
        // of each run, and the others stay empty.
        engine->setHooks({[this] { ++reloads; }, {}, {}, [this](const SearchRunEnd& e) { ends << e; }, {}, {}});
    }
    // The order matters. Cancel first so that the walk stops early, then wait for the background
    // work, then let the events it posted to the main thread run while the engine and the rows
    // still exist.
    void TearDown() override {
        engine->cancelSearch();
        engine->waitForQueuedWork();
        QCoreApplication::processEvents();
        // The list of ends and the reload counter are declared after the engine, so they would be
        // destroyed before it. Dropping the engine here makes sure its hooks never write to
        // members that are gone.
        engine.reset();
    }
    // Replaces the whole map, including whatever the engine has stored and a toolsType set
    // earlier. The overrides go in last, so they also win over the custom folder set here.
    void UseSettings(QVariantMap overrides) {
        values = LumoraGlobals::defaultPreferences(QDateTime::currentDateTime());
        values.insert(SettingsKey::searchWhereType, 2);
        values.insert(SettingsKey::searchFolderChosen, true);
        values.insert(SettingsKey::searchFolderPath, dir.path());
        values.insert(SettingsKey::searchOnlyImageFiles, true);
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) values.insert(it.key(), it.value());
    }
    // Counts the ends since the list was last cleared. Before waiting for a second run a test has
    // to clear the list, or the first end satisfies the wait at once.
    bool WaitForEnd(qsizetype n = 1) {
        return WaitFor([&] { return ends.size() >= n; });
    }
    // Many matching files, so that a cancel lands while the walk is busy.
    void MakeLargeTree() {
        // Makes 40 x 100 = 4000 files. Names such as photo_3.jpg match "photo.jpg" loosely but not
        // exactly, which the live search test relies on.
        for (int folder = 0; folder < 40; ++folder)
            for (int file = 0; file < 100; ++file)
                Touch(QString("%1/f%2/photo_%3.jpg").arg(dir.path()).arg(folder).arg(file));
    }
    // Cuts off the temporary folder, so that a hit reads "/a/photo.jpg" whatever that folder is
    // called. Order and repeats are lost in the set.
    QSet<QString> FoundPaths(const PicInfo& row) const {
        QSet<QString> paths;
        for (const FoundCandidate& c : row.search_FoundList) paths.insert(c.foundFilePath.mid(dir.path().size()));
        return paths;
    }
    // Gives an empty set both for no hits and for no results at all; a test that must tell them
    // apart asks searchResults itself.
    QSet<QString> ResultPaths() const {
        QSet<QString> paths;
        if (engine->searchResults())
            for (const SearchResult& r : *engine->searchResults())
                paths.insert(r.searchResultFilePath.mid(dir.path().size()));
        return paths;
    }

    QTemporaryDir dir;
    std::vector<PicInfo> rows;
    long count = 0;
    QVariantMap values;
    std::atomic<bool> searching{false};
    std::atomic<bool> relinking{false};
    // Starts at a value other than -1, so that a test can see the engine clear the selection.
    long selectedFindRow = 5;
    std::unique_ptr<FileSearchEngine> engine;
    QList<SearchRunEnd> ends;
    int reloads = 0;
};

// The checks right after the start are not a race: the findings wait for the main thread's event
// loop, which does not run before WaitForEnd. The hit in folder b has to come first because of its
// score of 1; the other two share score 2, so only their scores are checked and not which is
// which.
TEST_F(SearchRun, LocateModeFillsTheMissingRows) {
    Touch(dir.path() + "/a/my_photo.jpg");
    Touch(dir.path() + "/b/photo.jpg");
    Touch(dir.path() + "/c/photo.tif");
    ASSERT_EQ(engine->startSearch(QString()), SearchStart::Started);
    EXPECT_TRUE(searching.load());
    EXPECT_TRUE(engine->isSearching());
    EXPECT_EQ(engine->searchStatusText(), QString::fromUtf8("Searching…"));
    EXPECT_EQ(engine->searchButtonTitle(), "Cancel");
    EXPECT_EQ(rows[0].search_foundStatus, SearchRowStatusSearching);
    ASSERT_TRUE(WaitForEnd());

    EXPECT_FALSE(ends[0].canceled);
    EXPECT_EQ(engine->searchStatusText(), QString::fromUtf8("\xF4\x80\x86\x85 Completed"));
    EXPECT_EQ(engine->searchButtonTitle(), "Search");
    EXPECT_FALSE(searching.load());
    const PicInfo& found = rows[0];
    EXPECT_EQ(found.search_foundStatus, SearchRowStatusFound);
    ASSERT_EQ(found.search_FoundList.size(), 3);
    EXPECT_EQ(found.search_FoundList[0], (FoundCandidate{dir.path() + "/b/photo.jpg", 1}));
    EXPECT_EQ(found.search_FoundList[1].foundMatchType, 2);
    EXPECT_EQ(found.search_FoundList[2].foundMatchType, 2);
    EXPECT_EQ(rows[1].search_foundStatus, SearchRowStatusReady) << "not missing, not searched";
    EXPECT_EQ(rows[2].search_foundStatus, SearchRowStatusNotFound);
    ASSERT_EQ(engine->missingImages().size(), 2);
    EXPECT_EQ(engine->missingImages()[0].totalFoundCount, 3);
    EXPECT_GT(reloads, 0);
}

// Each mode with each kind of match, over one small tree.
TEST_F(SearchRun, ModesByMatchKind) {
    Touch(dir.path() + "/a/photo.jpg");
    Touch(dir.path() + "/b/PHOTO.JPG");
    Touch(dir.path() + "/c/my_photo.jpg");
    Touch(dir.path() + "/d/phota.jpg");
    Touch(dir.path() + "/e/phxta.jpg");
    Touch(dir.path() + QString::fromUtf8("/f/phöto.png"));
    struct Case {
        const char* label;
        QVariantMap options;
        QSet<QString> expected;
    };
    const QSet<QString> equal = {"/a/photo.jpg", "/b/PHOTO.JPG"};
    const QSet<QString> contains = equal + QSet<QString>{"/c/my_photo.jpg", QString::fromUtf8("/f/phöto.png")};
    const Case cases[] = {
        {"exact", {{SettingsKey::searchMatchNameExactly, true}, {SettingsKey::searchFuzzyMatch, true}}, equal},
        {"exact, case kept",
         {{SettingsKey::searchMatchNameExactly, true}, {SettingsKey::searchIgnoreCase, false}},
         {"/a/photo.jpg"}},
        {"contains", {{SettingsKey::searchMatchNameExactly, false}}, contains},
        {"contains, diacritics kept",
         {{SettingsKey::searchMatchNameExactly, false}, {SettingsKey::searchIgnoreDiacriticals, false}},
         equal + QSet<QString>{"/c/my_photo.jpg"}},
        {"fuzzy 1",
         {{SettingsKey::searchMatchNameExactly, false},
          {SettingsKey::searchFuzzyMatch, true},
          {SettingsKey::searchFuzzyThreshold, 0}},
         contains + QSet<QString>{"/d/phota.jpg"}},
        {"fuzzy 2",
         {{SettingsKey::searchMatchNameExactly, false},
          {SettingsKey::searchFuzzyMatch, true},
          {SettingsKey::searchFuzzyThreshold, 1}},
         contains + QSet<QString>{"/d/phota.jpg", "/e/phxta.jpg"}},
    };
    for (const bool findOne : {false, true}) {
        for (const Case& c : cases) {
            UseSettings(c.options);
            // Set after UseSettings, which would otherwise wipe it. The same engine runs all the
            // cases one after another, so nothing from one run may leak into the next.
            values.insert(SettingsKey::toolsType, findOne ? 1 : 0);
            ends.clear();
            ASSERT_EQ(engine->startSearch("photo.jpg"), SearchStart::Started) << c.label;
            ASSERT_TRUE(WaitForEnd()) << c.label;
            EXPECT_EQ(findOne ? ResultPaths() : FoundPaths(rows[0]), c.expected)
                << c.label << (findOne ? " (find one)" : " (locate)");
            if (findOne) {
                EXPECT_EQ(ends[0].totalMatches, c.expected.size()) << c.label;
                EXPECT_EQ(engine->remarkText(), FindOneRemarkText(c.expected.size())) << c.label;
            }
        }
    }
}

// The counter stops at the limit together with the list, so it does not tell how many files
// matched in all.
TEST_F(SearchRun, CandidatesAreCappedAtTheSourceAndSorted) {
    for (int i = 0; i < 40; ++i) Touch(QString("%1/d%2/my_photo.jpg").arg(dir.path()).arg(i));
    Touch(dir.path() + "/zz/photo.jpg");  // walked after the first thirty were found
    ASSERT_EQ(engine->startSearch(QString()), SearchStart::Started);
    ASSERT_TRUE(WaitForEnd());
    const QList<FoundCandidate>& list = rows[0].search_FoundList;
    EXPECT_EQ(list.size(), kMaxFoundCandidates);
    EXPECT_EQ(engine->missingImages()[0].totalFoundCount, kMaxFoundCandidates);
    for (qsizetype i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1].foundMatchType, list[i].foundMatchType);
}

// Makes 3 x 340 = 1020 matching files, just over the limit. No folder reaches it alone, so the
// limit has to hold across folders: 680 after two, and only part of the third is taken. The total
// reports the limit and not 1020.
TEST_F(SearchRun, FindOneResultsAreCappedWithANote) {
    UseSettings({{SettingsKey::toolsType, 1}});
    for (int folder = 0; folder < 3; ++folder)
        for (int i = 0; i < 340; ++i) Touch(QString("%1/f%2/a%3.jpg").arg(dir.path()).arg(folder).arg(i));
    ASSERT_EQ(engine->startSearch("a"), SearchStart::Started);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_TRUE(engine->searchResults().has_value());
    EXPECT_EQ(engine->searchResults()->size(), kMaxFindOneResults);
    EXPECT_TRUE(ends[0].moreThanListed);
    EXPECT_EQ(ends[0].totalMatches, kMaxFindOneResults);
    EXPECT_EQ(engine->remarkText(), "More than 1,000 found");
    EXPECT_TRUE(engine->resultsCutShort());
}

TEST_F(SearchRun, FindOneModeCountsAndLeavesTheRowsAlone) {
    UseSettings({{SettingsKey::toolsType, 1}});
    Touch(dir.path() + "/a/photo.jpg");
    Touch(dir.path() + "/b/old_photo.png");
    Touch(dir.path() + "/b/other.png");
    // Without a search text there is nothing to look for in find-one mode, so the run is refused
    // before the searching flag is set.
    EXPECT_EQ(engine->startSearch(QString()), SearchStart::NothingToSearch);
    EXPECT_EQ(engine->remarkText(), "Nothing to search");
    EXPECT_FALSE(searching.load());

    ASSERT_EQ(engine->startSearch("photo"), SearchStart::Started);
    EXPECT_EQ(selectedFindRow, -1);
    // This call really cancels the run, so the end that follows belongs to a canceled search and
    // is thrown away. The second search starts once the button is free again, and the counts below
    // are from that one.
    EXPECT_EQ(engine->searchButtonAction(), SearchStart::Canceled) << "the button cancels a running search";
    ASSERT_TRUE(WaitForEnd());
    ends.clear();
    ASSERT_TRUE(WaitFor([&] { return engine->isSearchButtonEnabled(); }));
    ASSERT_EQ(engine->startSearch("photo"), SearchStart::Started);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(ends[0].totalMatches, 2);
    EXPECT_EQ(values.value(SettingsKey::totalMatches).toLongLong(), 2);
    EXPECT_EQ(engine->remarkText(), "Found 2 file(s)");
    EXPECT_EQ(rows[0].search_foundStatus, SearchRowStatusReady) << "find-one leaves the rows alone";
    // The selection is an index into the results. With two hits, 1 is the last valid row, and 2
    // has to give an empty path instead of reading past the list.
    selectedFindRow = 1;
    EXPECT_EQ(engine->exportPathForSelectedFoundImage(), (*engine->searchResults())[1].searchResultFilePath);
    selectedFindRow = 2;
    EXPECT_TRUE(engine->exportPathForSelectedFoundImage().isEmpty());
}

// Row 0 means all volumes, but there are none, so no background work is needed and the end is
// reported from within startSearch. That is why the test does not wait.
TEST_F(SearchRun, NothingToWalkStillEndsAsCompleted) {
    UseSettings(
        {{SettingsKey::searchWhereType, 0}, {SettingsKey::selectedVolumeRow, 0}, {SettingsKey::volumeCount, 0}});
    ASSERT_EQ(engine->startSearch(QString()), SearchStart::Started);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_FALSE(ends[0].canceled);
    EXPECT_FALSE(searching.load());
}

// Row 4 is the second volume, as the volumes start at row 3. The places have to be set before the
// search starts.
TEST_F(SearchRun, TheVolumeChosenIsTheOneWalked) {
    Touch(dir.path() + "/v1/photo.jpg");
    Touch(dir.path() + "/v2/photo.jpg");
    engine->setPlaces({dir.path() + "/v1", dir.path() + "/v2"}, false, QString());
    UseSettings(
        {{SettingsKey::searchWhereType, 0}, {SettingsKey::selectedVolumeRow, 4}, {SettingsKey::volumeCount, 2}});
    ASSERT_EQ(engine->startSearch(QString()), SearchStart::Started);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(FoundPaths(rows[0]), QSet<QString>{"/v2/photo.jpg"});
}

// The searching flag drops at once, while the end is reported only after the walk has noticed the
// cancel. The large tree is there so that the walk is still busy at that moment.
TEST_F(SearchRun, CancelLocksTheButtonForAMoment) {
    UseSettings({{SettingsKey::toolsType, 1}});
    MakeLargeTree();
    ASSERT_EQ(engine->startSearch("photo"), SearchStart::Started);
    QElapsedTimer sinceCancel;
    // Started before the cancel, so the measured time cannot come out shorter than the lock
    // itself; the 50 ms below leave room for an imprecise timer.
    sinceCancel.start();
    engine->cancelSearch();
    EXPECT_FALSE(searching.load());
    EXPECT_FALSE(engine->isSearchButtonEnabled());
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(ends[0].canceled);
    EXPECT_EQ(engine->searchStatusText(), QString::fromUtf8("\xF4\x80\x86\x84 Canceled"));
    EXPECT_FALSE(engine->searchBackgroundOperationHasBeenCanceled()) << "the clean-up resets the flag";
    ASSERT_TRUE(engine->searchResults().has_value());
    EXPECT_TRUE(engine->searchResults()->isEmpty()) << "results of the folder being walked are dropped";
    ASSERT_TRUE(WaitFor([&] { return engine->isSearchButtonEnabled(); }));
    EXPECT_GE(sinceCancel.elapsed(), FileSearchEngine::kButtonLockMs - 50);
}

// The lock after a cancel holds for the button and not for startSearch, which starts a new run
// right away. The old run may still be winding down then, and its end must not clear the flag or
// the results of the new one.
TEST_F(SearchRun, ANewSearchRightAfterCancelIsNotEndedByTheOldOne) {
    MakeLargeTree();
    ASSERT_EQ(engine->startSearch(QString()), SearchStart::Started);
    engine->cancelSearch();
    ASSERT_EQ(engine->startSearch(QString()), SearchStart::Started);
    ASSERT_TRUE(WaitForEnd());
    // Gives a late end from the first run the chance to arrive. Without this the check for a
    // single end could pass too early.
    engine->waitForQueuedWork();
    QCoreApplication::processEvents();
    ASSERT_EQ(ends.size(), 1) << "the superseded run's clean-up is dropped";
    EXPECT_FALSE(ends[0].canceled);
    EXPECT_EQ(rows[0].search_FoundList.size(), kMaxFoundCandidates);
    EXPECT_FALSE(searching.load());
}

TEST_F(SearchRun, FindingsReachTheirPictureAfterARebuildDuringTheRun) {
    Touch(dir.path() + "/a/photo.jpg");
    Touch(dir.path() + "/a/nowhere_to_be_found.png");
    ASSERT_EQ(engine->startSearch(QString()), SearchStart::Started);
    // After the reversal picture 13 is at index 0 and picture 11 at index 2, while the entries
    // still remember the old indexes. This is done before the event loop runs, so the findings
    // have to be matched by picture ID.
    std::reverse(rows.begin(), rows.end());  // the tools list re-sorted before any finding arrived
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(FoundPaths(rows[2]), QSet<QString>{"/a/photo.jpg"});
    EXPECT_EQ(FoundPaths(rows[0]), QSet<QString>{"/a/nowhere_to_be_found.png"});
    EXPECT_TRUE(rows[1].search_FoundList.isEmpty());
}

// The fixture's project path is empty, so a search in the project folder has no place to go.
// Switching back to the custom folder and running the pre-search again has to lift both the button
// and the row statuses.
TEST_F(SearchRun, PreSearchShowsWhetherThePlaceCanBeSearched) {
    UseSettings({{SettingsKey::searchWhereType, 1}});  // a project never saved
    engine->preSearchOperation();
    EXPECT_FALSE(engine->isSearchButtonEnabled());
    EXPECT_EQ(rows[0].search_foundStatus, SearchRowStatusNoSearchPlace);
    UseSettings({});
    engine->preSearchOperation();
    EXPECT_TRUE(engine->isSearchButtonEnabled());
    EXPECT_EQ(rows[0].search_foundStatus, SearchRowStatusReady);
    EXPECT_EQ(rows[1].search_foundStatus, SearchRowStatusNotMissing);
    EXPECT_TRUE(engine->searchStatusText().isEmpty());
}

TEST_F(SearchRun, LiveSearchRestartsOnEveryChange) {
    MakeLargeTree();
    Touch(dir.path() + "/zz/photo.jpg");
    engine->liveSearchButtonAction();
    EXPECT_TRUE(engine->liveSearchOn());
    EXPECT_TRUE(engine->isSearching()) << "switching live search on searches";
    // Changes in quick succession: the running search is canceled and one new search follows.
    values.insert(SettingsKey::searchMatchNameExactly, true);
    engine->triggerLiveSearch();
    engine->triggerLiveSearch();
    // Looks at the last end and not at the number of ends, because a canceled run may report its
    // own end or be dropped in favour of its successor.
    ASSERT_TRUE(WaitFor([&] { return !ends.isEmpty() && !ends.last().canceled; }));
    engine->waitForQueuedWork();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ends.last().canceled);
    EXPECT_EQ(FoundPaths(rows[0]), QSet<QString>{"/zz/photo.jpg"}) << "the restarted search used the new option";
    EXPECT_FALSE(searching.load());

    engine->liveSearchButtonAction();
    EXPECT_FALSE(engine->liveSearchOn());
    const qsizetype endsBefore = ends.size();
    engine->triggerLiveSearch();
    // Waits three times the restart delay, so that a restart scheduled by mistake would have time
    // to show.
    QTest::qWait(FileSearchEngine::kLiveRestartDelayMs * 3);
    EXPECT_EQ(ends.size(), endsBefore) << "with live search off a change only pre-scans";
}

// The waits go 300 ms beyond the typing delay: to show that nothing happens, the test has to
// outlast the moment at which a search would have started.
TEST_F(SearchRun, TypingSearchesAfterAPauseInFindOneModeOnly) {
    Touch(dir.path() + "/a/photo.jpg");
    engine->liveSearchButtonAction();  // locate mode: searches once at once
    ASSERT_TRUE(WaitForEnd());
    ends.clear();
    engine->searchTextChanged("photo");
    QTest::qWait(FileSearchEngine::kTypingDelayMs + 300);
    EXPECT_TRUE(ends.isEmpty()) << "typing does nothing in locate mode";

    // Changes the mode in the map alone, with the engine and live search left running. Of the two
    // changes that follow, "pho" must not get a search of its own, as "photo" comes before its
    // pause is over.
    values.insert(SettingsKey::toolsType, 1);
    engine->searchTextChanged("pho");
    engine->searchTextChanged("photo");
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(ResultPaths(), QSet<QString>{"/a/photo.jpg"});
    EXPECT_EQ(ends.size(), 1) << "one search for the pause after the last key";

    ends.clear();
    engine->searchTextChanged("ph");
    engine->searchTextChanged("");
    QTest::qWait(FileSearchEngine::kTypingDelayMs + 300);
    EXPECT_TRUE(ends.isEmpty()) << "deleting all text only cancels the pending search";
}

}  // namespace
