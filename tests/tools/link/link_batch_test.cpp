#include "tools/link/LinkBatch.h"
#include "tools/link/LinkRowStatus.h"
#include "tools/link/LinkRowUpdates.h"
#include "tools/link/LinkTools.h"
#include "tools/relink/RelinkProgress.h"

#include "PluginFixture.h"
#include "QtTextPrinters.h"
#include "RunToEnd.h"
#include "core/settings/SettingsKeys.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

namespace {

// A missing or unreadable file gives an empty array, which cannot equal the 32 bytes of a real
// SHA-256 hash, so a lost picture fails the comparison.
QByteArray Checksum(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// False for a folder as well as for a missing path; a symbolic link is judged by its target.
bool IsFile(const QString& path) {
    return QFileInfo(path).isFile();
}

// The host's side of relinking: which file each box links, and faults on
// request. Checks it is called on the main thread only.
class BoxesRelinker : public PictureRelinker {
public:
    // The call is recorded and the hook run before any outcome is decided, so failed relinks count
    // too, and a hook that cancels does so before the link has changed. A box on the failing list
    // keeps its old path.
    Result<QString> relinkPicture(long pictureID, const QString& newPath) override {
        EXPECT_EQ(QThread::currentThread(), lumora_test::App().thread());
        calls.append({pictureID, newPath});
        // The size is taken after the append, so the first call is number 1.
        if (onCall) onCall(calls.size());
        if (failing.contains(pictureID)) return Failure{-1, QStringLiteral("Import failed.")};
        if (!boxes.contains(pictureID)) return Failure{-11000, QStringLiteral("Cannot relink.")};
        boxes[pictureID] = newPath;
        // A box without a note gives a null string, which is success with nothing to tell.
        return notes.value(pictureID);
    }

    QMap<long, QString> boxes;  // pictureID -> linked path
    QList<QPair<long, QString>> calls;
    // Boxes whose relink fails after the call was recorded; their entry in boxes stays as it was.
    QSet<long> failing;
    QMap<long, QString> notes;
    // Runs inside the relink call, with the number of the call counted from 1.
    std::function<void(qsizetype call)> onCall;
};

struct RecordingBatchSink : LinkBatchSink {
    void applyLinkRowOutcome(const LinkRowOutcome& outcome) override {
        // The end must be the last thing reported; an outcome after it fails the test.
        EXPECT_FALSE(ended);
        // A second outcome for a picture would overwrite the first here, but the order list keeps
        // both, so a repeated report shows there.
        outcomes[outcome.pictureID] = outcome;
        order.append(outcome.pictureID);
    }
    void linkBatchEnded(const LinkBatchSummary& s) override {
        ended = true;
        summary = s;
    }
    QMap<long, LinkRowOutcome> outcomes;
    QList<long> order;
    bool ended = false;
    LinkBatchSummary summary;
};

// Five pictures p1..p5 in src, each with its own content, and an empty
// destination folder.
class LinkBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        reset();
    }

    // A fresh folder, pictures and host; tables of cases start each case here.
    void reset() {
        // The old job goes first, before the relinker it was created with is replaced and the
        // folder it worked in is deleted.
        job.reset();
        // Assigning a new relinker also drops the failing list, the notes and the call hook; a
        // hook left over from an earlier case would refer to variables that are gone.
        relinker = BoxesRelinker();
        rows.clear();
        originals.clear();
        checksums.clear();
        // Replacing the pointer also deletes the folder of the previous case with all its files.
        root = std::make_unique<QTemporaryDir>();
        // A failed ASSERT in this method ends only the method, not the test that called it.
        ASSERT_TRUE(root->isValid());
        src = root->filePath("src");
        dest = root->filePath("dest");
        ASSERT_TRUE(QDir().mkpath(src) && QDir().mkpath(dest));
        for (long id = 1; id <= 5; ++id) {
            const QString path = QStringLiteral("%1/p%2.jpg").arg(src).arg(id);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The number makes each content different, so a file that ends up under another
            // picture's name has the wrong checksum.
            file.write(QByteArray("pixels of picture ") + QByteArray::number(id));
            // Closed before the checksum is taken, since buffered bytes might not be on disk yet.
            file.close();
            originals[id] = path;
            checksums[id] = Checksum(path);
            relinker.boxes[id] = path;
            // The third field is the swap file, which only a swap needs.
            rows.append({id, path, {}});
        }
    }

    LinkBatchOptions options(ToolType tool, bool replace = false) {
        LinkBatchOptions o;
        o.toolsType = tool;
        o.destinationFolder = dest;
        o.replaceExisting = replace;
        // No wait between rows, so that the tests do not sleep.
        o.pauseAfterRelink = std::chrono::milliseconds(0);
        return o;
    }

    // An empty list stands for the fixture's five rows, so an empty batch cannot be run this way.
    // The job stays in the member after the run, and a test can still ask it for its counts.
    RecordingBatchSink run(LinkBatchOptions o, QList<LinkBatchRow> batchRows = {}) {
        RecordingBatchSink sink;
        job = CreateLinkBatchJob(batchRows.isEmpty() ? rows : batchRows, std::move(o), relinker, sink);
        RunToEnd(*job);
        EXPECT_TRUE(sink.ended);
        return sink;
    }

    // Nothing lost, nothing silently broken: every picture's content is
    // where its row says (or, unreported, where it was), a copy leaves the
    // original alone, and every box links an existing file unless its row
    // reports the failure.
    void expectNothingLost(const RecordingBatchSink& sink, ToolType tool) {
        // Walks the pictures still in originals; a test that deletes a file on purpose takes its
        // entry out first.
        for (auto it = originals.cbegin(); it != originals.cend(); ++it) {
            const long id = it.key();
            SCOPED_TRACE("picture " + std::to_string(id));
            const bool reported = sink.outcomes.contains(id);
            // For a failed row this is the path the row reports as well, so a move that could not
            // be undone is looked for where its outcome says the file is.
            const QString where = reported ? sink.outcomes[id].filePath : it.value();
            EXPECT_EQ(Checksum(where), checksums[id]) << where.toStdString();
            // A move takes the original away, so only the other tools must leave it unchanged.
            if (tool != ToolTypeMove) {
                EXPECT_EQ(Checksum(it.value()), checksums[id]);
            }
            const QString linked = relinker.boxes[id];
            if (!IsFile(linked)) {
                // A box may link a vanished file only if its row failed and its message names the
                // place where the file is now; otherwise the user could not find the picture
                // again.
                ASSERT_TRUE(reported) << "box links a vanished file: " << linked.toStdString();
                EXPECT_EQ(sink.outcomes[id].rowStatus(), LinkRowStatusFailed);
                EXPECT_TRUE(sink.outcomes[id].rowMessage().contains(where))
                    << sink.outcomes[id].rowMessage().toStdString();
            } else if (reported && sink.outcomes[id].boxRelinked()) {
                // A collect reports the path of the copy while its box stays on the original, so
                // its outcome must not count as relinked or this comparison would fail.
                EXPECT_EQ(linked, sink.outcomes[id].filePath);
            }
        }
    }

    std::unique_ptr<QTemporaryDir> root;
    QString src, dest;
    QMap<long, QString> originals;
    QMap<long, QByteArray> checksums;
    QList<LinkBatchRow> rows;
    BoxesRelinker relinker;
    std::unique_ptr<Job> job;
};

TEST_F(LinkBatchTest, EachToolTakesEveryRowInOrder) {
    for (ToolType tool : {ToolTypeMove, ToolTypeCopy, ToolTypeCollect}) {
        SCOPED_TRACE("tool " + std::to_string(toolsTypeValue(tool)));
        reset();
        const RecordingBatchSink sink = run(options(tool));

        EXPECT_EQ(sink.order, (QList<long>{1, 2, 3, 4, 5}));
        for (long id = 1; id <= 5; ++id) {
            const QString target = QStringLiteral("%1/p%2.jpg").arg(dest).arg(id);
            EXPECT_EQ(sink.outcomes[id].rowStatus(), LinkRowStatusDone);
            EXPECT_EQ(sink.outcomes[id].filePath, target);
            // A collect only gathers copies, so the boxes keep their original files; after a move
            // or copy they link the new ones.
            EXPECT_EQ(relinker.boxes[id], tool == ToolTypeCollect ? originals[id] : target);
        }
        EXPECT_EQ(relinker.calls.size(), tool == ToolTypeCollect ? 0 : 5);
        // Counts the rows that were done, which is why a collect also gives 5 although the
        // relinker was never called.
        EXPECT_EQ(sink.summary.relinked, 5);
        EXPECT_EQ(sink.summary.failed, 0);
        EXPECT_EQ(sink.summary.processed, 5);
        EXPECT_FALSE(sink.summary.canceled);
        EXPECT_EQ(job->processedFiles(), 5);
        expectNothingLost(sink, tool);
    }
}

TEST_F(LinkBatchTest, SwapRelinksEachFoundRowToItsFile) {
    QList<LinkBatchRow> swapRows;
    // Pairs the two rows crosswise: 6 - 2 = 4 and 6 - 4 = 2, so each box is to take the other's
    // file.
    for (long id : {2, 4}) swapRows.append({id, originals[id], originals[6 - id]});
    // A note from a successful relink must reach the row as its message without turning it into a
    // failure.
    relinker.notes[4] = QStringLiteral("2 instance(s) also relinked");
    const RecordingBatchSink sink = run(options(ToolTypeSwap), swapRows);
    EXPECT_EQ(relinker.boxes[2], originals[4]);
    EXPECT_EQ(relinker.boxes[4], originals[2]);
    EXPECT_EQ(sink.outcomes[4].rowStatus(), LinkRowStatusDone);
    EXPECT_EQ(sink.outcomes[4].rowMessage(), QStringLiteral("2 instance(s) also relinked"));
    EXPECT_EQ(sink.summary.relinked, 2);
}

TEST_F(LinkBatchTest, AFailedFileStepMarksOnlyItsRow) {
    ASSERT_TRUE(QFile::remove(originals[3]));
    // Taken out of the expected pictures too, because the file is gone before the batch begins and
    // the final check would report it as lost.
    originals.remove(3);
    const RecordingBatchSink sink = run(options(ToolTypeMove));
    EXPECT_EQ(sink.outcomes[3].rowStatus(), LinkRowStatusFailed);
    // The message ends with the system's error number in parentheses, ENOENT for a file that does
    // not exist.
    EXPECT_TRUE(sink.outcomes[3].rowMessage().endsWith(QStringLiteral(" (%1)").arg(ENOENT)))
        << sink.outcomes[3].rowMessage().toStdString();
    EXPECT_EQ(sink.summary.failed, 1);
    EXPECT_EQ(sink.summary.relinked, 4);
    // Four calls for five rows: a row whose file step failed is never handed to the relinker.
    EXPECT_EQ(relinker.calls.size(), 4);
    expectNothingLost(sink, ToolTypeMove);
}

TEST_F(LinkBatchTest, AFileStepWithoutAMessageGetsTheGenericText) {
    LinkBatchOptions o = options(ToolTypeCollect);
    // Fails with a code but an empty text. The row must then show the generic sentence, which does
    // not carry the code.
    o.transfer = [](long, const QString&, const QString&, bool) { return Result<TransferredFile>(Failure{5, {}}); };
    const RecordingBatchSink sink = run(o, {rows[0]});
    EXPECT_EQ(sink.outcomes[1].rowMessage(), QStringLiteral("Error: file op failed"));
}

TEST_F(LinkBatchTest, ACopyOfAFileAlreadyInTheDestinationIsRefused) {
    const QString inDest = dest + "/own.jpg";
    ASSERT_TRUE(QFile::copy(originals[1], inDest));
    // Replacing is switched on and the row is still refused, since the source and the file to be
    // replaced are one and the same. The checksum below shows that the file was left as it was.
    const RecordingBatchSink sink = run(options(ToolTypeCopy, true), {{1, inDest, {}}});
    EXPECT_EQ(sink.outcomes[1].rowStatus(), LinkRowStatusFailed);
    EXPECT_EQ(sink.outcomes[1].rowMessage(),
              QStringLiteral("Error: source and destination folders are the same (-12000)"));
    EXPECT_EQ(Checksum(inDest), checksums[1]);
}

TEST_F(LinkBatchTest, AMoveWhoseRelinkFailsIsMovedBack) {
    // The file step of picture 3 succeeds and its relink then fails, so the job has to undo the
    // move. Since the box still links the old path, putting the file back there makes the link
    // good again, and the other four rows go on.
    relinker.failing = {3};
    const RecordingBatchSink sink = run(options(ToolTypeMove));
    EXPECT_EQ(sink.outcomes[3].rowStatus(), LinkRowStatusFailed);
    EXPECT_EQ(sink.outcomes[3].rowMessage(), QStringLiteral("Import failed. (-1); the file was moved back"));
    EXPECT_EQ(sink.outcomes[3].filePath, originals[3]);
    EXPECT_TRUE(IsFile(originals[3]));
    EXPECT_FALSE(QFile::exists(dest + "/p3.jpg"));
    EXPECT_EQ(relinker.boxes[3], originals[3]);
    EXPECT_EQ(sink.summary.failed, 1);
    EXPECT_EQ(sink.summary.relinked, 4);
    expectNothingLost(sink, ToolTypeMove);
}

TEST_F(LinkBatchTest, AMoveThatCannotGoBackSaysWhereTheFileIs) {
    relinker.failing = {3};
    LinkBatchOptions o = options(ToolTypeMove);
    o.transfer = [this](long type, const QString& file, const QString& folder, bool replace) {
        // Only the way back is refused: the first transfer of a picture goes to dest, and src is
        // the folder only when a move is undone.
        if (folder == src) return Result<TransferredFile>(Failure{EACCES, QStringLiteral("Permission denied")});
        return transferAFile(type, file, folder, replace);
    };
    const RecordingBatchSink sink = run(o);
    const QString moved = dest + "/p3.jpg";
    EXPECT_EQ(sink.outcomes[3].rowStatus(), LinkRowStatusFailed);
    EXPECT_EQ(sink.outcomes[3].rowMessage(),
              QStringLiteral("Import failed. (-1); the file could not be moved back and is now at \"%1\"").arg(moved));
    EXPECT_EQ(sink.outcomes[3].filePath, moved);
    // Here box 3 does link a vanished file, which the check accepts because the row failed and its
    // message holds the new path.
    expectNothingLost(sink, ToolTypeMove);
}

TEST_F(LinkBatchTest, ACopyWhoseRelinkFailsKeepsTheOriginalLinked) {
    relinker.failing = {2};
    const RecordingBatchSink sink = run(options(ToolTypeCopy));
    EXPECT_EQ(sink.outcomes[2].rowStatus(), LinkRowStatusFailed);
    // A copy never touches the original, so a failed relink needs no undoing for the box to keep a
    // good link.
    EXPECT_EQ(relinker.boxes[2], originals[2]);
    expectNothingLost(sink, ToolTypeCopy);
}

// Steps of a batch: move and copy have a file step and a relink per row,
// collect a file step only. Cancel comes right after step k.
TEST_F(LinkBatchTest, CancelAfterAnyStepNeverSplitsAFileFromItsRelink) {
    for (ToolType tool : {ToolTypeMove, ToolTypeCopy, ToolTypeCollect}) {
        // Gives 11 cancel points for a move or copy, k = 0 to 10, and 6 for a collect, k = 0 to 5.
        const int stepsPerRow = tool == ToolTypeCollect ? 1 : 2;
        for (int k = 0; k <= 5 * stepsPerRow; ++k) {
            SCOPED_TRACE("tool " + std::to_string(toolsTypeValue(tool)) + ", cancel after step " + std::to_string(k));
            reset();
            // Atomic because both the file step and the relink count here, and only the relink is
            // known to run on the main thread.
            std::atomic<int> steps{0};
            const auto step = [&] {
                // For k = 0 this never matches, as the count is at least 1 when compared; that
                // case is canceled before the job runs.
                if (++steps == k) job->cancel();
            };
            LinkBatchOptions o = options(tool);
            o.transfer = [&](long type, const QString& file, const QString& folder, bool replace) {
                Result<TransferredFile> result = transferAFile(type, file, folder, replace);
                // Counted after the transfer, so a cancel finds the file already at its new place
                // and the relink still to come.
                step();
                return result;
            };
            // Counted inside the relink call, before the box changes, so a cancel lands in the
            // middle of the relink, which must still finish.
            relinker.onCall = [&](qsizetype) { step(); };
            RecordingBatchSink sink;
            // Created here and not through run(), because the cancel for k = 0 has to fall between
            // creating the job and running it.
            job = CreateLinkBatchJob(rows, o, relinker, sink);
            if (k == 0) job->cancel();
            RunToEnd(*job);

            // Rounds up to whole rows, as a row once begun is finished. A move canceled after step
            // 3 gives (3 + 1) / 2 = 2: row 1 was complete and row 2 had its file moved, so its
            // relink still follows. For a collect the result is k itself.
            const long handled = (k + stepsPerRow - 1) / stepsPerRow;
            EXPECT_EQ(sink.order.size(), handled);
            for (long id = 1; id <= handled; ++id) EXPECT_EQ(sink.outcomes[id].rowStatus(), LinkRowStatusDone);
            for (long id = handled + 1; id <= 5; ++id) {
                // Rows after the last one handled must be untouched, with the box on its original
                // and no file in the destination.
                EXPECT_EQ(relinker.boxes[id], originals[id]);
                EXPECT_FALSE(QFile::exists(QStringLiteral("%1/p%2.jpg").arg(dest).arg(id)));
            }
            EXPECT_EQ(sink.summary.processed, handled);
            // Holds for the last step too: a cancel during it counts as canceled although all five
            // rows were handled.
            EXPECT_TRUE(sink.summary.canceled);
            expectNothingLost(sink, tool);
        }
    }
}

// Each tool's steps are in the journal under the tool's name, with how the
// batch ended: a swap's only for boxes that were relinked, a move's only
// for files it took, a stopped batch's end as stopped.
TEST_F(LinkBatchTest, TheJournalHoldsEachStepAndHowTheBatchEnded) {
    const struct {
        ToolType tool;
        JournalStep step;
        const char* name;
        bool stopAtSecondRelink;
        // Number of entries expected. The stopped move has 2, since the row being relinked at the
        // cancel is finished; the swap has 1, since box 4 is made to fail and only box 2 changes
        // its link.
        size_t entries;
    } cases[] = {{ToolTypeMove, JournalStep::Move, "move", false, 5},
                 {ToolTypeMove, JournalStep::Move, "move", true, 2},
                 {ToolTypeCopy, JournalStep::Copy, "copy", false, 5},
                 {ToolTypeCollect, JournalStep::Collect, "collect", false, 5},
                 {ToolTypeSwap, JournalStep::Swap, "swap", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.stopAtSecondRelink ? ", stopped" : ""));
        reset();
        // Lies in the folder that reset() makes anew, so each case starts without a journal.
        const QString journalPath = root->filePath(QStringLiteral("batch.journal"));
        LinkBatchOptions o = options(c.tool);
        o.journal =
            std::make_shared<BatchJournal>(journalPath, QStringLiteral("/p/Batch.json"), QLatin1String(c.name),
                                           c.tool == ToolTypeSwap ? QString() : dest, QStringLiteral("Pictures"));
        QList<LinkBatchRow> batchRows = rows;
        if (c.tool == ToolTypeSwap) {
            // Both rows name the other's picture as swap file, and the failing box 4 must leave no
            // entry.
            batchRows = {{2, originals[2], originals[4]}, {4, originals[4], originals[2]}};
            relinker.failing.insert(4);
        }
        if (c.stopAtSecondRelink)
            relinker.onCall = [&](qsizetype call) {
                // The cancel comes from within the relink of row 2, so that row completes and rows
                // 3 to 5 never start.
                if (call == 2) job->cancel();
            };
        run(o, batchRows);

        // The journal object is still alive in the options, so whatever is read here was written
        // during the batch and not when the object is destroyed.
        const std::optional<JournalContents> journal = ReadBatchJournal(journalPath);
        ASSERT_TRUE(journal.has_value());
        ASSERT_EQ(journal->batches.size(), 1u);
        const JournalBatch& batch = journal->batches[0];
        EXPECT_EQ(batch.tool, QLatin1String(c.name));
        EXPECT_EQ(batch.destination, c.tool == ToolTypeSwap ? QString() : dest);
        EXPECT_EQ(batch.layout, QStringLiteral("Pictures"));
        EXPECT_EQ(batch.end, c.stopAtSecondRelink ? JournalBatch::End::Stopped : JournalBatch::End::Completed);
        ASSERT_EQ(journal->entries.size(), c.entries);
        EXPECT_EQ(batch.entryCount, c.entries);
        for (const BatchJournalEntry& entry : journal->entries) {
            EXPECT_EQ(entry.step, c.step);
            EXPECT_EQ(entry.oldPath, originals[entry.pictureID]);
            // Tells entries whose original stays in place, from a copy or collect, from those of a
            // move or swap.
            EXPECT_EQ(entry.copies, c.tool == ToolTypeCopy || c.tool == ToolTypeCollect);
        }
        if (c.tool == ToolTypeSwap) {
            EXPECT_EQ(journal->entries[0].newPath, originals[4]);
        }
    }
}

// A journal that cannot be written stops a batch whose links it guards
// before any file is touched; a collect, which changes no link, goes on.
TEST_F(LinkBatchTest, AJournalThatCannotBeWrittenStopsAllButACollect) {
    // The copy stands for the tools that change links; the collect is the exception.
    for (const ToolType tool : {ToolTypeCopy, ToolTypeCollect}) {
        SCOPED_TRACE("tool " + std::to_string(toolsTypeValue(tool)));
        reset();
        LinkBatchOptions o = options(tool);
        // Its folder would have to be made where a file is.
        o.journal = std::make_shared<BatchJournal>(originals[1] + QStringLiteral("/batch.journal"),
                                                   QStringLiteral("/p/Batch.json"));
        const RecordingBatchSink sink = run(o);
        if (tool == ToolTypeCollect) {
            EXPECT_EQ(sink.summary.relinked, 5);
            EXPECT_FALSE(sink.summary.canceled);
        } else {
            // The first row is reported as failed and the batch ends there: rows 2 to 5 get no
            // outcome at all.
            EXPECT_EQ(sink.order, QList<long>{1});
            EXPECT_EQ(sink.outcomes[1].rowStatus(), LinkRowStatusFailed);
            EXPECT_TRUE(sink.summary.canceled);
            // Hidden files are listed too, so that even a temporary file of a copy begun too early
            // would show.
            EXPECT_EQ(QDir(dest).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
        expectNothingLost(sink, tool);
    }
}

TEST(LinkBatchRowsTest, OnlyRowsTheToolCanTakeInRowOrder) {
    std::vector<PicInfo> rows(6);
    // States of pictures 10 to 15. The swap takes only state 8 and the copy only state 0, so the
    // three states between them belong to neither.
    const long states[] = {8, 8, 9, 10, 12, 0};
    for (int i = 0; i < 6; ++i) {
        rows[i].pictureID = 10 + i;
        rows[i].link_relinkStatus = states[i];
        rows[i].filePathString = QStringLiteral("/pics/%1.jpg").arg(i);
        // Picture 11 has the same state as picture 10 but no swap file, which keeps it out of the
        // swap.
        if (i != 1) rows[i].link_swapFilePath = QStringLiteral("/swap/%1.jpg").arg(i);
    }
    const auto ids = [](const QList<LinkBatchRow>& batch) {
        QList<long> result;
        for (const LinkBatchRow& row : batch) result.append(row.pictureID);
        return result;
    };
    EXPECT_EQ(ids(LinkBatchRowsFrom(rows, 6, ToolTypeSwap)), QList<long>{10});
    EXPECT_EQ(ids(LinkBatchRowsFrom(rows, 6, ToolTypeCopy)), QList<long>{15});
    // With a count of 5 the sixth row, picture 15, lies beyond the list and the copy has nothing
    // left to take.
    EXPECT_EQ(ids(LinkBatchRowsFrom(rows, 5, ToolTypeCopy)), QList<long>{});

    for (PicInfo& row : rows) row.link_relinkStatus = LinkRowStatusReady;
    // The set holds row indexes, not picture IDs: rows 2 and 4 are pictures 12 and 14, and they
    // come in row order however the set is ordered.
    EXPECT_EQ(ids(LinkBatchRowsFrom(rows, 6, ToolTypeMove, QSet<long>{4, 2})), (QList<long>{12, 14}));
    // A tool value that takes no rows gives an empty batch even when every row is ready.
    EXPECT_EQ(ids(LinkBatchRowsFrom(rows, 6, ToolType{2})), QList<long>{});
}

TEST(LinkBatchRowsTest, ProgressIsDrawnEveryFiveRowsAndAtTheLast) {
    QStringList shown;
    for (long processed = 1; processed <= 7; ++processed)
        if (RelinkProgressIsDue(processed, 7)) shown << RelinkProgressText(processed, 7);
    // Of seven rows only the fifth and the last are drawn: 5 / 7 is 71.4 percent, shown as 71.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Relinking\u2026 71%"), QStringLiteral("Relinking\u2026 100%")}));
    EXPECT_EQ(RelinkProgressText(1, 8), QStringLiteral("Relinking\u2026 13%"));  // 12.5 rounds up
    // An empty batch is never due.
    EXPECT_FALSE(RelinkProgressIsDue(0, 0));
}

TEST(LinkBatchRowsTest, ProgressInJumpsIsDrawnWhenItPassesAFifthRowOrReachesTheLast) {
    const struct {
        // The count last drawn, the count now and the total. From 0 to 6 passes row 5 and is due,
        // from 5 to 9 passes no multiple of five, and from 12 to 12 the last row was already
        // drawn.
        qint64 shown, processed, total;
        bool due;
    } cases[] = {{0, 4, 12, false},  {0, 6, 12, true},    {5, 9, 12, false}, {4, 5, 12, true},
                 {10, 12, 12, true}, {12, 12, 12, false}, {0, 3, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(RelinkProgressIsDueSince(c.shown, c.processed, c.total), c.due)
            << c.shown << " → " << c.processed << " of " << c.total;
}

TEST(LinkBatchRowsTest, OptionsComeFromThePreferences) {
    QVariantMap values = LumoraGlobals::defaultPreferences(QDateTime::currentDateTime());
    // Stored as a 64-bit integer and expected back as the tool's enum value.
    values[SettingsKey::toolsType] = qint64(ToolTypeCopy);
    values[SettingsKey::linkDestFolderPath] = "/dest";
    values[SettingsKey::linkReplaceExistingFiles] = true;
    const LinkBatchOptions o = LinkBatchOptionsFrom(PreferencesSnapshot(values));
    EXPECT_EQ(o.toolsType, ToolTypeCopy);
    EXPECT_EQ(o.destinationFolder, "/dest");
    EXPECT_TRUE(o.replaceExisting);
    // Not set above, so this is the pause a batch gets when nothing else is asked for.
    EXPECT_EQ(o.pauseAfterRelink, std::chrono::milliseconds(10));
}

}  // namespace

namespace {

TEST(LinkRowUpdatesTest, ResultsFindTheirRowByPictureID) {
    std::vector<PicInfo> rows(3);
    // Gives the IDs 30, 29 and 28, so that an ID cannot be mistaken for an index.
    for (int i = 0; i < 3; ++i) rows[i].pictureID = 30 - i;
    // The highlight belongs to the list and not to the picture; it must survive when the record is
    // replaced below.
    rows[1].hilited = true;

    // Returns the index of the row that was changed, or -1 if no row within the count has the ID.
    EXPECT_EQ(ApplySwapRowResult(rows, 3, {29, LinkRowStatusSwapFound, "/swap/a.jpg"}), 1);
    EXPECT_EQ(rows[1].link_relinkStatus, LinkRowStatusSwapFound);
    EXPECT_EQ(rows[1].link_swapFilePath, "/swap/a.jpg");
    EXPECT_EQ(ApplySwapRowResult(rows, 3, {99, LinkRowStatusSwapFound, "/x"}), -1);
    EXPECT_EQ(ApplySwapRowResult(rows, 1, {28, LinkRowStatusSwapFound, "/x"}), -1);  // beyond the count

    // Stands for the record read again after a relink. It has no highlight, status or message, so
    // the update must keep or fill these itself.
    PicInfo reread;
    reread.pictureID = 29;
    reread.filePathString = "/dest/a.jpg";
    EXPECT_EQ(
        ApplyLinkRowOutcome(rows, 3, {29, LinkedFile{"2 instance(s) also relinked", true}, "/dest/a.jpg"}, &reread), 1);
    EXPECT_EQ(rows[1].filePathString, "/dest/a.jpg");
    EXPECT_EQ(rows[1].link_relinkStatus, LinkRowStatusDone);
    EXPECT_EQ(rows[1].link_relinkErrorMessage, "2 instance(s) also relinked");
    EXPECT_TRUE(rows[1].hilited);

    rows[2].filePathString = "/src/b.jpg";
    // The record passed along belongs to picture 29; because this outcome was not relinked, it
    // must not be copied into the row.
    EXPECT_EQ(ApplyLinkRowOutcome(rows, 3, {28, Failure{-1, "Import failed. (-1)"}, "/src/b.jpg"}, &reread), 2);
    EXPECT_EQ(rows[2].filePathString, "/src/b.jpg");  // not relinked: the record stays
    EXPECT_EQ(rows[2].link_relinkStatus, LinkRowStatusFailed);
}

}  // namespace
