// The swap, link and rename tools as the tools tab runs them: the plug-in
// activated in-process over a small project, the tools' wiring given a
// fake relinker and saver, the batches started through the tab's
// dispatcher and their results read back from the rows and the disk.
#include "RootSettings.h"
#include "core/PictureInventory.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "tools/ToolsControllers.h"
#include "tools/ToolsTab.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/link/LinkRowStatus.h"
#include "tools/link/LinkTools.h"
#include "tools/link/MoveCopyCollectWiring.h"
#include "tools/link/SwapToolWiring.h"
#include "tools/rename/InPlaceRenameEditing.h"
#include "tools/rename/RenamePlan.h"
#include "tools/rename/RenameTool.h"
#include "tools/rename/RenameToolWiring.h"
#include "tools/table/ToolsFileNameDelegate.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsRenamePencil.h"
#include "ui/LumoraWindow.h"
#include "ui/MessageOverlay.h"

#include "PluginFixture.h"
#include "RenameTestDoubles.h"

#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using lumora_test::PluginFixture;

// Drives the real tab over three real files, with fakes in place of relinking and saving alone.
// Tests write their settings first, call chooseTool to rebuild the table from them, start the
// batch with runAll, then look rows up again by name. The fakes record what the tools asked for,
// so a test can compare rows, disk and document.
class ToolsWiringTest : public PluginFixture {
protected:
    void SetUp() override {
        PluginFixture::SetUp();
        // as the plug-in library does before it activates
        LumoraPlugin::instance().installFrontEnd(QStringLiteral("tools"), InstallToolsControllers);
        ASSERT_EQ(host().activate(&LumoraActivate), 0);
        // Both menus stay owned by the fixture, since QMenu::addMenu given an existing menu does
        // not take ownership of it.
        menu = std::make_unique<QMenu>("Utilities");
        tools = std::make_unique<QMenu>("XTensions Tools");
        menu->addMenu(tools.get())->setProperty("xtTag", 9);
        host().menuBuild(menu.get());
        window = &LumoraPlugin::instance().window();
        // A fatal assertion here ends SetUp, and gtest then skips the test body, so tests may use
        // window and tab without checking them.
        ASSERT_NE(window->mainWindow(), nullptr);
        tab = window->mainWindow()->findChild<ToolsTab*>();
        ASSERT_NE(tab, nullptr);
        QString boxes;
        // Makes a.png, b.png and c.png with box ids 1, 2 and 3. Each holds different bytes,
        // "picture a" and so on, and the comma goes before every box but the first to keep the
        // JSON list valid.
        for (int i = 0; i < 3; ++i) {
            const QString path = pictures.filePath(QStringLiteral("%1.png").arg(QChar('a' + i)));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("picture ") + char('a' + i));
            if (i) boxes += ',';
            boxes += QStringLiteral(R"({"id":%1,"kind":"picture","page":1,"bounds":[0,0,100,100],
                "picture":{"path":"%2","fileType":"PNGf","bounds":[0,0,100,100],"scale":[1,1]}})")
                         .arg(i + 1)
                         .arg(path);
        }
        QString error;
        // The boxes go in through a single arg call, so a percent sign in a temporary path is not
        // taken for another place marker.
        ASSERT_TRUE(host().openProjectFromJson(QStringLiteral(R"({"format":"xthost-project","version":1,"name":"P",
            "layouts":[{"name":"Print","spreads":[{"pages":1,"boxes":[%1]}]}]})")
                                                   .arg(boxes)
                                                   .toUtf8(),
                                               QString(), &error))
            << error.toStdString();
        // The window was fetched before the project opened, so it has to load again; the next
        // check stops the test unless all three pictures were listed.
        window->resetAndLoadAgain();
        ASSERT_EQ(pluginInventory().fullPicList.size(), 3u);
        // Owned by the tab; they take over the tools' dispatch entries.
        swap = new SwapToolWiring(*tab, nullptr, &relinker);
        // No pointer is kept because the tests reach move and copy through the dispatcher. It
        // shares the relinker with the other two wirings, so one record holds the relinks of
        // whichever tool ran.
        new MoveCopyCollectWiring(*tab, nullptr, &relinker);
        // The saver is shared with the fixture, which lets a test make it fail or count its saves
        // after the wiring has been built.
        rename = new RenameToolWiring(*tab, nullptr, saver, &relinker);
    }

    void chooseTool(ToolType tool) {
        // The type must be stored before the table is rebuilt. Row statuses such as duplicate or
        // no swap folder are already set when this returns, so settings and files they depend on
        // have to be in place before the call.
        settings.set(SettingsKey::toolsType, static_cast<long>(tool));
        tab->controller().forceNewToolsTable();
    }

    // Starts Relink All and waits for the batch's end; false when none started.
    bool runAll() {
        // QSignalSpy::wait counts signals that arrive during the wait and not earlier ones, so the
        // batch must still be running when the dispatcher returns. A batch that takes over ten
        // seconds also gives false.
        QSignalSpy finished(&tab->batchControl(), &ToolsBatchControl::finished);
        if (!tab->dispatcher().runRelinkAll(tab->controller().toolsType()) || !tab->batchControl().isRunning())
            return false;
        return finished.wait(10000);
    }

    // Searches by the current file name, so after a rename the row is found under its new name.
    // The reference points into the model's rows and should not be kept across a rebuild of the
    // table.
    const PicInfo& row(const QString& name) {
        for (const PicInfo& record : tab->model().rows())
            if (record.fileNameString == name) return record;
        // A name that is not in the table gives a default record, static so that the returned
        // reference stays valid.
        static PicInfo none;
        return none;
    }

    // Members are destroyed in reverse order, so the submenu goes before the menu that shows it.
    std::unique_ptr<QMenu> menu, tools;
    QTemporaryDir pictures;
    LumoraWindow* window = nullptr;
    ToolsTab* tab = nullptr;
    PreferenceAccess settings{lumora_test::RootSettings()};
    // Boxes maps a picture's ID to the path it was last pointed at; a file name listed in
    // failingNames makes that picture's relink fail. The wirings hold its address, so it must live
    // as long as they may relink.
    FakeRelinker relinker;
    std::shared_ptr<FakeSaver> saver = std::make_shared<FakeSaver>();
    SwapToolWiring* swap = nullptr;
    RenameToolWiring* rename = nullptr;
};

TEST_F(ToolsWiringTest, CopyBatchCopiesRelinksAndMarksEachRowByPicture) {
    QTemporaryDir destination;
    settings.set(SettingsKey::linkDestFolderChosen, true);
    settings.set(SettingsKey::linkDestFolderPath, destination.path());
    // A file of the same name already there: that row is a duplicate, never replaced.
    QFile taken(destination.filePath("b.png"));
    // The file has to exist before chooseTool, because the duplicate status is expected as soon as
    // the table is built, before any batch runs.
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone else's b");
    taken.close();
    chooseTool(ToolTypeCopy);
    EXPECT_EQ(row("b.png").link_relinkStatus, LinkRowStatusDuplicate);
    relinker.failingNames = {QStringLiteral("c.png")};

    ASSERT_TRUE(runAll());
    // Of three rows, a.png is done and c.png fails. The duplicate b.png counts as neither, which
    // is why both counts are 1.
    EXPECT_EQ(tab->batchControl().doneCount(), 1);
    EXPECT_EQ(tab->batchControl().failedCount(), 1);
    EXPECT_EQ(relinker.boxes.at(row("a.png").pictureID), destination.filePath("a.png"));
    EXPECT_EQ(row("a.png").link_relinkStatus, LinkRowStatusDone);
    EXPECT_EQ(row("c.png").link_relinkStatus, LinkRowStatusFailed);
    // Checks just the ending, so the wording ahead of the error code is free to change.
    EXPECT_TRUE(row("c.png").link_relinkErrorMessage.endsWith(QStringLiteral("(-11000)")));
    // The failed relink's copy stays beside the untouched sources and the other file.
    EXPECT_TRUE(QFile::exists(destination.filePath("c.png")));
    for (const char* name : {"a.png", "b.png", "c.png"}) EXPECT_TRUE(QFile::exists(pictures.filePath(name)));
    QFile other(destination.filePath("b.png"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    // Existence alone would not show an overwrite; the bytes do.
    EXPECT_EQ(other.readAll(), QByteArray("someone else's b"));
}

// Unlike a copy, a failed move must leave nothing at the destination: b.png is back at, or never
// left, the path its box still names. The a.png checks show that the same batch really moves files
// when the relink succeeds.
TEST_F(ToolsWiringTest, MoveWhoseRelinkFailsLeavesTheFileWhereItsBoxPoints) {
    QTemporaryDir destination;
    settings.set(SettingsKey::linkDestFolderChosen, true);
    settings.set(SettingsKey::linkDestFolderPath, destination.path());
    chooseTool(ToolTypeMove);
    relinker.failingNames = {QStringLiteral("b.png")};
    ASSERT_TRUE(runAll());
    EXPECT_EQ(row("b.png").link_relinkStatus, LinkRowStatusFailed);
    EXPECT_TRUE(QFile::exists(pictures.filePath("b.png")));
    EXPECT_FALSE(QFile::exists(destination.filePath("b.png")));
    EXPECT_TRUE(QFile::exists(destination.filePath("a.png")));
    EXPECT_FALSE(QFile::exists(pictures.filePath("a.png")));
}

TEST_F(ToolsWiringTest, SwapScanMarksRowsWithAlternatesAndTheBatchRelinksThem) {
    QTemporaryDir alternates;
    // Just b.png gets an alternate, so a single batch run covers both a row that is found and one
    // that is not.
    QFile alternate(alternates.filePath("b.png"));
    ASSERT_TRUE(alternate.open(QIODevice::WriteOnly));
    alternate.write("alternate b");
    alternate.close();
    // Folder type 1 takes the custom folder, which counts once it is marked as chosen as well as
    // given a path.
    settings.set(SettingsKey::swapFolderType, 1);
    settings.set(SettingsKey::swapCustomFolderChosen, true);
    settings.set(SettingsKey::swapCustomFolderPath, alternates.path());
    chooseTool(ToolTypeSwap);
    QSignalSpy scanned(swap, &SwapToolWiring::swapScanFinished);
    QSignalSpy finished(&tab->batchControl(), &ToolsBatchControl::finished);
    // Whoever hears the scan's end may start the batch at once, before the
    // scan's job has wound down.
    bool started = false;
    // Tab is the context object, so the slot runs in the tab's thread. The in-progress flag must
    // already be down when the signal goes out, or a batch started from here would be refused.
    QObject::connect(swap, &SwapToolWiring::swapScanFinished, tab, [&] {
        EXPECT_EQ(row("b.png").link_relinkStatus, LinkRowStatusSwapFound);
        EXPECT_EQ(row("a.png").link_relinkStatus, LinkRowStatusSwapNotFound);
        EXPECT_FALSE(pluginInventory().swapScanInProgress.load());
        started = tab->dispatcher().runRelinkAll(toolsTypeValue(ToolTypeSwap)) && tab->batchControl().isRunning();
    });
    // Reports a missing control as a failure of its own. Otherwise the false returned for it would
    // satisfy the checks that expect a control to be disabled.
    const auto enabled = [this](const char* name) {
        QWidget* control = window->mainWindow()->findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control && control->isEnabled();
    };
    // A control that is disabled beforehand shows later that the scan restores each earlier state
    // and does not simply enable everything.
    ASSERT_FALSE(enabled("swapToFileExtensionTextField"));
    // The test does not return to the event loop until the wait below, so the checks in between
    // see the state the start itself has set.
    swap->startSwapScan();
    // Until the scan reports, every row is being scanned, and neither a
    // filter, a rule nor a batch can be touched.
    for (const PicInfo& record : tab->model().rows())
        EXPECT_EQ(record.link_relinkStatus, LinkRowStatusSwapScanning) << record.fileNameString.toStdString();
    for (const char* name :
         {"showMissingButton", "toolsSortingTypePullDown", "swapIgnoreCaseButton", "relinkAllButton"})
        EXPECT_FALSE(enabled(name)) << name;
    ASSERT_TRUE(scanned.wait(10000));
    EXPECT_EQ(scanned.first().first().toString(), QStringLiteral("\U00100185 Completed"));
    // Started is set inside the slot, where a fatal assertion would leave the slot and not the
    // test, so it is asserted here.
    ASSERT_TRUE(started);
    // The batch began within the scan's signal and may have ended before this line. An earlier
    // finish is accepted first, because wait would miss it and time out.
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(10000));
    EXPECT_EQ(relinker.boxes.size(), 1u);
    EXPECT_EQ(relinker.boxes.at(row("b.png").pictureID), alternates.filePath("b.png"));
    for (const char* name : {"showMissingButton", "toolsSortingTypePullDown", "swapIgnoreCaseButton"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(enabled("swapToFileExtensionTextField")) << "shut before the scan, shut after";
}

TEST_F(ToolsWiringTest, SwapScanWithoutAFolderSaysNoFolderWasScanned) {
    settings.set(SettingsKey::swapFolderType, 1);
    settings.set(SettingsKey::swapCustomFolderChosen, false);
    chooseTool(ToolTypeSwap);
    EXPECT_EQ(row("a.png").link_relinkStatus, LinkRowStatusNoSwapFolder);
    QSignalSpy scanned(swap, &SwapToolWiring::swapScanFinished);
    // Even with nothing to scan, the end must be signalled from the event loop; a signal sent
    // inside this call would come too early for the wait.
    swap->startSwapScan();
    ASSERT_TRUE(scanned.wait(10000));
    EXPECT_EQ(scanned.first().first().toString(), QStringLiteral("No folder scanned"));
}

// A preset's name gives way in the panel's column: the column never
// scrolls sideways and the Presets button shows whole.
TEST_F(ToolsWiringTest, APresetNameOfAnyLengthStaysInsideThePanelColumn) {
    QWidget* main = window->mainWindow();
    main->resize(1098, 767);
    // The window must be shown, since a scroll bar in a hidden window is never visible and the
    // check on it would prove nothing.
    main->show();
    window->toolsModeButtonAction();
    auto* column = main->findChild<QScrollArea*>("toolsPanelColumn");
    auto* name = main->findChild<QLabel*>("currentPresetTextField");
    auto* button = main->findChild<QToolButton*>("presetsSettingsButton");
    ASSERT_TRUE(column && name && button);
    // Tries a short name and sixty of a wide letter, far more than the column can hold.
    for (const QString& preset : {QStringLiteral("Untitled Preset"), QString(60, QLatin1Char('W'))}) {
        SCOPED_TRACE(preset.toStdString());
        name->setText(preset);
        QCoreApplication::processEvents();
        // Setting the text merely schedules a new layout; activating it here makes the sizes below
        // current.
        column->widget()->layout()->activate();
        EXPECT_LE(column->widget()->minimumSizeHint().width(), column->viewport()->width());
        EXPECT_FALSE(column->horizontalScrollBar()->isVisible());
        EXPECT_GE(button->width(), button->sizeHint().width());
        // Full width is not enough, as a button pushed past the edge would still have it. This
        // maps its right edge into the viewport to show that none of it is cut off.
        EXPECT_LE(button->mapTo(column->viewport(), QPoint(button->width(), 0)).x(), column->viewport()->width());
    }
    main->hide();
}

// Replaces "a" with "z", so a.png becomes z.png while b.png and c.png keep their names. A batch
// therefore has exactly one picture to rename.
class RenameWiringTest : public ToolsWiringTest {
protected:
    void SetUp() override {
        ToolsWiringTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the lines below would use a null tab.
        if (HasFatalFailure()) return;
        settings.set(SettingsKey::renameKind, RenameKindReplaceText);
        settings.set(SettingsKey::renameReplaceText(1), QStringLiteral("a"));
        settings.set(SettingsKey::renameReplaceWithText(1), QStringLiteral("z"));
        chooseTool(ToolTypeRename);
    }
};

TEST_F(RenameWiringTest, WithoutConsentNothingIsRenamed) {
    settings.set(SettingsKey::renameConsentAgreed, false);
    // The row is ready without consent: consent is checked when the batch starts, not when names
    // are planned.
    EXPECT_EQ(row("a.png").renameType, RenameRowReady);
    EXPECT_FALSE(runAll());
    EXPECT_TRUE(QFile::exists(pictures.filePath("a.png")));
    EXPECT_EQ(saver->saves, 0);
}

TEST_F(RenameWiringTest, ABatchRenamesRelinksSavesAndReportsAFailedSave) {
    settings.set(SettingsKey::renameConsentAgreed, true);
    saver->fail = true;
    ASSERT_TRUE(runAll());
    EXPECT_TRUE(QFile::exists(pictures.filePath("z.png")));
    EXPECT_FALSE(QFile::exists(pictures.filePath("a.png")));
    // The count includes the attempt that failed. The file on disk keeps its new name even though
    // the save did not succeed.
    EXPECT_EQ(saver->saves, 1);
    EXPECT_EQ(rename->lastSaveFailure(), QStringLiteral("The document could not be saved: Disk full (-43)"));
    // The batch's counts, then the failed save's caution.
    QStringList bubbles;
    for (MessageBubble* bubble : rename->overlay()->activeMessages()) bubbles << bubble->textField()->text();
    // Fatal, because the list is indexed right after.
    ASSERT_EQ(bubbles.size(), 2);
    EXPECT_EQ(bubbles[0], QStringLiteral(" 1 image(s) successfully relinked."));
    const PicInfo& renamed = row("z.png");
    EXPECT_EQ(renamed.rename_relinkStatus, RenameRunRenamed);
    EXPECT_EQ(relinker.boxes.at(renamed.pictureID), pictures.filePath("z.png"));
}

TEST_F(RenameWiringTest, InPlaceEditingRefusesBadNamesAsksBeforeAnExtensionChangeAndRenames) {
    settings.set(SettingsKey::renameConsentAgreed, true);
    // The cast is unchecked, so the table's delegate must really be of this type.
    auto* delegate = static_cast<ToolsFileNameDelegate*>(tab->table()->itemDelegate());
    auto* editing = new InPlaceRenameEditing(*tab, *delegate, *rename);
    int questions = 0;
    // Takes the place of the question to the user: the comma expression counts the call and then
    // declines.
    editing->setConfirm([&questions](const ExtensionChangeQuestion&) { return ++questions, false; });
    const int b = tab->model().rowForPictureID(row("b.png").pictureID);
    tab->table()->selectRow(b);
    auto* allCount = window->mainWindow()->findChild<QLabel*>("relinkAllReadyCount");
    auto* selectedCount = window->mainWindow()->findChild<QLabel*>("relinkSelectedReadyCount");
    ASSERT_TRUE(allCount && selectedCount);
    // The count must show something first, or its being empty during the edit would prove nothing.
    ASSERT_FALSE(allCount->text().isEmpty());
    ASSERT_TRUE(editing->beginEditing(b));
    // No batch under an edit: neither button nor count offers one.
    EXPECT_EQ(allCount->text() + selectedCount->text(), QString());
    auto* field = qobject_cast<QLineEdit*>(tab->table()->indexWidget(tab->model().index(b, 0)));
    ASSERT_NE(field, nullptr);
    // The extension is left out of the selection, so typing over it turns b.png into another .png
    // name.
    EXPECT_EQ(field->selectedText(), QStringLiteral("b"));
    // Captures the pointer by reference, so it types into whichever editor field points to at the
    // time. The event is delivered before sendEvent returns, so results can be checked at once.
    const auto typeAndReturn = [&field](const QString& name) {
        field->setText(name);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
    };

    typeAndReturn(QStringLiteral("q.jpg"));  // declined: still editing, nothing renamed
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(editing->isEditing());
    EXPECT_TRUE(QFile::exists(pictures.filePath("b.png")));

    // Keeping .png raises no question, so the rename goes straight through and saves the document
    // once.
    typeAndReturn(QStringLiteral("q.png"));
    EXPECT_FALSE(editing->isEditing());
    EXPECT_TRUE(QFile::exists(pictures.filePath("q.png")));
    EXPECT_FALSE(QFile::exists(pictures.filePath("b.png")));
    EXPECT_EQ(saver->saves, 1);
    EXPECT_EQ(row("q.png").rename_relinkStatus, RenameRunRenamed);
    QCoreApplication::processEvents();

    // Names the file system cannot take are refused before any file operation.
    const int c = tab->model().rowForPictureID(row("c.png").pictureID);
    // A path separator, a trailing dot, 256 characters (one past the usual limit of 255) and a
    // line break. The question count stays at 1 although some of these also alter the extension,
    // so the refusal comes before the question.
    for (const QString& bad :
         {QStringLiteral("c/d.png"), QStringLiteral("c.png."), QString(256, 'x'), QStringLiteral("c\nd.png")}) {
        tab->table()->selectRow(c);
        ASSERT_TRUE(editing->beginEditing(c));
        // Each round opens a new editor, so the field has to be fetched again.
        field = qobject_cast<QLineEdit*>(tab->table()->indexWidget(tab->model().index(c, 0)));
        ASSERT_NE(field, nullptr);
        typeAndReturn(bad);
        QCoreApplication::processEvents();
        EXPECT_TRUE(QFile::exists(pictures.filePath("c.png"))) << bad.toStdString();
    }
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(saver->saves, 1);
}

// The table follows the batch: each row is in view when its result comes.
TEST_F(RenameWiringTest, ABatchScrollsToEachRowAsItsResultComes) {
    settings.set(SettingsKey::renameConsentAgreed, true);
    // Every name changes: a.png to a1.png and so on.
    settings.set(SettingsKey::renameIgnoreFileExtensions, false);
    // Replacing "." with "1." turns a.png into a1.png, so the rule reaches across the dot and must
    // not skip extensions.
    settings.set(SettingsKey::renameReplaceText(1), QStringLiteral("."));
    settings.set(SettingsKey::renameReplaceWithText(1), QStringLiteral("1."));
    // SetUp built the table with the "a" to "z" rule, so it is rebuilt to plan the new names.
    chooseTool(ToolTypeRename);
    window->mainWindow()->show();
    window->toolsModeButtonAction();
    QTableView* table = tab->table();
    // Leaves room for one row at most, so with three rows the later ones can come into view only
    // by scrolling.
    table->setFixedHeight(table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth());
    QCoreApplication::processEvents();
    table->scrollToTop();
    QStringList outOfView;
    QObject::connect(&tab->batchControl(), &ToolsBatchControl::rowFinished, table, [&](long pictureID) {
        const QRect shown = table->visualRect(tab->model().index(tab->model().rowForPictureID(pictureID), 0));
        // Testing the centre tolerates a row cut off by a few pixels at its edge.
        if (!table->viewport()->rect().contains(shown.center()))
            outOfView << tab->model().recordForPictureID(pictureID)->fileNameString;
    });
    ASSERT_TRUE(runAll());
    // All three must finish; an empty list of rows out of view would otherwise also fit a batch
    // that reported none.
    EXPECT_EQ(tab->batchControl().doneCount(), 3);
    EXPECT_EQ(outOfView, QStringList());
    window->mainWindow()->hide();
}

TEST_F(RenameWiringTest, ThePencilOfARowAmongOthersSelectedOpensItsNameAlone) {
    settings.set(SettingsKey::renameConsentAgreed, true);
    auto* pencil = window->mainWindow()->findChild<ToolsRenamePencil*>();
    // The tab already has its own editing object after SetUp, and the pencil's signal is expected
    // to reach that one.
    auto* editing = tab->findChild<InPlaceRenameEditing*>();
    ASSERT_NE(pencil, nullptr);
    ASSERT_NE(editing, nullptr);
    tab->table()->selectAll();
    const long b = row("b.png").pictureID;
    // Sends the signal a click would, carrying the picture's ID, which stays the same whatever row
    // the picture is on.
    emit pencil->renamePencilClicked(b);
    EXPECT_TRUE(editing->isEditing());
    const QModelIndexList selected = tab->table()->selectionModel()->selectedRows();
    // All three rows were selected, so a single one left shows that the pencil narrowed the
    // selection to its own row before editing.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), tab->model().rowForPictureID(b));
}

}  // namespace
