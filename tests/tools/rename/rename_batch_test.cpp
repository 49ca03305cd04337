#include "tools/rename/RenameBatch.h"

#include "PluginFixture.h"
#include "RenameTestDoubles.h"
#include "tools/rename/RenamePlan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace {

QString contentOf(const QString& name) {
    return QStringLiteral("picture ") + name;
}

QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct Outcome {
    std::vector<RenameRowResult> rows;
    std::optional<RenameBatchSummary> summary;
    bool jobSucceeded = false;
};

class RenameBatchTest : public ::testing::Test {
protected:
    void SetUp() override { lumora_test::App(); }

    // Files named like the rows' old names, and one ready row per rename;
    // picture i + 1 is row i, its box linked to its file.
    std::vector<PicInfo> rowsFor(const std::vector<std::pair<QString, QString>>& renames) {
        std::vector<PicInfo> rows;
        for (const auto& [from, to] : renames) {
            const QString path = dir.filePath(from);
            if (!QFile::exists(path)) {
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(contentOf(from).toUtf8());
            }
            PicInfo row;
            row.pictureID = static_cast<long>(rows.size()) + 1;
            row.filePathString = path;
            row.fileNameString = from;
            row.pictureInternalType = PictureInternalTypeExternalFile;
            row.renamedName = to;
            row.renameType = RenameRowReady;
            rows.push_back(row);
            relinker.boxes[row.pictureID] = path;
            originalContent[row.pictureID] = contentOf(from);
        }
        return rows;
    }

    Outcome run(std::vector<PicInfo> rows, FolderCaseLookup folderCase = answering(FolderCase::Sensitive),
                std::shared_ptr<BatchJournal> journal = nullptr) {
        Outcome outcome;
        RenameBatch batch;
        batch.journal = std::move(journal);
        batch.rows = std::move(rows);
        batch.relinker = &relinker;
        batch.saver = &saver;
        batch.folderCase = std::move(folderCase);
        batch.rowFinished = [&outcome](const RenameRowResult& row) { outcome.rows.push_back(row); };
        batch.batchFinished = [&outcome](const RenameBatchSummary& summary) { outcome.summary = summary; };
        auto made = MakeRenameBatchJob(true, std::move(batch));
        EXPECT_TRUE(made.ok());
        job = std::move(made).value();
        job->start(&queue);
        while (!job->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        outcome.jobSucceeded = job->result().ok();
        return outcome;
    }

    // Every original file's content lies under exactly one name, every box
    // links an existing file with its own picture's content, and the
    // document was saved once.
    void expectNothingLost() {
        std::map<QString, int> names;
        for (const QFileInfo& entry : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden)) {
            const QString content = readFile(entry.filePath());
            EXPECT_EQ(++names[content], 1) << qPrintable(content) << " twice";
        }
        for (const QString& content : otherContent)
            EXPECT_EQ(names.count(content), 1u) << qPrintable(content) << " lost";
        for (const auto& [id, content] : originalContent) {
            EXPECT_EQ(names.count(content), 1u) << qPrintable(content) << " lost";
            EXPECT_EQ(readFile(relinker.boxes[id]), content)
                << "box " << id << " links " << qPrintable(relinker.boxes[id]);
        }
        EXPECT_EQ(saver.saves, 1);
    }

    QStringList visibleFiles() const {
        QStringList out;
        for (const QFileInfo& entry : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            out << entry.fileName() + QLatin1Char('=') + readFile(entry.filePath()).mid(8);
        return out;
    }

    static std::vector<long> states(const Outcome& outcome) {
        std::vector<long> out;
        for (const RenameRowResult& row : outcome.rows) out.push_back(row.runStatus());
        return out;
    }

    QTemporaryDir dir;
    JobQueue queue{1};
    FakeRelinker relinker;
    FakeSaver saver;
    std::map<long, QString> originalContent;
    QStringList otherContent;  // files no row renames
    std::unique_ptr<Job> job;
};

struct BatchCase {
    const char* name;
    std::vector<std::pair<QString, QString>> renames;  // in row order
    QStringList takenAfterPlanning;                    // files that appear after the plan was made
    QSet<QString> relinkFailsTo;                       // relinks to these names fail
    QStringList filesAfter;                            // name=old name of the content, sorted
    std::vector<long> rowStates;                       // in the order the rows finished
};

TEST_F(RenameBatchTest, ExecutionTable) {
    const long ok = RenameRunRenamed;
    const long no = RenameRunFailed;
    const std::vector<BatchCase> cases = {
        {"plain", {{"a.jpg", "x.jpg"}}, {}, {}, {"x.jpg=a.jpg"}, {ok}},
        {"swap", {{"a.jpg", "b.jpg"}, {"b.jpg", "a.jpg"}}, {}, {}, {"a.jpg=b.jpg", "b.jpg=a.jpg"}, {ok, ok}},
        {"three-way cycle",
         {{"a.jpg", "b.jpg"}, {"b.jpg", "c.jpg"}, {"c.jpg", "a.jpg"}},
         {},
         {},
         {"a.jpg=c.jpg", "b.jpg=a.jpg", "c.jpg=b.jpg"},
         {ok, ok, ok}},
        {"chain in plan order",
         {{"b.jpg", "c.jpg"}, {"a.jpg", "b.jpg"}},
         {},
         {},
         {"b.jpg=a.jpg", "c.jpg=b.jpg"},
         {ok, ok}},
        {"chain freed later",
         {{"a.jpg", "b.jpg"}, {"b.jpg", "c.jpg"}},
         {},
         {},
         {"b.jpg=a.jpg", "c.jpg=b.jpg"},
         {ok, ok}},
        // c.jpg appears after planning: b.jpg stays, so a.jpg must not take its name.
        {"failing earlier row in a chain",
         {{"b.jpg", "c.jpg"}, {"a.jpg", "b.jpg"}},
         {"c.jpg"},
         {},
         {"a.jpg=a.jpg", "b.jpg=b.jpg", "c.jpg=c.jpg"},
         {no, no}},
        {"relink fails: file renamed back", {{"a.jpg", "x.jpg"}}, {}, {"x.jpg"}, {"a.jpg=a.jpg"}, {no}},
        // b.jpg cannot be relinked as a.jpg, so it is renamed back, and the
        // parked a.jpg can neither take b.jpg's name nor be relinked at home:
        // it stays under its hidden name, where its box links it.
        {"relink fails inside a swap", {{"a.jpg", "b.jpg"}, {"b.jpg", "a.jpg"}}, {}, {"a.jpg"}, {}, {no, no}},
        {"case-only rename", {{"a.jpg", "A.jpg"}}, {}, {}, {"A.jpg=a.jpg"}, {ok}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        dir = QTemporaryDir();  // a fresh folder per case
        ASSERT_TRUE(dir.isValid());
        relinker = FakeRelinker();
        saver = FakeSaver();
        originalContent.clear();
        otherContent.clear();
        std::vector<PicInfo> rows = rowsFor(c.renames);
        for (const QString& name : c.takenAfterPlanning) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contentOf(name).toUtf8());
            otherContent << contentOf(name);
        }
        relinker.failingNames = c.relinkFailsTo;
        const Outcome outcome = run(rows);
        expectNothingLost();
        if (!c.filesAfter.isEmpty()) {
            EXPECT_EQ(visibleFiles(), c.filesAfter);
        }
        EXPECT_EQ(states(outcome), c.rowStates);
        ASSERT_TRUE(outcome.summary);
        EXPECT_EQ(outcome.summary->renamed + outcome.summary->failed, static_cast<qint64>(c.renames.size()));
        EXPECT_TRUE(outcome.jobSucceeded);
    }
}

TEST_F(RenameBatchTest, RowResultsCarryTheTextsTheRowShows) {
    QFile taken(dir.filePath(QStringLiteral("b.jpg")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    const Outcome outcome = run(rowsFor({{"a.jpg", "b.jpg"}, {"c.jpg", "d.jpg"}, {"e.jpg", ""}}));
    ASSERT_EQ(outcome.rows.size(), 3u);
    EXPECT_EQ(outcome.rows[0].rowMessage(),
              QStringLiteral("A file named “b.jpg” already exists in the same folder. (516)"));
    ASSERT_EQ(outcome.rows[1].runStatus(), RenameRunRenamed);
    EXPECT_EQ(outcome.rows[1].step->newPath, dir.filePath(QStringLiteral("d.jpg")));
    EXPECT_EQ(outcome.rows[2].rowMessage(), QStringLiteral("Error: no name to rename (-15000)"));
    EXPECT_EQ(outcome.rows[2].step.code(), kRenameNoNewName);
}

TEST_F(RenameBatchTest, CancelStopsBetweenFilesOnly) {
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        dir = QTemporaryDir();
        relinker = FakeRelinker();
        saver = FakeSaver();
        originalContent.clear();
        // Cancel pressed while picture k is being relinked: k finishes, no
        // later file is touched, the layout is still saved.
        relinker.beforeRelink = [this, k](long id) {
            if (id == k) job->cancel();
        };
        const Outcome outcome = run(rowsFor({{"a.jpg", "x.jpg"}, {"b.jpg", "y.jpg"}, {"c.jpg", "z.jpg"}}));
        expectNothingLost();
        EXPECT_EQ(outcome.rows.size(), static_cast<size_t>(k));
        ASSERT_TRUE(outcome.summary);
        EXPECT_EQ(outcome.summary->canceled, k < 3);
        EXPECT_EQ(outcome.summary->renamed, k);
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("c.jpg"))), k < 3);
    }
}

TEST_F(RenameBatchTest, CancelWhileAFileIsParkedFinishesTheSwap) {
    relinker.beforeRelink = [this](long) { job->cancel(); };
    const Outcome outcome = run(rowsFor({{"a.jpg", "b.jpg"}, {"b.jpg", "a.jpg"}}));
    expectNothingLost();
    EXPECT_EQ(visibleFiles(), (QStringList{"a.jpg=b.jpg", "b.jpg=a.jpg"}));
    EXPECT_EQ(outcome.rows.size(), 2u);
}

TEST_F(RenameBatchTest, CaseOnlyRenameWhereCaseMayNotCountGoesThroughAHiddenName) {
    // Unknown takes the long way too: it is safe on either kind of folder.
    for (const FolderCase folderCase : {FolderCase::Insensitive, FolderCase::Unknown}) {
        dir = QTemporaryDir();
        relinker = FakeRelinker();
        saver = FakeSaver();
        originalContent.clear();
        // The new name is taken by another file (only possible where case
        // counts): the file goes back to its old name.
        QFile other(dir.filePath(QStringLiteral("Taken.jpg")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write(contentOf(QStringLiteral("Taken.jpg")).toUtf8());
        other.close();
        otherContent = {contentOf(QStringLiteral("Taken.jpg"))};
        run(rowsFor({{"photo.jpg", "Photo.jpg"}, {"taken.jpg", "Taken.jpg"}}), answering(folderCase));
        expectNothingLost();
        EXPECT_EQ(visibleFiles(), (QStringList{"Photo.jpg=photo.jpg", "Taken.jpg=Taken.jpg", "taken.jpg=taken.jpg"}));
        EXPECT_EQ(relinker.calls, (QStringList{"1>Photo.jpg"}));
    }
}

TEST_F(RenameBatchTest, FailedSaveIsReported) {
    saver.fail = true;
    const Outcome outcome = run(rowsFor({{"a.jpg", "x.jpg"}}));
    ASSERT_TRUE(outcome.summary);
    EXPECT_FALSE(outcome.summary->save.ok());
    EXPECT_FALSE(outcome.jobSucceeded);
    EXPECT_EQ(job->result().code(), -43);
    EXPECT_EQ(DocumentSaveFailureText(job->result().failure()),
              QStringLiteral("The document could not be saved: Disk full (-43)"));
}

TEST_F(RenameBatchTest, NoConsentNoJob) {
    const auto made = MakeRenameBatchJob(false, RenameBatch{});
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.message(), QStringLiteral("Please confirm that you agree to automatic saving before continuing."));
}

TEST(RenameBatchSnapshot, ReadyRowsOfTheSelection) {
    std::vector<PicInfo> list(4);
    for (size_t i = 0; i < list.size(); ++i) list[i].pictureID = static_cast<long>(i) + 10;
    list[0].renameType = RenameRowReady;
    list[1].renameType = RenameRowDuplicateName;
    list[2].renameType = RenameRowReady;
    list[3].renameType = RenameRowReady;
    const auto ids = [](const std::vector<PicInfo>& rows) {
        std::vector<long> out;
        for (const PicInfo& row : rows) out.push_back(row.pictureID);
        return out;
    };
    EXPECT_EQ(ids(SnapshotRenameRows(list, 3, std::nullopt)), (std::vector<long>{10, 12}));
    EXPECT_EQ(ids(SnapshotRenameRows(list, 4, QSet<long>{1, 3})), (std::vector<long>{13}));
    EXPECT_TRUE(SnapshotRenameRows(list, 4, QSet<long>{}).empty());
}

// A kill may come at any moment: at each relink (the moment a file has its
// new name and its box does not follow yet, the layout unsaved) the journal
// already finds every box's own file, through a chain and a cycle.
TEST_F(RenameBatchTest, AtEveryStepTheJournalFindsEachBoxsOwnFile) {
    QTemporaryDir journalDir;
    const QString journalPath = journalDir.filePath(QStringLiteral("batch.journal"));
    const std::vector<PicInfo> rows =
        rowsFor({{"b.png", "a.png"}, {"c.png", "b.png"}, {"a.png", "z.png"}, {"x.png", "y.png"}, {"y.png", "x.png"}});
    int checkedSteps = 0;
    relinker.beforeRelink = [&](long) {
        const std::optional<JournalContents> journal = ReadBatchJournal(journalPath);
        ASSERT_TRUE(journal.has_value());
        for (const JournalRecovery& box : LocateJournalFiles(journal->entries))
            EXPECT_EQ(readFile(box.foundPath), originalContent[box.pictureID])
                << "box " << box.pictureID << " at step " << checkedSteps;
        ++checkedSteps;
    };
    const Outcome outcome =
        run(rows, answering(FolderCase::Sensitive), std::make_shared<BatchJournal>(journalPath, dir.path()));
    EXPECT_EQ(outcome.summary->renamed, 5);
    EXPECT_GE(checkedSteps, 6);  // the cycle parks one file first
    expectNothingLost();
    // Saved: the layout tells where the files are; the journal is gone.
    EXPECT_FALSE(QFile::exists(journalPath));

    relinker.beforeRelink = nullptr;
    saver.fail = true;
    run(rowsFor({{"z.png", "q.png"}}), answering(FolderCase::Sensitive),
        std::make_shared<BatchJournal>(journalPath, dir.path()));
    EXPECT_TRUE(QFile::exists(journalPath));
}

// Several steps go to disk with one flush, ahead of their files' turns. A
// file replaced after its step was written is written again at its turn:
// a kill after its rename finds the replacement under its new name.
TEST_F(RenameBatchTest, AFileReplacedAfterItsStepWasWrittenIsFoundUnderItsNewName) {
    QTemporaryDir journalDir;
    const QString journalPath = journalDir.filePath(QStringLiteral("batch.journal"));
    const std::vector<PicInfo> rows = rowsFor({{"a.png", "a2.png"}, {"b.png", "b2.png"}, {"c.png", "c2.png"}});
    std::optional<JournalRecovery> second;
    relinker.beforeRelink = [&](long pictureID) {
        if (pictureID == 1) {
            // Another program writes b.png anew: a new file under the old name.
            ASSERT_TRUE(QFile::remove(dir.filePath("b.png")));
            QFile file(dir.filePath("b.png"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contentOf("b.png").toUtf8());
        }
        if (pictureID == 2) second = LocateJournalFiles(ReadBatchJournal(journalPath)->entries).at(1);
    };
    run(rows, answering(FolderCase::Sensitive), std::make_shared<BatchJournal>(journalPath, dir.path()));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->pictureID, 2);
    EXPECT_EQ(second->foundPath, dir.filePath("b2.png"));
    expectNothingLost();
}

}  // namespace
