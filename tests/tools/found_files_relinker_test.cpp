/*
 * Tests the batch that relinks missing pictures to files found for them, from collecting the jobs
 * to the final summary. The fixture owns the rows, the missing entries and the search results;
 * Source() offers them to CollectRelinkJobs, and Run() hands the jobs to a FoundFilesRelinker that
 * works through a recording fake. Outcomes come back in two ways: written into the rows, and
 * through hooks that append to lists in the fixture. SetRows has to come before collecting,
 * because the jobs are derived from the entries it builds.
 */
#include "tools/FoundFilesRelinker.h"
#include "tools/PictureRelinker.h"
#include "tools/RelinkProgress.h"

#include "PluginFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Stands in for the shared relink operation: records what it was asked and
// fails the pictures it is told to.
class RecordingRelinker : public PictureRelinker {
public:
    // The call is recorded before the outcome is decided, so failed relinks appear in the list
    // too. Picture 1 alone returns a note on success, which lets a test follow that text into its
    // row.
    Result<QString> relinkPicture(long pictureID, const QString& newPath) override {
        calls.append({pictureID, newPath});
        if (beforeReturning) beforeReturning(pictureID);
        if (const auto it = failures.find(pictureID); it != failures.end()) return it->second;
        return QString(pictureID == 1 ? "2 instance(s) also relinked" : "");
    }
    struct Call {
        long pictureID;
        QString path;
        bool operator==(const Call&) const = default;
    };
    QList<Call> calls;
    // Keyed by picture id; a picture that isn't listed here succeeds.
    std::map<long, Failure> failures;
    std::function<void(long)> beforeReturning;
};

// The shown index isn't checked against the candidates, so a test can build a row whose index
// points past the end of its list.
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

// Carries both the row position and the picture id. The position goes stale once the rows are
// reordered; the id does not.
MissingImageEntry EntryFor(const PicInfo& row, long index) {
    return {row.fileNameString, index, "/old/" + row.fileNameString, row.search_FoundList.size(), false, row.pictureID};
}

class FoundFiles : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        ASSERT_TRUE(dir.isValid());
    }
    // Creates a real, empty file, because a relink to a path that doesn't exist is refused.
    QString File(const QString& name) {
        const QString path = dir.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    // Entries are made for missing pictures only, so entry and row positions drift apart: with a
    // good picture in row 1, entry 1 points at row 2.
    void SetRows(std::vector<PicInfo> newRows) {
        rows = std::move(newRows);
        count = long(rows.size());
        entries.clear();
        for (long i = 0; i < count; ++i)
            if (rows[i].pictureStatus == PictureStatusMissing) entries.append(EntryFor(rows[i], i));
    }
    // Hands out pointers to the fixture's own lists, so later changes to them show through. The
    // count and the selected result are copied and have to be right beforehand.
    RelinkJobSource Source() {
        RelinkJobSource source;
        source.entries = &entries;
        source.rows = &rows;
        source.count = count;
        source.searchResults = &results;
        source.selectedFindListRow = selectedResult;
        return source;
    }
    // Runs the jobs to the end and returns the summary.
    RelinkSummary Run(const QList<RelinkJob>& jobs) {
        // Cancelling is a callback that reads the flag when asked, so a hook can cancel a batch
        // that is already running.
        FoundFilesRelinker relinker(fake, rows, count, [this] { return canceled; });
        relinker.setHooks({[this](long row) {
                               changedRows << row;
                               if (onRowChanged) onRowChanged();
                           },
                           [this](long processed, long total) { progress << qMakePair(processed, total); },
                           [this](const RelinkSummary& s) { summaries << s; },
                           [this](long missingIdx, long) { relinkedEntries << missingIdx; }});
        relinker.start(jobs);
        // The batch needs the event loop to get on, so events are pumped until the summary
        // arrives. The 30-second deadline turns a batch that never ends into a failed check
        // instead of a hang.
        QDeadlineTimer deadline(30000);
        while (summaries.isEmpty() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(summaries.size(), 1);
        EXPECT_FALSE(relinker.isRunning());
        // After a time-out the list is empty and last() would be invalid, hence the default
        // summary.
        return summaries.isEmpty() ? RelinkSummary{} : summaries.last();
    }

    QTemporaryDir dir;
    RecordingRelinker fake;
    std::vector<PicInfo> rows;
    long count = 0;
    QList<MissingImageEntry> entries;
    std::optional<QList<SearchResult>> results;
    // -1 stands for no selected result.
    long selectedResult = -1;
    bool canceled = false;
    std::function<void()> onRowChanged;
    QList<long> changedRows;
    QList<QPair<long, long>> progress;
    QList<RelinkSummary> summaries;
    QList<long> relinkedEntries;
};

TEST_F(FoundFiles, JobsComeFromTheShownCandidates) {
    const QString a = File("a.jpg"), b = File("b.jpg"), c = File("c.jpg");
    PicInfo ok;
    ok.pictureID = 9;
    // The entries come out as 0 to 3 for rows 0, 2, 3 and 4. Picture 1 shows its second candidate,
    // b; picture 3 has none; picture 4 points at index 5 of a one-item list. That leaves two jobs,
    // written as entry, picture id and path.
    SetRows({MissingRow(1, {a, b}, 1), ok, MissingRow(2, {c}), MissingRow(3, {}), MissingRow(4, {a}, 5)});
    struct Case {
        const char* label;
        // No value means the whole list, as for relink all.
        std::optional<QList<long>> selection;
        QList<RelinkJob> expected;
    };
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
    // The single entry was typed in and belongs to no row, so the picture has to come from the
    // selected row.
    entries = {{"typed", -1, QString(), 0, false, 0}};
    results = QList<SearchResult>{{a}, {b}};
    selectedResult = 1;
    RelinkJobSource source = Source();
    source.locateMode = false;
    EXPECT_TRUE(CollectRelinkJobs(source).isEmpty()) << "relink all has no selection in find-one mode";
    // These are row positions, and the first one counts: row 1 is picture 2, and selected result 1
    // is b, which gives the job {0, 2, b}.
    source.selectedRows = QList<long>{1, 0};
    EXPECT_EQ(CollectRelinkJobs(source), (QList<RelinkJob>{{0, 2, b}}));
    source.selectedFindListRow = -1;
    EXPECT_TRUE(CollectRelinkJobs(source).isEmpty()) << "no result selected";
}

TEST_F(FoundFiles, ThreeRelinkedOneFailing) {
    const QString a = File("a.jpg"), b = File("b.jpg"), c = File("c.jpg"), d = File("d.jpg");
    SetRows({MissingRow(1, {a}), MissingRow(2, {b}), MissingRow(3, {c}), MissingRow(4, {d})});
    // A failure without text, so the row has to get a worded message of its own.
    fake.failures[3] = Failure{-43, QString()};
    const RelinkSummary summary = Run(CollectRelinkJobs(Source()));
    EXPECT_EQ(summary.relinked, 3);
    EXPECT_EQ(summary.failed, 1);
    EXPECT_FALSE(summary.canceled);
    EXPECT_EQ(fake.calls, (QList<RecordingRelinker::Call>{{1, a}, {2, b}, {3, c}, {4, d}}));
    EXPECT_EQ(rows[0].search_foundStatus, SearchRowStatusRelinked);
    // Despite its name, this field also carries the note from a successful relink.
    EXPECT_EQ(rows[0].search_foundRelinkErrorMessage, "2 instance(s) also relinked");
    EXPECT_EQ(rows[2].search_foundStatus, SearchRowStatusRelinkFailed);
    // The fallback text shows the picture id negated, 3 as -3, followed by the code in brackets.
    EXPECT_EQ(rows[2].search_foundRelinkErrorMessage, "Error relinking picture -3 (-43)");
    // Failed entries are left out here, while the list of changed rows below includes them.
    EXPECT_EQ(relinkedEntries, (QList<long>{0, 1, 3}));
    EXPECT_EQ(changedRows, (QList<long>{0, 1, 2, 3}));
    EXPECT_EQ(progress, (QList<QPair<long, long>>{{0, 4}, {4, 4}})) << "at the start, every fifth and the last";
    EXPECT_EQ(RelinkProgressText(4, 4), QString::fromUtf8("Relinking… 100%"));
    EXPECT_EQ(RelinkFailureText("Host refused", -50), "Host refused (-50)");
}

TEST_F(FoundFiles, ProgressEveryFifthAndNothingToDo) {
    QList<RelinkJob> jobs;
    std::vector<PicInfo> many;
    for (long i = 1; i <= 12; ++i) {
        many.push_back(MissingRow(i, {File(QString("f%1.jpg").arg(i))}));
    }
    SetRows(many);
    Run(CollectRelinkJobs(Source()));
    // Twelve jobs give the opening report, 5, 10 and then 12, which is reported as the last one,
    // not as a multiple of five.
    EXPECT_EQ(progress, (QList<QPair<long, long>>{{0, 12}, {5, 12}, {10, 12}, {12, 12}}));
    EXPECT_EQ(RelinkProgressText(5, 12), QString::fromUtf8("Relinking… 42%"));

    progress.clear();
    // Run() waits while this list is empty, so an old summary would end the wait at once and also
    // break its check for exactly one.
    summaries.clear();
    const RelinkSummary none = Run({});
    EXPECT_EQ(none.relinked, 0);
    EXPECT_EQ(none.failed, 0);
    // An empty batch still sends its opening report and a summary, so a caller waiting for the end
    // isn't left hanging.
    EXPECT_EQ(progress, (QList<QPair<long, long>>{{0, 0}}));
    EXPECT_EQ(RelinkProgressText(0, 0), QString::fromUtf8("Relinking… 0%"));
}

TEST_F(FoundFiles, CancelAfterTheFirst) {
    SetRows({MissingRow(1, {File("a.jpg")}), MissingRow(2, {File("b.jpg")}), MissingRow(3, {File("c.jpg")})});
    // The flag is set from the hook of the first row, after that relink is finished. It therefore
    // counts as processed, and the batch stops before asking for picture 2.
    onRowChanged = [this] { canceled = true; };
    const RelinkSummary summary = Run(CollectRelinkJobs(Source()));
    EXPECT_TRUE(summary.canceled);
    EXPECT_EQ(summary.relinked, 1);
    EXPECT_EQ(summary.processed, 1);
    EXPECT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(rows[1].search_foundStatus, SearchRowStatusFound);
}

// The tools list is rebuilt between collecting the jobs and running them:
// every relink still goes to its own picture, and a picture no longer listed
// counts as failed without touching another row.
TEST_F(FoundFiles, ARebuildBetweenCollectionAndRun) {
    const QString a = File("a.jpg"), b = File("b.jpg"), c = File("c.jpg");
    SetRows({MissingRow(1, {a}), MissingRow(2, {b}), MissingRow(3, {c})});
    const QList<RelinkJob> jobs = CollectRelinkJobs(Source());
    PicInfo stranger = MissingRow(7, {});
    // The order is now 3, 7, 1. Going by position, the second job would link picture 7 to b; going
    // by id, picture 2 isn't found and counts as failed. SetRows is not used, so the entries keep
    // their old positions, and the count of 3 still fits.
    rows = {rows[2], stranger, rows[0]};  // re-sorted; picture 2 gone, another in its place
    const RelinkSummary summary = Run(jobs);
    EXPECT_EQ(summary.relinked, 2);
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(fake.calls, (QList<RecordingRelinker::Call>{{1, a}, {3, c}}));
    EXPECT_EQ(rows[2].search_foundStatus, SearchRowStatusRelinked);
    EXPECT_EQ(rows[0].search_foundStatus, SearchRowStatusRelinked);
    EXPECT_EQ(rows[1].search_foundStatus, SearchRowStatusNotFound) << "the other picture's row is untouched";
}

TEST_F(FoundFiles, ACandidateThatVanishedFailsWithTheReason) {
    const QString a = File("a.jpg"), b = File("b.jpg");
    SetRows({MissingRow(1, {a}), MissingRow(2, {b})});
    const QList<RelinkJob> jobs = CollectRelinkJobs(Source());
    // Deleted after collecting, so this shows that the file is looked for again when its job runs.
    ASSERT_TRUE(QFile::remove(b));
    const RelinkSummary summary = Run(jobs);
    EXPECT_EQ(summary.relinked, 1);
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(fake.calls, (QList<RecordingRelinker::Call>{{1, a}})) << "nothing is linked to a file that is gone";
    EXPECT_EQ(rows[1].search_foundStatus, SearchRowStatusRelinkFailed);
    // The reason names the missing path, so the user can tell which candidate was lost.
    EXPECT_TRUE(rows[1].search_foundRelinkErrorMessage.contains(b));
    EXPECT_TRUE(rows[1].search_foundRelinkErrorMessage.endsWith("(2)"));
}

}  // namespace
