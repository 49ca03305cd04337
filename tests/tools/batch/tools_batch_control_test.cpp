/*
 * Tests how a batch of tool work runs over the rows of a ToolsListModel, from start to the closing
 * text, and how that model finds, sorts and shows its rows. ToolsBatchControl hands the ready rows
 * to a work function on a JobQueue; the work reports row by row, and the reported changes land in
 * the model by picture ID. FakeTool stands in for real work and shares atomics with the test, so a
 * test can park it at a chosen row, change things, then release it. Tests wait with qWaitFor,
 * which keeps processing events, before they read results.
 */
#include "tools/batch/ToolsBatchControl.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsSelectionModel.h"

#include "QtTextPrinters.h"
#include "tools/RegisteredTools.h"
#include "tools/link/LinkRowStatus.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

QApplication& App() {
    // QApplication keeps referring to argc and argv for its whole life, so they are static. The
    // instance check lets every test call this, as a process may hold only one application object.
    static int argc = 1;
    static char name[] = "tools_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

// A link of 0 makes the row ready in tools type 4, while 3 and 5 keep it out of a batch. Without a
// name, ID 1 becomes "p1.tif".
PicInfo row(long id, long link, const QString& name = QString()) {
    PicInfo r;
    r.pictureID = id;
    r.link_relinkStatus = link;
    r.fileNameString = name.isEmpty() ? QStringLiteral("p%1.tif").arg(id) : name;
    r.folderString = QStringLiteral("F");
    return r;
}

// A fake move tool: marks even pictures done and odd ones failed; it can be
// held before a given row so that a test cancels in the middle.
struct FakeTool {
    // The index is a position in the batch, not a picture ID. The default -1 matches no row, so
    // the work runs straight through.
    std::atomic<int> holdBefore{-1};
    std::atomic<bool> reachedHold{false};
    std::atomic<bool> release{false};
    std::atomic<int> rowsSeen{0};

    // The returned function captures this, so the FakeTool has to outlive the batch that uses it.
    ToolsBatchControl::Work work() {
        return [this](JobContext& job, const std::vector<PicInfo>& rows, const BatchRowReporter& report) {
            for (size_t i = 0; i < rows.size(); ++i) {
                if (static_cast<int>(i) == holdBefore) {
                    reachedHold = true;
                    while (!release) QThread::msleep(1);
                }
                // Checked after the hold and before the count, so a cancel made while the work is
                // parked stops the held row itself: it is neither counted nor reported.
                if (job.isCanceled()) break;
                ++rowsSeen;
                const long id = rows[i].pictureID;
                const bool done = id % 2 == 0;
                // The lambda captures done by value because it may be applied after this loop step
                // has ended. It changes only the status, on whichever record it is handed.
                report({id, done ? Result<QString>(QString()) : Failure{-1, QStringLiteral("Import failed.")},
                        [done](PicInfo& r) { r.link_relinkStatus = done ? LinkRowStatusDone : LinkRowStatusFailed; }});
            }
            return Success();
        };
    }
};

class BatchControl : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        model_.setToolsType(4);
        // 1-4 ready to move; 5 is not.
        model_.setRows({row(1, 0), row(2, 0), row(3, 0), row(4, 0), row(5, 3)});
    }

    // Returns false if the batch is still running after 5 seconds, so a stuck batch fails the test
    // instead of hanging it.
    bool waitForEnd() {
        return QTest::qWaitFor([this] { return !control_.isRunning(); }, 5000);
    }

    // Declared before control_, which is constructed from it and is destroyed first.
    ToolsListModel model_{RegisteredTools()};
    ToolsBatchControl control_{model_};
    JobQueue queue_{1};
    FakeTool tool_;
};

TEST_F(BatchControl, DrawsProgressEveryFifthFileAndAtTheLastNotPerFile) {
    std::vector<PicInfo> rows;
    for (long id = 1; id <= 12; ++id) rows.push_back(row(id, 0));
    model_.setRows(rows);
    QSignalSpy progress(&control_, &ToolsBatchControl::progress);
    ASSERT_TRUE(control_.start(*RegisteredTools().mode(4), false, {}, tool_.work(), &queue_));
    ASSERT_TRUE(waitForEnd());
    ASSERT_GE(progress.size(), 2);
    EXPECT_LE(progress.size(), 4);  // 0, 5, 10, 12 at most
    // Argument 0 of the signal is the count of files finished and argument 2 the text, so the run
    // must open at 0 and close at 12 with 100%.
    EXPECT_EQ(progress.first()[0].toLongLong(), 0);
    EXPECT_EQ(progress.last()[0].toLongLong(), 12);
    EXPECT_EQ(progress.last()[2].toString(), QStringLiteral("Relinking\u2026 100%"));
}

TEST_F(BatchControl, CountsProgressInFilesAndSaysWhatHappened) {
    QSignalSpy finished(&control_, &ToolsBatchControl::finished);
    QSignalSpy busy(&control_, &ToolsBatchControl::busyChanged);
    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(control_.start(*RegisteredTools().mode(4), false, {}, tool_.work(), &queue_));
    EXPECT_EQ(control_.progressMaximum(), 4);  // the ready rows, not a parsed text
    EXPECT_FALSE(control_.start(*RegisteredTools().mode(4), false, {}, tool_.work(), &queue_));  // one batch at a time
    ASSERT_TRUE(waitForEnd());

    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toString(), "Relinking completed: 2 done, 2 failed");
    // One change to busy and one back; the refused second start adds none. The model likewise
    // signals once for each of the four reported rows.
    EXPECT_EQ(busy.size(), 2);
    EXPECT_EQ(changed.size(), 4);
    EXPECT_EQ(model_.recordForPictureID(2)->link_relinkStatus, LinkRowStatusDone);
    EXPECT_EQ(model_.recordForPictureID(3)->link_relinkStatus, LinkRowStatusFailed);
    EXPECT_EQ(model_.recordForPictureID(5)->link_relinkStatus, 3);  // not ready: untouched
}

TEST_F(BatchControl, EndTextsForAllDoneAndAllFailed) {
    // Even IDs succeed and odd ones fail, so 2 and 4 give a plain completion and 1 and 3 a
    // failure. Picture 8 has status 5 and must be left out: if it ran it would succeed, and the
    // text would no longer be that of a batch where all failed.
    const struct {
        std::vector<PicInfo> rows;
        const char* text;
    } cases[] = {
        {{row(2, 0), row(4, 0)}, "Relinking completed"},
        {{row(1, 0), row(3, 0), row(8, 5)}, "Relinking failed: 2 failed"},
    };
    for (const auto& c : cases) {
        model_.setRows(c.rows);
        // A new spy for each case keeps the expected count at one, though control_ is reused.
        QSignalSpy finished(&control_, &ToolsBatchControl::finished);
        ASSERT_TRUE(control_.start(*RegisteredTools().mode(4), false, {}, tool_.work(), &queue_));
        ASSERT_TRUE(waitForEnd());
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished[0][0].toString(), c.text);
    }
    // Nothing ready: no batch at all.
    model_.setRows({row(1, 3)});
    EXPECT_FALSE(control_.start(*RegisteredTools().mode(4), false, {}, tool_.work(), &queue_));
}

TEST_F(BatchControl, SelectedOnlyTakesTheSelectedReadyRows) {
    QList<long> seen;
    // Picture 5 is selected but has status 3, and 1 and 3 are ready but not selected, so only 2
    // and 4 remain.
    ASSERT_TRUE(control_.start(
        *RegisteredTools().mode(4), true, {{2, 4, 5}, false},
        [&](JobContext&, const std::vector<PicInfo>& rows, const BatchRowReporter&) {
            for (const PicInfo& r : rows) seen.append(r.pictureID);
            return Success();
        },
        &queue_));
    EXPECT_EQ(control_.progressMaximum(), 2);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(seen, (QList<long>{2, 4}));
}

// Cancel in the middle: the rows before stay done, the rest untouched; the
// rows cannot be selected meanwhile, and a rebuild waits for the end.
TEST_F(BatchControl, CancelMidBatchAndRebuildAfterIt) {
    ToolsSelectionModel selection(&model_, [this] { return control_.isRunning(); });
    tool_.holdBefore = 2;
    QSignalSpy finished(&control_, &ToolsBatchControl::finished);
    ASSERT_TRUE(control_.start(*RegisteredTools().mode(4), false, {}, tool_.work(), &queue_));
    // Once the hold is reached, pictures 1 (failed) and 2 (done) have been reported and 3 has not
    // begun, which fixes the counts expected below.
    ASSERT_TRUE(QTest::qWaitFor([this] { return tool_.reachedHold.load(); }, 5000));

    selection.select(model_.index(0, 0), QItemSelectionModel::Select);
    EXPECT_FALSE(selection.hasSelection());

    bool rebuilt = false;
    // Nothing else here asks for a cancel, so the canceled ending relies on runWhenIdle stopping
    // the running batch as well as putting off the callback. It has to come before the release, or
    // the work could pass its cancel check and go on to picture 3.
    control_.runWhenIdle([&] {
        rebuilt = true;
        EXPECT_FALSE(control_.isRunning());
        model_.setRows({row(9, 0)});
    });
    EXPECT_FALSE(rebuilt);
    tool_.release = true;
    ASSERT_TRUE(waitForEnd());

    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toString(), "Relinking canceled: 1 done, 1 failed");
    EXPECT_TRUE(finished[0][3].toBool());
    EXPECT_EQ(tool_.rowsSeen, 2);
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(model_.rowCount(), 1);

    selection.select(model_.index(0, 0), QItemSelectionModel::Select);
    EXPECT_TRUE(selection.hasSelection());
}

// A result for a picture no longer listed goes nowhere.
TEST_F(BatchControl, ResultsFindTheirRowByPictureID) {
    // Holding before the first row means no result exists yet when the list is replaced.
    tool_.holdBefore = 0;
    ASSERT_TRUE(control_.start(*RegisteredTools().mode(4), false, {}, tool_.work(), &queue_));
    ASSERT_TRUE(QTest::qWaitFor([this] { return tool_.reachedHold.load(); }, 5000));
    // The list changes under the batch (as a relink's re-read does).
    model_.setRows({row(4, 0), row(7, 0), row(2, 0)});
    tool_.release = true;
    ASSERT_TRUE(waitForEnd());
    // The batch still works on pictures 1 to 4. Matching by position would give picture 1's
    // failure to picture 4, now at the top; by ID, 4 and 2 are done, the results for 1 and 3 find
    // no row, and 7 was never in the batch.
    EXPECT_EQ(model_.recordForPictureID(4)->link_relinkStatus, LinkRowStatusDone);
    EXPECT_EQ(model_.recordForPictureID(2)->link_relinkStatus, LinkRowStatusDone);
    EXPECT_EQ(model_.recordForPictureID(7)->link_relinkStatus, LinkRowStatusReady);
}

TEST(ToolsListModelTest, RolesUpdatesAndSortKeepSelection) {
    App();
    ToolsListModel model(RegisteredTools());
    model.setToolsType(4);
    model.setRows({row(1, 0, "b10"), row(2, 3, "b2"), row(3, 0, "a")});
    EXPECT_EQ(model.data(model.index(1, 0), ToolsListModel::ToolStatusTextRole).toString(),
              "No destination folder selected");
    EXPECT_EQ(model.data(model.index(1, 0), ToolsListModel::ToolStatusColorRole).toInt(),
              static_cast<int>(ToolsColorRole::Red));
    EXPECT_EQ(model.data(model.index(0, 0), ToolsListModel::RowDisplayRole).value<ToolsRowDisplay>().toolStatus.text,
              "Can be moved");

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    PicInfo changedRecord = row(2, 0, "b2");
    // The record is matched by its picture ID, and only its row, 1, is signaled. An ID that is not
    // listed, such as 42, returns false.
    EXPECT_TRUE(model.updateRecord(changedRecord));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_FALSE(model.updateRecord(row(42, 0)));

    QItemSelectionModel selection(&model);
    selection.select(model.index(1, 0), QItemSelectionModel::Select);  // "b2"
    model.sortRows(3, 0);
    // Digits in names compare as numbers: the order is "a", "b2", "b10", where a plain text
    // compare would put "b10" before "b2".
    EXPECT_EQ(model.rowForPictureID(3), 0);
    EXPECT_EQ(model.rowForPictureID(2), 1);
    EXPECT_EQ(model.rowForPictureID(1), 2);
    ASSERT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(selection.selectedRows()[0].data(ToolsListModel::PictureIDRole).toLongLong(), 2);
    model.sortRows(3, 1);
    EXPECT_EQ(selection.selectedRows()[0].data(ToolsListModel::PictureIDRole).toLongLong(), 2);

    model.setToolsType(1);
    // The found path is set for a picture ID, so the row is looked up again below, as sorting has
    // moved the rows.
    model.setFindOneSelection(3, true, "/r/x.tif");
    const auto shown =
        model.data(model.index(model.rowForPictureID(3), 0), ToolsListModel::RowDisplayRole).value<ToolsRowDisplay>();
    EXPECT_EQ(shown.foundPath, "/r/x.tif");
}

}  // namespace
