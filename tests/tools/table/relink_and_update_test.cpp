// The row actions' relink work against the stand-in host: update one
// (modified and missing), the same-folder follow-up, replace one, update all
// modified with its cancel; and which row actions a status enables.
#include "RootSettings.h"
#include "WalkFixture.h"

#include "platform/TempFiles.h"
#include "tools/RegisteredTools.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/link/LinkTools.h"
#include "tools/rename/RenameTool.h"
#include "tools/table/RelinkAndUpdate.h"
#include "tools/table/RowActionRules.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "ui/PluginServices.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using lumora_test::DiskPicture;
using lumora_test::OnePageLayout;
using lumora_test::PictureBox;

// Fixture for the relink actions: they run on the plug-in's own inventory, host functions and
// tables, while a canned chooser answers for the file dialog and two string lists collect the
// bubbles. A test opens a layout, lists it, calls one action, then compares the table's row, the
// inventory's record and the collected texts.
class RelinkActions : public lumora_test::WalkFixture {
protected:
    void SetUp() override {
        WalkFixture::SetUp();
        // Set after relink was built with services, as the alert handler is in a test, so both
        // take effect only because relink reads services when an action runs.
        services.fileChooser = chooser;
    }

    // Creates the parent folders first, so a relative name such as "found/a.png" works. The file's
    // size is exactly the bytes argument, which the tests of modified pictures set against the
    // layout's storedSize.
    QString MakeFile(const QString& relative, qsizetype bytes = 64) {
        const QString path = files.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(lumora_test::writeFile(path, QByteArray(bytes, 'x'))) << path.toStdString();
        return path;
    }
    // The order matters: the walk fills the inventory from the opened layout, and the rebuild then
    // takes the rows from that inventory. A failed assertion here leaves this helper only, not the
    // calling test.
    void OpenAndList(const QJsonArray& boxes) {
        ASSERT_TRUE(Open(OnePageLayout(boxes)));
        Walk();
        controller.forceNewToolsTable();
    }
    // Looks the row up anew at each call, so a test sees the state after the action it just ran.
    // An unlisted picture fails the test but yields an empty record, so the caller's comparisons
    // do not dereference null.
    const PicInfo& Row(long pictureID) {
        static const PicInfo none;
        const PicInfo* row = model.recordForPictureID(pictureID);
        EXPECT_TRUE(row) << pictureID;
        return row ? *row : none;
    }

    QTemporaryDir files;
    // Answers are queued before the action that asks for them. With none queued the chooser
    // behaves as if the user cancelled.
    std::shared_ptr<platform::CannedFileChooser> chooser = std::make_shared<platform::CannedFileChooser>();
    QStringList shown, cautions;
    PluginServices services;
    HostPictureRelinker relinker{pluginInventory(), HostFunctions(), LumoraPlugin::instance().parts().tables};
    // Declaration order counts from here on: batch refers to model, the controller to both, and
    // relink to model, controller and dispatcher. Members are built in this order and destroyed in
    // reverse, so each outlives its users.
    ToolsListModel model{RegisteredTools()};
    ToolsBatchControl batch{model};
    ToolDispatcher dispatcher{RegisteredTools()};
    // Rebuilds pass through the batch control, which holds them back while a batch runs. These
    // tests start no batch, so the new rows are there as soon as forceNewToolsTable returns.
    ToolsListController controller{RegisteredTools(),
                                   model,
                                   [this](std::function<void()> rebuild) { batch.runWhenIdle(std::move(rebuild)); },
                                   dispatcher,
                                   lumora_test::RootSettings(),
                                   [] { return pluginInventory().fullPicList; }};
    RelinkAndUpdate relink{pluginInventory(),
                           HostFunctions(),
                           services,
                           LumoraPlugin::instance().parts().tables,
                           relinker,
                           model,
                           controller,
                           dispatcher,
                           RelinkAndUpdate::Bubbles{[this](const QString& text, double) { shown << text; },
                                                    [this](const QString& text) { cautions << text; }}};
};

// The chosen file a.png mends picture 1. Its folder also holds a b.png, so picture 2 is offered in
// the follow-up question; it has no c.png, so picture 3 stays missing whatever the answer.
TEST_F(RelinkActions, UpdateMissingOffersTheOthersInTheChosenFolder) {
    struct Case {
        const char* name;
        int answer;       // to the same-folder question
        int failingCall;  // the import call made to fail, 0: none
        QStringList bubbles;
        bool bRelinked;
    };
    // The third case accepts the offer but has the second import fail, so the bubble about
    // additional images is absent and a caution takes its place.
    const Case cases[] = {
        {"accepted",
         kAlertFirstButton,
         0,
         {"Updated successfully", "1 additional image(s) relinked successfully"},
         true},
        {"cancelled", kAlertSecondButton, 0, {"Updated successfully"}, false},
        {"the other fails", kAlertFirstButton, 2, {"Updated successfully"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so a failure or text left from the case before would spoil
        // the exact list comparisons below.
        host().clearInjections();
        shown.clear();
        cautions.clear();
        alerts.clear();
        // Three missing pictures; the chosen folder holds the first two.
        const QString chosen = MakeFile("found/a.png");
        MakeFile("found/b.png");
        OpenAndList({PictureBox(1, 1, DiskPicture("/gone/a.png")), PictureBox(2, 1, DiskPicture("/gone/b.png")),
                     PictureBox(3, 1, DiskPicture("/gone/c.png"))});
        // Records both texts before answering, so the question can be checked even when it is
        // declined. The handler refers to the current case and is therefore set again on each
        // pass.
        services.alertHandler = [&](const AlertRequest& request) {
            alerts << request.message << request.informative;
            return c.answer;
        };
        // The last argument is how many import calls pass before the failure. For failingCall 2 it
        // is 1: the import of a.png succeeds and that of b.png gets -39.
        if (c.failingCall) host().injectFailure("filters.importPicture", -39, c.failingCall - 1);
        chooser->queueAnswer(chosen);

        // The result speaks for the picture that was asked for. It is 0 even in the third case,
        // where only the follow-up import fails.
        EXPECT_EQ(relink.updateOneLink(1), 0);
        EXPECT_EQ(chooser->messagesShown().last(), QStringLiteral("Choose a file to replace \"a.png\""));
        // Asked in all three cases, because b.png is found before anyone answers. The question
        // names the first match only.
        EXPECT_EQ(alerts, (QStringList{"Other missing pictures are located in this folder. Update their links as well?",
                                       "First missing picture: b.png"}));
        EXPECT_EQ(Row(1).filePathString, chosen);
        EXPECT_EQ(Row(1).pictureStatus, PictureStatusOK);
        EXPECT_EQ(Row(2).pictureStatus, c.bRelinked ? PictureStatusOK : PictureStatusMissing);
        EXPECT_EQ(Row(3).pictureStatus, PictureStatusMissing);
        EXPECT_EQ(shown, c.bubbles);
        EXPECT_EQ(cautions, c.failingCall ? QStringList{"1 images failed to relink"} : QStringList{});
    }
}

// Covers the two ways an update of a missing picture can end without a relink. A cancelled chooser
// returns 0 just as a success does, so the empty bubble lists are what show that nothing was done.
TEST_F(RelinkActions, UpdateMissingFailureAndCancelledChooser) {
    OpenAndList({PictureBox(1, 1, DiskPicture("/gone/a.png"))});
    // Cancelled: nothing happens.
    EXPECT_EQ(relink.updateOneLink(1), 0);
    EXPECT_TRUE(shown.isEmpty() && cautions.isEmpty());

    // The chosen file is gone by the time of the import: the row stays
    // missing and says why.
    chooser->queueAnswer(files.filePath("vanished.png"));
    EXPECT_NE(relink.updateOneLink(1), 0);
    const QString gone = QStringLiteral("The file \u201Cvanished.png\u201D is gone: it was moved or deleted.");
    EXPECT_EQ(cautions, QStringList{gone});
    EXPECT_EQ(Row(1).pictureStatus, PictureStatusMissing);
    // The reason is stored in exactly one of the three message fields. Counting the matches keeps
    // the check independent of which one that is.
    const PicInfo& row = Row(1);
    EXPECT_EQ(
        QStringList({row.search_foundRelinkErrorMessage, row.link_relinkErrorMessage, row.rename_relinkErrorMessage})
            .count(gone),
        1);
}

// Three passes over the same row: a cancelled chooser, a refused import and a success. The first
// two must leave the old path in place.
TEST_F(RelinkActions, ReplaceOneLink) {
    const QString old = MakeFile("old.png");
    OpenAndList({PictureBox(1, 1, DiskPicture(old))});

    EXPECT_NO_FATAL_FAILURE(relink.replaceOneLink(1));  // cancelled
    EXPECT_EQ(Row(1).filePathString, old);
    EXPECT_TRUE(shown.isEmpty());

    host().injectFailure("filters.importPicture", -39);
    chooser->queueAnswer(MakeFile("new.png"));
    relink.replaceOneLink(1);
    // The host's error code is carried into the text in brackets, so the injected -39 appears
    // there.
    EXPECT_EQ(cautions, QStringList{"Import failed. (-39)"});
    EXPECT_EQ(Row(1).filePathString, old);

    // Without this the last pass could meet the injected failure again. The new.png made for the
    // failed pass is still on disk and is chosen a second time.
    host().clearInjections();
    chooser->queueAnswer(files.filePath("new.png"));
    relink.replaceOneLink(1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("\U00100185 Replaced")});
    EXPECT_EQ(Row(1).filePathString, files.filePath("new.png"));
    // Row reads the table and Record the inventory. Both must name the new file, or the next
    // rebuild would bring the old path back.
    EXPECT_EQ(Record(1).filePathString, files.filePath("new.png"));
}

// With master pages left out, the page's box stands for a file it shares
// with a master page; replaced, the row still counts the master's box.
TEST_F(RelinkActions, ReplacingARowThatStandsForASharedFileKeepsItsInstances) {
    const QJsonObject shared = DiskPicture(MakeFile("logo.png"));
    QJsonObject layout = OnePageLayout({PictureBox(2, 1, shared)});
    // Box 1 sits on a master spread and box 2 on the page, and both use the same picture, so the
    // walk records one file with two boxes.
    layout["masterSpreads"] = QJsonArray{QJsonObject{{"boxes", QJsonArray{PictureBox(1, 0, shared)}}}};
    ASSERT_TRUE(Open(layout));
    Walk();
    // Set between the walk and the rebuild: the inventory keeps the master's box, while the list
    // drops it and shows box 2 for the file.
    SetPreference("toolsIncludeMasterPages", false);
    controller.forceNewToolsTable();
    ASSERT_EQ(model.rowCount(), 1);
    // The count is the number of boxes beyond the one shown: two boxes use logo.png, so it is 1.
    ASSERT_EQ(Row(2).occurrenciesCount, 1);

    chooser->queueAnswer(MakeFile("new logo.png"));
    relink.replaceOneLink(2);
    EXPECT_EQ(Record(1).filePathString, files.filePath("new logo.png")) << "the master's box followed";
    EXPECT_EQ(Row(2).filePathString, files.filePath("new logo.png"));
    EXPECT_EQ(Row(2).occurrenciesCount, 1);
}

TEST_F(RelinkActions, UpdateBringsEveryBoxOfTheFileUpToDate) {
    // One row stands for both boxes of the file.
    QJsonObject picture = DiskPicture(MakeFile("m.png", 10));
    // The layout remembers 9 bytes while the file has 10, and that difference makes the picture
    // modified.
    picture["storedSize"] = 9;
    OpenAndList(
        {PictureBox(1, 1, picture), PictureBox(2, 1, picture), PictureBox(3, 1, DiskPicture(MakeFile("o.png")))});
    // Box 2 has no row of its own, so its state is read from the inventory. The update is asked
    // for by box 1 and must reach box 2 as well.
    ASSERT_EQ(Record(2).pictureStatus, PictureStatusModified);
    EXPECT_EQ(relink.updateOneLink(1), 0);
    for (long box : {1, 2}) EXPECT_EQ(Record(box).pictureStatus, PictureStatusOK) << box;
}

// Of the five pictures, 1, 4 and 5 are modified, 2 is missing and 3 is up to date. The same list
// is run to its end, run again with nothing left to do, then reopened and cancelled midway.
TEST_F(RelinkActions, UpdateAllModifiedReimportsOnlyModifiedAndStopsWhenCancelled) {
    const auto modified = [&](const QString& name) {
        QJsonObject picture = DiskPicture(MakeFile(name, 10));
        picture["storedSize"] = 9;
        return picture;
    };
    // Opening the layout again restores the stored size of 9 for the three pictures, so they are
    // modified once more after an earlier run has updated them.
    const auto open = [&] {
        OpenAndList({PictureBox(1, 1, modified("m1.png")), PictureBox(2, 1, DiskPicture("/gone/x.png")),
                     PictureBox(3, 1, DiskPicture(MakeFile("ok.png"))), PictureBox(4, 1, modified("m2.png")),
                     PictureBox(5, 1, modified("m3.png"))});
        shown.clear();
    };
    // The spy is set up before the call because the run may finish inside it, and a wait begun
    // after the signal would time out. If it never comes, the returned list is empty and its
    // values read as 0 and false.
    const auto runAll = [&] {
        QSignalSpy finished(&relink, &RelinkAndUpdate::updateAllFinished);
        relink.updateAllModified();
        if (finished.isEmpty()) {
            EXPECT_TRUE(finished.wait(5000));
        }
        return finished.isEmpty() ? QVariantList{} : finished.first();
    };

    open();
    QVariantList ended = runAll();
    // The first value is the number of pictures updated: 1, 4 and 5 make 3.
    EXPECT_EQ(ended.value(0).toLongLong(), 3);
    EXPECT_EQ(shown, QStringList{"3 modified pictures were found."});
    for (long box : {1, 3, 4, 5}) EXPECT_EQ(Row(box).pictureStatus, PictureStatusOK) << box;
    EXPECT_EQ(Row(2).pictureStatus, PictureStatusMissing);

    // Nothing modified any more.
    shown.clear();
    runAll();
    EXPECT_EQ(shown, QStringList{"No modified pictures were found."});

    // Cancelled after the first picture: the rest stay modified.
    open();
    // Connected only now, since it would have cut the full run short too. Cancelling at done == 1
    // lets m1.png count as finished and leaves the later ones untouched.
    QObject::connect(&relink, &RelinkAndUpdate::updateAllProgress, &relink, [this](long done, long) {
        if (done == 1) relink.cancelUpdateAll();
    });
    ended = runAll();
    EXPECT_EQ(ended.value(0).toLongLong(), 1);
    EXPECT_TRUE(ended.value(1).toBool());
    EXPECT_EQ(Row(1).pictureStatus, PictureStatusOK);
    EXPECT_EQ(Row(4).pictureStatus, PictureStatusModified);
}

// Reveal needs a file at the recorded path, so it goes with OK and modified. Update needs
// something to mend, so it goes with missing and modified. Choosing a new file stays possible for
// each status listed.
TEST(RowActionRules, EnablingPerStatus) {
    struct Case {
        long status;
        bool reveal, update;
    };
    const Case cases[] = {{PictureStatusOK, true, false},
                          {PictureStatusMissing, false, true},
                          {PictureStatusModified, true, true},
                          {PictureStatusEmbedded, false, false},
                          {8, false, false},
                          {PictureStatusNoDiskFile, false, false}};
    for (const Case& c : cases) {
        PicInfo record;
        record.pictureStatus = c.status;
        const RowActionStates states =
            RowActionStatesFor(record, RegisteredTools().mode(toolsTypeValue(ToolTypeSwap)), true);
        EXPECT_EQ(states.revealEnabled, c.reveal) << c.status;
        EXPECT_EQ(states.updateEnabled, c.update) << c.status;
        EXPECT_TRUE(states.chooseNewFileEnabled) << c.status;
        EXPECT_FALSE(states.renameVisible) << c.status;
    }
    // In the rename mode the last argument decides whether the action can be used. With false it
    // is disabled but stays visible.
    PicInfo record;
    EXPECT_TRUE(RowActionStatesFor(record, RegisteredTools().mode(toolsTypeValue(ToolTypeRename)), true).renameEnabled);
    EXPECT_FALSE(
        RowActionStatesFor(record, RegisteredTools().mode(toolsTypeValue(ToolTypeRename)), false).renameEnabled);
    EXPECT_TRUE(
        RowActionStatesFor(record, RegisteredTools().mode(toolsTypeValue(ToolTypeRename)), false).renameVisible);
}

// The chain begins with the file itself and climbs one folder at a time, leaving out the root:
// /a/b/c/file.png gives four entries ending in /a. A file directly under the root gives only
// itself, and an empty path gives an empty list.
TEST(RowActionRules, FolderChainFromTheFileUpToTheTopFolder) {
    EXPECT_EQ(FolderChainOf("/a/b/c/file.png"), (QStringList{"/a/b/c/file.png", "/a/b/c", "/a/b", "/a"}));
    EXPECT_EQ(FolderChainOf("/file.png"), QStringList{"/file.png"});
    EXPECT_TRUE(FolderChainOf(QString()).isEmpty());
}

}  // namespace
