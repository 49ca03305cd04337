// The search tools inside a tools tab: the panel's places and options, the
// candidates reaching the table's rows, and the relink of found files as a
// batch of the tab, through a fake relink operation.
#include "RootSettings.h"
#include "tools/search/SearchTools.h"

#include "PluginFixture.h"
#include "Touch.h"
#include "WaitFor.h"
#include "core/PictureInventory.h"
#include "core/ProgramState.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "plugin/LumoraPlugin.h"
#include "tools/ToolsTab.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/relink/PictureRelinker.h"
#include "tools/search/FileSearchRecords.h"
#include "tools/search/SearchPanel.h"
#include "tools/search/SearchTool.h"
#include "tools/search/SearchVolumeMenu.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "ui/PluginServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Kind = VolumeMenuItem::Kind;

// Stored choices are plain row numbers, and the menu can change between sessions, so a stored row
// has to be checked against the menu as it is now.
TEST(SearchVolumeMenu, ListsVolumesThenICloudDriveAndFallsBackToAllVolumes) {
    const QList<VolumeMenuItem> items =
        BuildVolumeMenu({"/", "/media/usb"}, {"Linux", "USB"}, true, "/home/u/cloud", "iCloud Drive");
    // Two volumes and a cloud folder make seven rows: all volumes, a separator, the header, the
    // volumes at 3 and 4, another separator and the cloud drive at 6.
    const QList<Kind> kinds = {Kind::AllVolumes, Kind::Separator, Kind::Header,     Kind::Volume,
                               Kind::Volume,     Kind::Separator, Kind::ICloudDrive};
    ASSERT_EQ(items.size(), kinds.size());
    for (qsizetype i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].kind, kinds[i]) << i;
    EXPECT_EQ(items[0].title, "All mounted volumes (2 total)");
    EXPECT_EQ(items[2].title, "Mounted Volumes:");
    // The header is only a caption, so it must not be selectable.
    EXPECT_FALSE(items[2].enabled);
    EXPECT_EQ(items[3].title, "  Linux");
    EXPECT_EQ(items[3].path, "/");
    EXPECT_EQ(items[6].path, "/home/u/cloud");

    // With one volume and no cloud folder, row 3 is the only single volume left to choose. The
    // other stored values below fall back to row 0.
    const QList<VolumeMenuItem> ejected = BuildVolumeMenu({"/"}, {"Linux"}, false, {}, {});
    struct Case {
        long stored;
        long shown;
    };
    // The stored default (the header), a separator now, past the end, negative, a volume.
    for (const Case& k : {Case{2, 0}, Case{1, 0}, Case{5, 0}, Case{-1, 0}, Case{3, 3}})
        EXPECT_EQ(ValidVolumeRow(k.stored, ejected), k.shown) << k.stored;
    // The second argument limits how many names are joined, so the third volume is left out.
    EXPECT_EQ(AllMountedVolumesString({"Linux", "USB", "Extra"}, 2), "Linux, USB");
    EXPECT_EQ(AllMountedVolumesString({}, 0), "");
}

// Keeps only the file name of each path, which the tests compare with the picture's own name. The
// hook runs inside the relink, so a test can cancel, re-sort or inspect the window in the middle
// of a batch.
class SearchRelinker : public PictureRelinker {
public:
    Result<QString> relinkPicture(long pictureID, const QString& newPath) override {
        // Recorded before the hook runs, so calls.size() inside the hook already counts the
        // current picture: it is 1 during the first relink.
        calls.append({pictureID, QFileInfo(newPath).fileName()});
        if (during) during(pictureID);
        if (const auto it = failures.find(pictureID); it != failures.end()) return it->second;
        return QString();
    }
    QList<QPair<long, QString>> calls;
    std::map<long, Failure> failures;
    std::function<void(long)> during;
};

// The old path lies in a folder that the tests never create, while the name is what a search has
// to match.
PicInfo MissingPicture(long pictureID, const QString& name) {
    PicInfo record;
    record.pictureID = pictureID;
    record.pictureStatus = PictureStatusMissing;
    record.pictureInternalType = 1;
    record.fileNameString = name;
    record.filePathString = "/gone/" + name;
    return record;
}

// The plug-in object is shared by the whole process and outlives each test, so SetUp sets every
// setting the tests rely on and TearDown takes back the chooser and the pictures. Tests drive the
// real panel, engine, model and batch control; only the relink and the folder chooser are
// replaced.
class SearchToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        LumoraPlugin::instance();  // made first, so the settings and chooser below are its own
        ASSERT_TRUE(dir.isValid());
        // Starting from the defaults keeps one test's options from leaking into the next. The
        // overrides make the temporary directory the chosen search folder, so a search looks
        // through files the test made itself.
        QVariantMap settings = LumoraGlobals::defaultPreferences(QDateTime::currentDateTime());
        settings.insert(SettingsKey::toolsType, 0);
        settings.insert(SettingsKey::searchType, 1);
        settings.insert(SettingsKey::searchWhereType, 2);
        settings.insert(SettingsKey::searchFolderChosen, true);
        settings.insert(SettingsKey::searchFolderPath, dir.path());
        lumora_test::RootGlobals().setPreferencesValue(settings);
        chooser = std::make_shared<platform::CannedFileChooser>();
        LumoraPlugin::instance().services().fileChooser = chooser;
        inventory().docStatus.projectPath.clear();
        // The pictures and settings are in place before the tab is built and enters tools mode, so
        // its first list already holds the four missing rows.
        SetPictures({MissingPicture(1, "alpha.jpg"), MissingPicture(2, "beta.jpg"), MissingPicture(3, "gamma.jpg"),
                     MissingPicture(4, "delta.jpg")});

        window = std::make_unique<QDialog>();
        auto* page = new QWidget(window.get());
        page->setObjectName("toolsTab");
        new QVBoxLayout(page);
        const PluginParts parts = LumoraPlugin::instance().parts();
        tab = new ToolsTab(window.get(), parts.inventory, parts.host, parts.settings, parts.services, parts.window(),
                           parts.tables);
        // Replaced before tools mode starts, so no batch can reach the real relink operation.
        search().setRelinker(&fake);
        tab->enterToolsMode();
    }
    // The order matters: stop the search, wait for its queued work, and deliver the events it
    // posted while their receivers still exist. Only then does the window go, and the picture list
    // is emptied last, when no table is left to read it.
    void TearDown() override {
        engine().cancelSearch();
        engine().waitForQueuedWork();
        QCoreApplication::processEvents();
        window.reset();
        // The services belong to the plug-in object, which would otherwise carry this test's
        // chooser into the next one.
        LumoraPlugin::instance().services().fileChooser = nullptr;
        inventory().fullPicList.clear();
        inventory().fullPicCount = 0;
    }
    // The plug-in object's session, which the tab is built over.
    static PictureInventory& inventory() { return LumoraPlugin::instance().inventory(); }
    // The list and its separate count must change together, since code that takes both trusts the
    // count as the list's length.
    void SetPictures(std::vector<PicInfo> records) {
        inventory().fullPicList = std::move(records);
        inventory().fullPicCount = static_cast<long>(inventory().fullPicList.size());
    }
    SearchTools& search() { return *tab->findChild<SearchTools*>(); }
    FileSearchEngine& engine() { return search().engine(); }
    SearchPanel& panel() { return *search().panel(); }
    // The expectation names a missing widget but does not stop the test, because a function that
    // returns a value cannot use ASSERT. Callers dereference the result directly, so the logged
    // name is the clue if a crash follows.
    template <class T>
    T* find(const char* name) {
        T* widget = panel().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Looked up by picture ID, since a row number changes with the sorting. The ID must be in the
    // model, because the pointer is dereferenced unchecked.
    const PicInfo& Shown(long pictureID) { return *tab->model().recordForPictureID(pictureID); }
    // Reads the display role through the model, so the tests see the texts a row is given to show
    // and not just the record behind them.
    ToolsRowDisplay DisplayOf(long pictureID) {
        const QModelIndex index = tab->model().index(tab->model().rowForPictureID(pictureID), 0);
        return index.data(ToolsListModel::RowDisplayRole).value<ToolsRowDisplay>();
    }
    // Clicks the real button, then waits until the engine stops. A timeout inside this helper
    // fails the test but returns only from the helper, so the lines after the call still run.
    void Search() {
        find<QPushButton>("searchButton")->click();
        ASSERT_TRUE(WaitFor([&] { return !engine().isSearching(); }));
    }
    // Starts the batch directly instead of through its buttons. Return means the batch has ended,
    // whether it finished, had failures or was cancelled.
    void Relink(bool selectedOnly = false) {
        search().relinkMissingImagesWithFoundResults(selectedOnly);
        ASSERT_TRUE(WaitFor([&] { return !tab->batchControl().isRunning(); }));
    }
    // A found file for each of the four pictures, in subfolders.
    void MakeFoundFiles() {
        for (const char* name : {"alpha.jpg", "beta.jpg", "gamma.jpg", "delta.jpg"})
            Touch(dir.path() + "/found/" + name);
    }

    QTemporaryDir dir;
    std::shared_ptr<platform::CannedFileChooser> chooser;
    std::unique_ptr<QDialog> window;
    ToolsTab* tab = nullptr;
    SearchRelinker fake;
};

// The cases run in order and build on each other: the folder removed in the fourth is the one
// chosen in the third, and the stored place checked at the end is the one the last case picked.
TEST_F(SearchToolsTest, PlacesDecideWhetherTheSearchCanStart) {
    QTemporaryDir other;
    Touch(other.path() + "/Project/Layout.json");
    struct Case {
        const char* label;
        std::function<void()> choose;
        const char* shownName;  // the place's label
        const char* nameWidget;
        bool usable;
    };
    const Case cases[] = {
        {"unsaved project",
         [&] {
             inventory().docStatus.projectPath.clear();
             find<QPushButton>("searchDocumentFolderButton")->click();
         },
         "Unsaved document", "searchDocumentFolderName", false},
        {"saved project",
         [&] {
             // Changing the session's path does not by itself tell the panel, so the new path is
             // also passed to it before the click.
             inventory().docStatus.projectPath = other.path() + "/Project/Layout.json";
             panel().setProjectPath(inventory().docStatus.projectPath);
             find<QPushButton>("searchDocumentFolderButton")->click();
         },
         "Project", "searchDocumentFolderName", true},
        {"chosen folder",
         [&] {
             // The answer has to be queued before the click, since the chooser is asked while the
             // click is handled.
             chooser->queueAnswer(other.path() + "/Project");
             find<QPushButton>("searchCustomFolderButton")->click();
             find<QPushButton>("searchChooseFolderButton")->click();
         },
         "Project", "searchCustomFolderName", true},
        {"folder removed", [&] { find<QPushButton>("removeCustomFolderButton")->click(); }, "<No folder selected>",
         "searchCustomFolderName", false},
        {"volumes", [&] { find<QPushButton>("searchVolumesButton")->click(); }, nullptr, nullptr, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        k.choose();
        if (k.nameWidget) {
            EXPECT_EQ(find<QLabel>(k.nameWidget)->text(), k.shownName);
        }
        EXPECT_EQ(find<QPushButton>("searchButton")->isEnabled(), k.usable);
        // No search is run here: the rows' status has to follow the choice of place alone.
        EXPECT_EQ(Shown(1).search_foundStatus, k.usable ? SearchRowStatusReady : SearchRowStatusNoSearchPlace);
    }
    EXPECT_EQ(lumora_test::RootGlobals().preferencesSnapshot().get(SettingsKey::searchWhereType), 0);
}

TEST_F(SearchToolsTest, AChosenFolderThatWasDeletedIsForgottenAtTheNextLoad) {
    QTemporaryDir other;
    chooser->queueAnswer(other.path());
    find<QPushButton>("searchChooseFolderButton")->click();
    const QString path = other.path();
    other.remove();
    // Reloading the controls is the step that notices the folder is gone.
    panel().loadSearchPanelControls({});
    EXPECT_EQ(find<QLabel>("searchCustomFolderName")->text(), "<No folder selected>");
    EXPECT_FALSE(lumora_test::RootGlobals().preferencesSnapshot().get(SettingsKey::searchFolderChosen));
    // Only the chosen flag is dropped; the stored path stays as it was.
    EXPECT_EQ(lumora_test::RootGlobals().preferencesSnapshot().get(SettingsKey::searchFolderPath), path);
    EXPECT_FALSE(find<QPushButton>("removeCustomFolderButton")->isEnabled());
}

// Ticking exact matching clears the stored fuzzy setting as well as shutting its box. Unticking it
// opens the box again but does not bring back the tick, so the threshold stays shut too.
TEST_F(SearchToolsTest, ExactMatchingTurnsFuzzyMatchingOffForGood) {
    find<QCheckBox>("fuzzyMatchButton")->click();
    EXPECT_TRUE(find<QComboBox>("fuzzyMatchThresholdPopUp")->isEnabled());
    find<QCheckBox>("matchNameExactlyButton")->click();
    EXPECT_FALSE(lumora_test::RootGlobals().preferencesSnapshot().get(SettingsKey::searchFuzzyMatch));
    EXPECT_FALSE(find<QCheckBox>("fuzzyMatchButton")->isEnabled());
    find<QCheckBox>("matchNameExactlyButton")->click();
    EXPECT_TRUE(find<QCheckBox>("fuzzyMatchButton")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("fuzzyMatchButton")->isChecked());
    EXPECT_FALSE(find<QComboBox>("fuzzyMatchThresholdPopUp")->isEnabled());
}

// While a search or a batch runs, the filters, the sort, the page range and
// the panel's groups are shut; its end gives each control back its own
// state, so one shut before stays shut.
TEST_F(SearchToolsTest, ASearchOrABatchShutsTheGroupBoxesAndGivesBackEachOwnState) {
    MakeFoundFiles();
    // Exact matching shuts the fuzzy box before either run starts. It is the control that must
    // still be shut afterwards, where a plain enable-all would open it.
    find<QCheckBox>("matchNameExactlyButton")->click();
    QWidget* fuzzy = find<QCheckBox>("fuzzyMatchButton");
    ASSERT_FALSE(fuzzy->isEnabled());
    // The panel's controls by their names in the panel (another panel may
    // use the same), the tab's in the window.
    const auto control = [&](const QString& name) {
        QWidget* inPanel = panel().findChild<QWidget*>(name);
        return inPanel ? inPanel : window->findChild<QWidget*>(name);
    };
    const QStringList groups = {"showMissingButton",        "showPagesRangeButton", "toolsPagesSettingsButton",
                                "toolsSortingTypePullDown", "toolsSortOrderButton", "ignoreCaseButton",
                                "searchVolumesButton",      "findOneImageButton",   "presetsSettingsButton"};
    struct Run {
        const char* what;
        QStringList shutToo;
        std::function<void(const std::function<void()>&)> run;  // calls its argument while running
    };
    // The order of the runs counts: the batch relinks the candidates that the search before it has
    // found.
    const Run runs[] = {
        // The batch's own button is its Cancel.
        {"search",
         {"relinkAllButton", "relinkSelectedButton"},
         [&](const std::function<void()>& during) {
             find<QPushButton>("searchButton")->click();
             // Makes sure the groups are inspected during the search and not after a search that
             // never started.
             ASSERT_TRUE(engine().isSearching());
             during();
             ASSERT_TRUE(WaitFor([&] { return !engine().isSearching(); }));
         }},
        {"batch",
         {"relinkSelectedButton"},
         [&](const std::function<void()>& during) {
             // The hook fires for each picture in the batch, and the list of open controls is
             // cleared each time, so the state judged afterwards is that of the last relink.
             fake.during = [&](long) { during(); };
             Relink();
             // The hook refers to this call's argument and must not outlive it.
             fake.during = nullptr;
         }},
    };
    for (const Run& k : runs) {
        SCOPED_TRACE(k.what);
        // The starting entry makes the check fail if the inspection never runs, for example when a
        // batch has no jobs.
        QStringList openDuring{"not run"};
        k.run([&] {
            openDuring.clear();
            // A control that cannot be found counts as open, so a renamed widget fails the test
            // instead of slipping through.
            for (const QString& name : groups + k.shutToo)
                if (!control(name) || control(name)->isEnabled()) openDuring << name;
        });
        EXPECT_EQ(openDuring, QStringList());
        EXPECT_FALSE(fuzzy->isEnabled()) << "shut before, shut after";
        for (const QString& name : groups) EXPECT_TRUE(control(name)->isEnabled()) << name.toStdString();
    }
}

// However a rebuild comes while a search runs (a row action, a preset), the
// search ends there: no row is left with half a result.
TEST_F(SearchToolsTest, ARebuildDuringASearchEndsItWithEveryRowAtOneWithItsCandidates) {
    MakeFoundFiles();
    find<QPushButton>("searchButton")->click();
    ASSERT_TRUE(engine().isSearching());
    // A new sorting rebuilds the list. The next line checks without waiting, so the search must
    // already have ended when this call returns.
    tab->controller().chooseSortingType(3);
    EXPECT_FALSE(engine().isSearching());
    QTest::qWait(100);  // anything the walk had posted before it stopped
    for (long id : {1, 2, 3, 4}) {
        // Rows go back to ready, not to not found, because the broken-off search says nothing
        // about whether a file exists.
        EXPECT_EQ(Shown(id).search_foundStatus, SearchRowStatusReady) << id;
        EXPECT_TRUE(Shown(id).search_FoundList.isEmpty()) << id;
    }
    EXPECT_FALSE(window->findChild<QWidget*>("relinkAllButton")->isEnabled());
    EXPECT_EQ(window->findChild<QLabel*>("relinkAllReadyCount")->text(), "No pictures to relink");

    // A full search afterwards shows that the early end left the engine and the rows fit for use:
    // all four pictures find their file.
    Search();
    for (long id : {1, 2, 3, 4}) EXPECT_EQ(Shown(id).search_foundStatus, SearchRowStatusFound) << id;
    EXPECT_EQ(window->findChild<QLabel*>("relinkAllReadyCount")->text(), "4 pictures to relink");
}

// Two folders hold alpha, one holds beta and none holds gamma, which covers several candidates, a
// single one and none in one search.
TEST_F(SearchToolsTest, CandidatesReachTheMissingRowsWithTheirCount) {
    Touch(dir.path() + "/a/alpha.jpg");
    Touch(dir.path() + "/b/alpha.jpg");
    Touch(dir.path() + "/b/beta.jpg");
    Search();
    EXPECT_EQ(Shown(1).search_foundStatus, SearchRowStatusFound);
    EXPECT_EQ(Shown(1).search_FoundList.size(), 2);
    EXPECT_EQ(DisplayOf(1).foundCount.text, "2 found");
    EXPECT_EQ(DisplayOf(2).foundCount.text, "1 found");
    EXPECT_EQ(Shown(3).search_foundStatus, SearchRowStatusNotFound);
    EXPECT_EQ(find<QLabel>("searchingStatusTextField")->text(), SearchRunStatusText(false));
    EXPECT_EQ(find<QPushButton>("searchButton")->text(), "Search");
}

TEST_F(SearchToolsTest, LiveSearchRestartsWhenAnOptionChanges) {
    Touch(dir.path() + "/alpha.jpg");
    find<QCheckBox>("liveSearchButton")->click();  // starts a search at once
    ASSERT_TRUE(WaitFor([&] { return !engine().isSearching(); }));
    EXPECT_EQ(Shown(1).search_foundStatus, SearchRowStatusFound);
    // Created after the first search has ended, so row 2 can only become found through a second
    // search, which the option click has to start.
    Touch(dir.path() + "/sub/beta.jpg");
    find<QCheckBox>("ignoreCaseButton")->click();
    ASSERT_TRUE(WaitFor([&] { return Shown(2).search_foundStatus == SearchRowStatusFound; }));
    // Typing in locate mode searches nothing.
    const auto rowsBefore = Shown(1).search_FoundList;
    panel().searchTextTyped("zzz");
    // Waits past the typing delay, so a search wrongly started by the text would have had time to
    // begin and change the row.
    QTest::qWait(FileSearchEngine::kTypingDelayMs + 200);
    EXPECT_EQ(Shown(1).search_FoundList, rowsBefore);
}

TEST_F(SearchToolsTest, CancelLocksTheSearchButtonForAMoment) {
    // Many files keep the search busy long enough to be cancelled. They are spread a hundred to a
    // folder over 30 folders; file 250, for instance, is d2/alpha_250.jpg.
    for (int i = 0; i < 3000; ++i) Touch(QString("%1/d%2/alpha_%3.jpg").arg(dir.path()).arg(i / 100).arg(i));
    QPushButton* button = find<QPushButton>("searchButton");
    button->click();
    ASSERT_EQ(button->text(), "Cancel");
    QWidget* toolChoice = window->findChild<QWidget*>("toolsSwapSegment");
    ASSERT_NE(toolChoice, nullptr);
    EXPECT_FALSE(toolChoice->isEnabled()) << "no tool switch under a running search";
    // Started before the click, so the measured time includes the whole lock. The 50 ms allowed
    // below covers a timer that fires slightly early.
    QElapsedTimer sinceCancel;
    sinceCancel.start();
    button->click();
    EXPECT_FALSE(button->isEnabled());
    // Both conditions are needed: the walk may end well before the lock does, and the button must
    // stay shut until the lock is over too.
    ASSERT_TRUE(WaitFor([&] { return !engine().isSearching() && button->isEnabled(); }));
    EXPECT_GE(sinceCancel.elapsed(), FileSearchEngine::kButtonLockMs - 50);
    EXPECT_EQ(button->text(), "Search");
    EXPECT_TRUE(toolChoice->isEnabled());
}

TEST_F(SearchToolsTest, RelinksEachPictureToItsShownCandidateAndReportsFailures) {
    MakeFoundFiles();
    fake.failures[4] = Failure{-50, "The disk said no"};
    Search();
    Relink();
    ASSERT_EQ(fake.calls.size(), 4);
    // Each found file has its picture's own name, so any mix-up between jobs and pictures shows as
    // a name that differs.
    for (const auto& call : fake.calls) EXPECT_EQ(call.second, Shown(call.first).fileNameString);
    for (long id : {1, 2, 3}) EXPECT_EQ(Shown(id).search_foundStatus, SearchRowStatusRelinked) << id;
    EXPECT_EQ(Shown(4).search_foundStatus, SearchRowStatusRelinkFailed);
    EXPECT_EQ(Shown(4).search_foundRelinkErrorMessage, "The disk said no (-50)");
    // The failure does not end the batch: three done and one failed account for all four pictures.
    EXPECT_EQ(tab->batchControl().doneCount(), 3);
    EXPECT_EQ(tab->batchControl().failedCount(), 1);
    // A second Relink All after the same search leaves the relinked ones alone.
    fake.calls.clear();
    Relink();
    // Empty also means that picture 4, whose relink failed, is not tried again without a new
    // search.
    EXPECT_TRUE(fake.calls.isEmpty());
}

TEST_F(SearchToolsTest, ACandidateThatVanishedFailsWithoutARelink) {
    MakeFoundFiles();
    Search();
    // Removed between the search and the relink, so the row still lists a candidate that is no
    // longer on disk.
    QFile::remove(dir.path() + "/found/beta.jpg");
    Relink();
    // The vanished file is caught before the relink operation is called, and the other three
    // pictures still go through.
    EXPECT_EQ(fake.calls.size(), 3);
    EXPECT_EQ(Shown(2).search_foundStatus, SearchRowStatusRelinkFailed);
    EXPECT_TRUE(Shown(2).search_foundRelinkErrorMessage.contains("gone"))
        << Shown(2).search_foundRelinkErrorMessage.toStdString();
}

TEST_F(SearchToolsTest, CancelAfterTheFirstRelinkStopsTheRest) {
    MakeFoundFiles();
    Search();
    // Cancelling from inside the first relink lets that one finish; the batch then has to stop
    // before the next job.
    fake.during = [&](long) { tab->batchControl().cancel(); };
    Relink();
    EXPECT_EQ(fake.calls.size(), 1);
    long found = 0;
    for (long id : {1, 2, 3, 4}) found += Shown(id).search_foundStatus == SearchRowStatusFound;
    // The three pictures never reached keep their found status, so they can still be relinked
    // later.
    EXPECT_EQ(found, 3);
}

TEST_F(SearchToolsTest, ARowOrderChangedDuringTheRunStillRelinksEachPictureToItsOwnFile) {
    MakeFoundFiles();
    Search();
    fake.during = [&](long) {
        // The list re-sorted between two relinks: rows now stand elsewhere.
        tab->model().sortRows(0, fake.calls.size() % 2);
    };
    Relink();
    ASSERT_EQ(fake.calls.size(), 4);
    for (const auto& call : fake.calls) EXPECT_EQ(call.second, Shown(call.first).fileNameString) << call.first;
}

TEST_F(SearchToolsTest, RelinkSelectedTakesOnlyTheSelectedRows) {
    MakeFoundFiles();
    Search();
    const int row = tab->model().rowForPictureID(3);
    // The row is looked up from the picture ID because the table's sorting decides where picture 3
    // stands. Clearing first drops any selection the table already had.
    tab->table()->selectionModel()->select(tab->model().index(row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Relink(true);
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls.first().first, 3);
}

TEST_F(SearchToolsTest, FindOneModeRelinksTheSelectedRowToTheSelectedResult) {
    // Both names contain the search text and neither matches a picture, so the link can come only
    // from the chosen result.
    Touch(dir.path() + "/x/replacement.jpg");
    Touch(dir.path() + "/y/replacement_old.jpg");
    find<QPushButton>("findOneImageButton")->click();
    ASSERT_EQ(tab->controller().toolsType(), toolsTypeValue(ToolTypeFindOne));
    const QString hint = QStringLiteral("<< Search for a file on the left sidebar");
    const auto selectPicture = [this](long pictureID) {
        const int row = tab->model().rowForPictureID(pictureID);
        tab->table()->selectionModel()->select(tab->model().index(row, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    // The one selected row, with no result chosen, points at the results.
    selectPicture(2);
    EXPECT_EQ(DisplayOf(2).foundFolder.text, hint);
    EXPECT_TRUE(DisplayOf(2).foundFolder.visible);
    EXPECT_FALSE(DisplayOf(1).foundFolder.visible);

    find<QLineEdit>("searchTextField")->setText("replacement");
    Search();
    QListWidget* results = find<QListWidget>("searchTableView");
    ASSERT_EQ(results->count(), 2);
    EXPECT_EQ(find<QLabel>("searchRemarksTextField")->text(), "Found 2 file(s)");
    // Each result with the icon of its kind of file.
    for (int i = 0; i < results->count(); ++i) EXPECT_FALSE(results->item(i)->icon().isNull()) << i;
    // Drops whatever the search left selected, and the row has to return to its hint.
    results->clearSelection();
    EXPECT_EQ(DisplayOf(2).foundFolder.text, hint);
    results->setCurrentRow(1);
    EXPECT_NE(DisplayOf(2).foundFolder.text, hint);
    // The list draws the chosen result on the highlight; the pointer over a
    // result shows its whole path.
    results->resize(300, 200);
    // Lays the items out at once, so that the rectangles used below are valid without waiting for
    // the event loop.
    results->doItemsLayout();
    const QImage drawn = results->viewport()->grab().toImage();
    const QColor highlight = results->palette().color(QPalette::Active, QPalette::Highlight);
    const auto rowColour = [&](int row) {
        const QRect rect = results->visualItemRect(results->item(row));
        // Samples at three quarters of the row's width, well away from its left edge where the
        // icon is drawn.
        return drawn.pixelColor(rect.left() + rect.width() * 3 / 4, rect.center().y());
    };
    EXPECT_NE(rowColour(0), rowColour(1));
    // Compares the hue with some tolerance, since a style may shade the highlight differently from
    // the palette colour.
    EXPECT_LT(std::abs(rowColour(1).hue() - highlight.hue()), 20) << rowColour(1).name().toStdString();
    for (int i = 0; i < results->count(); ++i)
        EXPECT_TRUE(results->item(i)->toolTip().startsWith(dir.path())) << results->item(i)->toolTip().toStdString();
    // Read from the engine because the test does not fix the order of the two results.
    const QString chosen = QFileInfo(engine().exportPathForSelectedFoundImage()).fileName();
    selectPicture(2);
    Relink(true);
    ASSERT_EQ(fake.calls.size(), 1);
    // Picture 2 is called beta.jpg, yet it is linked to the chosen result: in this mode the
    // picture's own name plays no part.
    EXPECT_EQ(fake.calls.first(), qMakePair(2L, chosen));
}

}  // namespace
