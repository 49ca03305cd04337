/*
 * Checks how found files become relink jobs and how the outcome of each job is written back to its
 * row. The fixture holds table rows, the list of missing pictures built from them and an optional
 * list of search results, and hands them to CollectRelinkJobs as one RelinkJobSource. The jobs
 * then go through RelinkFoundFile with a recording fake in place of the real relink, and applyTo
 * puts each outcome into a row. Files are created on disk in a temporary directory, because a job
 * whose file has gone must fail before the relink is called.
 */
#include "tools/relink/PictureRelinker.h"
#include "tools/search/FoundFilesRelinker.h"

#include "PluginFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Stands in for the shared relink operation: records what it was asked and
// fails the pictures it is told to.
class RecordingRelinker : public PictureRelinker {
public:
    // The call is recorded before the failure is looked up, so a picture told to fail still shows
    // in calls. Only picture 1 returns a note, which lets a test tell a note that was passed on
    // from an empty one.
    Result<QString> relinkPicture(long pictureID, const QString& newPath) override {
        calls.append({pictureID, newPath});
        if (const auto it = failures.find(pictureID); it != failures.end()) return it->second;
        return QString(pictureID == 1 ? "2 instance(s) also relinked" : "");
    }
    struct Call {
        long pictureID;
        QString path;
        bool operator==(const Call&) const = default;
    };
    QList<Call> calls;
    std::map<long, Failure> failures;
};

// An empty candidate list gives the not-found status. The shown index is stored unchecked, so a
// test can ask for one past the end.
PicInfo MissingRow(long pictureID, const QStringList& candidates, long shown = 0) {
    PicInfo row;
    row.pictureID = pictureID;
    row.pictureStatus = PictureStatusMissing;
    row.fileNameString = QString("pic%1.jpg").arg(pictureID);
    for (const QString& path : candidates) row.search_FoundList.append({path, 1});
    row.search_foundShownIndex = shown;
    row.search_foundStatus = candidates.isEmpty() ? SearchRowStatusNotFound : SearchRowStatusFound;
    return row;
}

MissingImageEntry EntryFor(const PicInfo& row, long index) {
    return {row.fileNameString, index, "/old/" + row.fileNameString, row.search_FoundList.size(), false, row.pictureID};
}

class FoundFiles : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        ASSERT_TRUE(dir.isValid());
    }
    QString File(const QString& name) {
        const QString path = dir.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    // Entries cover only the missing rows but keep their row number, so the two positions drift
    // apart as soon as a row that is not missing stands in between.
    void SetRows(std::vector<PicInfo> newRows) {
        rows = std::move(newRows);
        count = long(rows.size());
        entries.clear();
        for (long i = 0; i < count; ++i)
            if (rows[i].pictureStatus == PictureStatusMissing) entries.append(EntryFor(rows[i], i));
    }
    // The source points at the fixture's own entries, rows and results, while count and the
    // selected result are copied. Call SetRows first, and build a new source after changing a
    // copied value.
    RelinkJobSource Source() {
        RelinkJobSource source;
        source.entries = &entries;
        source.rows = &rows;
        source.count = count;
        source.searchResults = &results;
        source.selectedFindListRow = selectedResult;
        return source;
    }

    QTemporaryDir dir;
    RecordingRelinker fake;
    std::vector<PicInfo> rows;
    long count = 0;
    QList<MissingImageEntry> entries;
    std::optional<QList<SearchResult>> results;
    long selectedResult = -1;
};

TEST_F(FoundFiles, JobsComeFromTheShownCandidates) {
    const QString a = File("a.jpg"), b = File("b.jpg"), c = File("c.jpg");
    PicInfo ok;
    ok.pictureID = 9;
    // Picture 9 is not missing, so picture 2 is row 2 but entry 1. Picture 3 has no candidate, and
    // picture 4 shows index 5 of a list of one.
    SetRows({MissingRow(1, {a, b}, 1), ok, MissingRow(2, {c}), MissingRow(3, {}), MissingRow(4, {a}, 5)});
    struct Case {
        const char* label;
        std::optional<QList<long>> selection;
        QList<RelinkJob> expected;
    };
    // A job is entry position, picture ID and path, while a selection holds row numbers. Selecting
    // row 2 therefore gives {1, 2, c}.
    const Case cases[] = {
        {"all rows", std::nullopt, {{0, 1, b}, {1, 2, c}}},
        {"selected rows", QList<long>{2}, {{1, 2, c}}},
        {"selection without candidates", QList<long>{3, 4}, {}},
    };
    for (const Case& k : cases) {
        RelinkJobSource source = Source();
        source.selectedRows = k.selection;
        EXPECT_EQ(CollectRelinkJobs(source), k.expected) << k.label;
    }
    entries[0].successfullyRelinked = true;
    EXPECT_EQ(CollectRelinkJobs(Source()), (QList<RelinkJob>{{1, 2, c}})) << "a relinked picture is left alone";
}

TEST_F(FoundFiles, FindOneJobIsTheSelectedRowAndResult) {
    const QString a = File("a.jpg"), b = File("b.jpg");
    SetRows({MissingRow(1, {}), MissingRow(2, {})});
    // Find-one mode has a single typed entry that belongs to no row, hence its index of -1 and
    // picture ID of 0.
    entries = {{"typed", -1, QString(), 0, false, 0}};
    results = QList<SearchResult>{{a}, {b}};
    selectedResult = 1;
    RelinkJobSource source = Source();
    source.locateMode = false;
    EXPECT_TRUE(CollectRelinkJobs(source).isEmpty()) << "relink all has no selection in find-one mode";
    // The first row listed wins, not the lowest: row 1 is picture 2, and result 1 is b.
    source.selectedRows = QList<long>{1, 0};
    EXPECT_EQ(CollectRelinkJobs(source), (QList<RelinkJob>{{0, 2, b}}));
    source.selectedFindListRow = -1;
    EXPECT_TRUE(CollectRelinkJobs(source).isEmpty()) << "no result selected";
}

// One relink of the batch: the row takes the relink's note and the picture's
// re-read record, or the failure's text; a file gone since the search is
// never linked.
TEST_F(FoundFiles, OneRelinkWritesItsOutcomeIntoTheRow) {
    const QString a = File("a.jpg"), b = File("b.jpg"), c = File("c.jpg");
    SetRows({MissingRow(1, {a}), MissingRow(2, {b}), MissingRow(3, {c})});
    // The failure carries no text, so the row must get the general wording with the code in
    // brackets.
    fake.failures[2] = Failure{-43, QString()};
    // This copy plays the freshly read picture list. Only here is picture 1 OK, so the row can get
    // that status from nowhere else.
    std::vector<PicInfo> full = rows;
    full[0].pictureStatus = PictureStatusOK;
    const QList<RelinkJob> jobs = CollectRelinkJobs(Source());
    ASSERT_EQ(jobs.size(), 3);
    // Removed after the jobs were collected, so the job for c exists and the check has to happen
    // at relink time.
    ASSERT_TRUE(QFile::remove(c));

    std::vector<FoundFileRelinkOutcome> outcomes;
    for (const RelinkJob& job : jobs) outcomes.push_back(RelinkFoundFile(fake, job, &full, long(full.size())));
    // Indexing rows by job works because each of the three rows gave exactly one job, in row
    // order.
    for (size_t i = 0; i < outcomes.size(); ++i) outcomes[i].applyTo(rows[i]);
    EXPECT_EQ(fake.calls, (QList<RecordingRelinker::Call>{{1, a}, {2, b}}))
        << "nothing is linked to a file that is gone";
    EXPECT_TRUE(outcomes[0].relinked());
    EXPECT_EQ(rows[0].search_foundStatus, SearchRowStatusRelinked);
    EXPECT_EQ(rows[0].search_foundRelinkErrorMessage, "2 instance(s) also relinked");
    EXPECT_EQ(rows[0].pictureStatus, PictureStatusOK) << "the re-read record";
    EXPECT_FALSE(outcomes[1].relinked());
    EXPECT_EQ(rows[1].search_foundStatus, SearchRowStatusRelinkFailed);
    EXPECT_EQ(rows[1].search_foundRelinkErrorMessage, "Error relinking picture -3 (-43)");
    EXPECT_EQ(rows[2].search_foundStatus, SearchRowStatusRelinkFailed);
    EXPECT_TRUE(rows[2].search_foundRelinkErrorMessage.contains(c));
    EXPECT_TRUE(rows[2].search_foundRelinkErrorMessage.endsWith("(2)"));
    EXPECT_EQ(RelinkFailureText("Host refused", -50), "Host refused (-50)");
}

}  // namespace
