/*
 * Checks that each choice made above the tools table is stored, filters or sorts the full list
 * anew and leaves the expected rows in the model. The controller fetches the full list through a
 * callback, hands its rebuild to the batch control and starts the tool's pre-scan through the
 * dispatcher. The fixture supplies a list of four boxes and records the pre-scans. The settings
 * are shared by the whole process, so they are put back to their defaults before each test.
 */
#include "RootSettings.h"
#include "tools/table/ToolsListController.h"

#include "PluginFixture.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "tools/RegisteredTools.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/link/LinkTools.h"
#include "tools/search/SearchTool.h"
#include "tools/table/ToolsListModel.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The path is built from the name, so boxes with different names are different files and each gets
// its own row.
PicInfo listedBox(long id, long page, long status, const QString& name) {
    PicInfo r;
    r.pictureID = id;
    r.pageNumber = page;
    r.pictureStatus = status;
    r.pictureInternalType = PictureInternalTypeExternalFile;
    r.filePathString = "/f/" + name;
    r.fileNameString = name;
    return r;
}

class ListController : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        lumora_test::RootGlobals().setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
        // Statuses 1 and 2 are the missing and modified ones, and two boxes share page 2. That
        // lets filters and sort keys each give a different order.
        full_ = {listedBox(1, 1, 0, "c10"), listedBox(2, 2, 1, "c2"), listedBox(3, 3, 2, "b"), listedBox(4, 2, 1, "a")};
        // The locate tools record the row count at the moment of the pre-scan, which shows whether
        // the rows were already in place. The link tools record -1, so the two kinds can be told
        // apart.
        for (const ToolType tool : {ToolTypeFindAllMissing, ToolTypeFindOne})
            dispatcher_.setPreScan(tool, [this] { preScans_.push_back(model_.rowCount()); });
        for (const ToolType tool : {ToolTypeMove, ToolTypeCopy, ToolTypeCollect})
            dispatcher_.setPreScan(tool, [this] { preScans_.push_back(-1); });
    }

    std::vector<long> shownIDs() const {
        std::vector<long> ids;
        for (const PicInfo& r : model_.rows()) ids.push_back(r.pictureID);
        return ids;
    }
    static QVariant live(const QString& key) { return lumora_test::RootGlobals().getPreferencesValue().value(key); }

    // Returned afresh by the controller's callback at each rebuild, so a test can change it and
    // see the difference only after the next rebuild.
    std::vector<PicInfo> full_;
    ToolsListModel model_{RegisteredTools()};
    ToolsBatchControl batch_{model_};
    ToolDispatcher dispatcher_{RegisteredTools()};
    ToolsListController controller_{RegisteredTools(),
                                    model_,
                                    [this](std::function<void()> rebuild) { batch_.runWhenIdle(std::move(rebuild)); },
                                    dispatcher_,
                                    lumora_test::RootSettings(),
                                    [this] { return full_; }};
    std::vector<int> preScans_;
};

// Each choice builds on the ones before. Boxes 2 and 4 are both on page 2 and keep their order in
// the first list, then trade places as the sort goes from "a", "c2" to descending.
TEST_F(ListController, ChoicesRebuildFilterAndSort) {
    QSignalSpy stale(&controller_, &ToolsListController::readyControlsStale);
    QSignalSpy liveSearch(&controller_, &ToolsListController::filtersChosen);
    controller_.forceNewToolsTable();
    EXPECT_EQ(shownIDs(), (std::vector<long>{1, 2, 4, 3}));  // by page, the default
    EXPECT_EQ(preScans_, std::vector<int>{4});               // the locate pre-scan, after the rows are shown

    controller_.chooseShowWhat(ToolsShowMissing);
    EXPECT_EQ(shownIDs(), (std::vector<long>{2, 4}));
    controller_.chooseSortingType(3);
    EXPECT_EQ(shownIDs(), (std::vector<long>{4, 2}));
    EXPECT_EQ(live(SettingsKey::toolsSortingType).toLongLong(), 3);
    controller_.toggleSortOrder();
    EXPECT_EQ(shownIDs(), (std::vector<long>{2, 4}));
    controller_.chooseShowWhat(ToolsShowAll);
    controller_.chooseShowPages(ToolsShowPageRange);
    // The argument is an index from 0, so with "from" still at 0 the range is pages 1 and 2. Names
    // compare as numbers where they hold digits, so descending gives c10, c2, a.
    controller_.chooseToPage(1);                          // pages 1-2
    EXPECT_EQ(shownIDs(), (std::vector<long>{1, 2, 4}));  // names, descending
    controller_.chooseFromPage(2);                        // "to" follows: page 3 only
    EXPECT_EQ(controller_.filter().toPage, 2);
    EXPECT_EQ(shownIDs(), (std::vector<long>{3}));
    EXPECT_EQ(stale.size(), 7);
    // Five filter choices were made: show what twice, show pages, to page and from page. The two
    // sort changes and the opening rebuild are not among them.
    EXPECT_EQ(liveSearch.size(), 5);  // the filter changes of a search tool
}

// Starts from a filter that would hide rows, so the four rows after the switch show that both
// filters were reset before the list was built.
TEST_F(ListController, ToolSwitchResetsTheFilters) {
    lumora_test::RootGlobals().getPreferencesValue().insert(SettingsKey::linkManagementType, qint64(2));
    controller_.chooseShowWhat(ToolsShowModified);
    controller_.chooseShowPages(ToolsShowPageRange);
    QSignalSpy switched(&controller_, &ToolsListController::toolSwitched);
    // The segment is looked up through the move tool, but the stored link management type 2
    // decides which tool of that segment becomes current: type 6, whose batch button reads
    // "Collect All".
    controller_.switchTool(*RegisteredTools().segmentOf(toolsTypeValue(ToolTypeMove)));
    EXPECT_EQ(live(SettingsKey::toolsType).toLongLong(), 6);
    EXPECT_EQ(controller_.filter().showWhat, ToolsShowAll);
    EXPECT_EQ(controller_.filter().showPages, ToolsShowAllPages);
    EXPECT_EQ(model_.rowCount(), 4);
    EXPECT_EQ(model_.toolsType(), 6);
    EXPECT_EQ(preScans_.back(), -1);
    ASSERT_EQ(switched.size(), 1);
    EXPECT_EQ(switched[0][2].toInt(), 2);
    EXPECT_EQ(ComputeBatchButtons(model_.rows(), controller_.mode(), {}).titles.relinkAll, "Collect All");
}

// A rebuild asked for during a batch waits for the batch's end (and cancels it).
TEST_F(ListController, RebuildWaitsForTheBatch) {
    lumora_test::RootGlobals().getPreferencesValue().insert(SettingsKey::toolsType, qint64(5));
    controller_.forceNewToolsTable();
    ASSERT_EQ(model_.rowCount(), 4);
    JobQueue queue(1);
    std::atomic<bool> release{false};
    // The job spins until release is set, so the batch is sure to be running when the rebuild is
    // asked for. The flag is atomic because the worker reads it while the test's thread writes it.
    ASSERT_TRUE(batch_.start(
        *RegisteredTools().mode(5), false, {},
        [&](JobContext&, const std::vector<PicInfo>&, const BatchRowReporter&) {
            while (!release) QThread::msleep(1);
            return Success();
        },
        &queue));
    // The full list is now one shorter, yet the table must keep its 4 rows while the batch works
    // on them.
    full_.pop_back();
    controller_.forceNewToolsTable();
    EXPECT_EQ(model_.rowCount(), 4);
    release = true;
    // Waiting this way keeps the event loop turning, so the end of the batch can be delivered and
    // the held rebuild can run, leaving 3 rows.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !batch_.isRunning(); }, 5000));
    EXPECT_EQ(model_.rowCount(), 3);
}

}  // namespace
