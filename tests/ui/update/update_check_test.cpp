// The update check (version rules, the update document, the result texts and
// window, the https-only rules, the fetch's completion) and the user guide.
// Nothing here touches the network: the fetch is a fake.
#include "PluginFixture.h"

#include "core/host/HostAccess.h"
#include "platform/PluginBundle.h"
#include "ui/AlertPanel.h"
#include "ui/PluginServices.h"
#include "ui/ProgressSpinner.h"
#include "ui/UserGuide.h"
#include "ui/update/KDXUpdateButton.h"
#include "ui/update/UpdateCheck.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// The system the tests pretend to run on. Its patch is 0, so a minimum of 12.4 is met and one of
// 12.4.1 is not.
const SystemVersion kRunningSystem{12, 4, 0};

// ---- versions ---------------------------------------------------------------

TEST(UpdateVersions, CompareVersionStrings) {
    struct Case {
        const char *a, *b;
        // The sign of the comparison: 1 when a is newer, -1 when b is, 0 when they are equal.
        int expected;
    };
    const Case cases[] = {
        {"18.0.10", "18.0.9", 1},  // numeric, not textual, per part
        {"18.0.9", "18.0.10", -1},
        {"18.1", "18.1.0", 0},  // a missing part counts as 0
        {"18", "18.0.1", -1},
        {"18.2b", "18.2", 0},  // a part's leading digits only
        {"", "", 0},
        {"99999999999999999999999", "1", 1},  // an oversized part is clamped, not wrapped
    };
    for (const Case& c : cases)
        EXPECT_EQ(KDXUpdateChecker::compareVersionString(QString::fromLatin1(c.a), QString::fromLatin1(c.b)),
                  c.expected)
            << c.a << " vs " << c.b;
}

// Supplies services with the fixed system version, so results do not depend on the computer the
// tests run on.
class RunningSystem : public ::testing::Test {
protected:
    void SetUp() override { services.systemVersion = kRunningSystem; }
    PluginServices services;
};

// An empty minimum means no requirement. 11.9.9 is met although 9 exceeds 4, because the first
// differing part, 11 against 12, decides.
TEST_F(RunningSystem, MinimumSystemVersion) {
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"12", true}, {"12.4", true}, {"11.9.9", true}, {"12.4.1", false}, {"13", false},
    };
    for (const auto& [minimum, meets] : cases)
        EXPECT_EQ(KDXUpdateChecker::systemMeetsMinimumVersionString(QString::fromLatin1(minimum), kRunningSystem),
                  meets)
            << minimum;
}

TEST_F(RunningSystem, SystemVersionTextOmitsAZeroPatch) {
    EXPECT_EQ(KDXUpdateChecker::currentSystemVersionString(services), QStringLiteral("12.4"));
    services.systemVersion = SystemVersion{12, 4, 1};
    EXPECT_EQ(KDXUpdateChecker::currentSystemVersionString(services), QStringLiteral("12.4.1"));
}

// ---- the update document ------------------------------------------------------

TEST(UpdateDocument, AnythingButAJsonObjectIsRefused) {
    // An array and a bare string are valid JSON but not objects. The remaining texts are not
    // complete JSON documents.
    for (const char* data : {"", "not json", "[1,2]", "\"18.1\"", "{\"currentMajor\":", "{\"a\":1} trailing"})
        EXPECT_FALSE(ParseUpdateInfo(QByteArray(data)).has_value()) << data;
    // Nested far beyond any real document: refused, not a crash.
    EXPECT_FALSE(ParseUpdateInfo(QByteArray(100000, '[') + QByteArray(100000, ']')).has_value());
}

// Numbers are turned into text and true becomes "1", while null and an array leave the field empty
// without spoiling the rest of the section. A section that is not an object counts as absent. A
// version like 18.10 has to be a string in the document, since as a number it equals 18.1.
TEST(UpdateDocument, MembersDegradeToEmptyFieldsOrAbsentSections) {
    const auto info = ParseUpdateInfo(R"({
      "currentMajor": {"latestVersion": 18.25, "releaseDate": true, "minimumSystemVersion": 12,
                       "downloadURL": null, "whatsNewURL": ["x"]},
      "paidUpgrade": "not an object"})");
    ASSERT_TRUE(info.has_value());
    ASSERT_TRUE(info->currentMajor.has_value());
    EXPECT_EQ(info->currentMajor->latestVersion, QStringLiteral("18.25"));
    EXPECT_EQ(info->currentMajor->releaseDate, QStringLiteral("1"));
    EXPECT_EQ(info->currentMajor->minimumSystemVersion, QStringLiteral("12"));
    EXPECT_TRUE(info->currentMajor->downloadURL.isEmpty());
    EXPECT_TRUE(info->currentMajor->whatsNewURL.isEmpty());
    EXPECT_FALSE(info->paidUpgrade.has_value());
}

// The time goes into the query with six decimals, so 1700000000.5 becomes 1700000000.500000.
// Services with no server set give the built-in address.
TEST(UpdateDocument, RequestAddressCarriesTheTimeQueryOnHttps) {
    EXPECT_EQ(UpdateRequestUrl(QStringLiteral("https://updates.test/updates/LumoraQX18Versions.json"), 1700000000.5)
                  .toString(),
              QStringLiteral("https://updates.test/updates/LumoraQX18Versions.json?t=1700000000.500000"));
    EXPECT_EQ(KDXUpdateChecker::updateInfoAddress(PluginServices{}),
              QStringLiteral("https://www.norvelsoftware.com/updates/LumoraQX18Versions.json"));
}

// ---- result texts -------------------------------------------------------------

const QString kWhatsNew = QStringLiteral("What’s New…");

// In the first row 18.0.10 is newer than 18.0.9 because 10 > 9, and 12.4 satisfies 12.1, so both
// links appear. Without a date or a minimum system the matching line is left out. A system that is
// too old loses the download link but keeps the news link, and an installed version that is
// current gets no links even though both addresses are valid.
TEST_F(RunningSystem, CurrentMajorSection) {
    const QString news = QStringLiteral("https://norvel.test/news");
    const QString download = QStringLiteral("https://norvel.test/get");
    struct Case {
        const char* name;
        CurrentMajorInfo info;
        QString installed, text;
        std::vector<QString> linkTitles;
    };
    const Case cases[] = {
        {"available",
         {"18.0.10", "2027-03-01", "12.1", download, news},
         "18.0.9",
         "Lumora 18.0.10 is available.\nYou have version 18.0.9.\nReleased: 2027-03-01\nRequires " +
             KDXUpdateChecker::currentSystemName() + " 12.1 or later.",
         {kWhatsNew, "Download"}},
        {"same version in fewer parts",
         {"18.1", "", "", download, news},
         "18.1.0",
         QStringLiteral("\U00100185 You are up to date. Version 18.1 is the latest available."),
         {}},
        {"system too old",
         {"18.2", "", "13", download, news},
         "18.1",
         "Lumora 18.2 is available.\nYou have version 18.1.\nRequires " + KDXUpdateChecker::currentSystemName() +
             " 13 or later.\n"
             "This update cannot be installed on this computer.",
         {kWhatsNew}},
        {"no latest version", {"", "2027-03-01", "", download, news}, "18.1", "", {}},
        {"unsafe addresses are not offered",
         {"18.2", "", "", "http://norvel.test/get", "javascript:alert(1)"},
         "18.1",
         "Lumora 18.2 is available.\nYou have version 18.1.",
         {}},
        {"version text with placeholders stays literal",
         {"19.%2", "", "", "", ""},
         "18.%1",
         "Lumora 19.%2 is available.\nYou have version 18.%1.",
         {}},
    };
    for (const Case& c : cases) {
        // Both the text and the set of links follow from these three values alone, so no window is
        // needed. The installed version "18.%1" also has to reach the text unchanged, which rules
        // out building it by repeated placeholder replacement.
        const UpdateSection section = CurrentMajorSection(c.info, c.installed, kRunningSystem);
        EXPECT_EQ(section.text, c.text) << c.name;
        std::vector<QString> titles;
        // Titles are compared in order, so the news link must come before the download link.
        for (const UpdateLink& link : section.links) titles.push_back(link.title);
        EXPECT_EQ(titles, c.linkTitles) << c.name;
    }
}

TEST_F(RunningSystem, PaidUpgradeSection) {
    // The fields are version, release date, minimum system and address. 14 is above 12.4, which
    // adds the closing sentence, yet the link stays: it leads to information, not to an installer.
    const UpdateSection named =
        PaidUpgradeSection({"19.0", "2027-09-01", "14", "https://norvel.test/19"}, kRunningSystem);
    EXPECT_EQ(named.text, QStringLiteral("\U001001BF Lumora 19.0 is also available as a paid upgrade \U001001BF\n"
                                         "Released: 2027-09-01\nRequires ") +
                              KDXUpdateChecker::currentSystemName() +
                              " 14 or later.\nThis upgrade cannot be installed on this computer.");
    ASSERT_EQ(named.links.size(), 1u);
    EXPECT_EQ(named.links[0].title, QStringLiteral("Learn More…"));
    EXPECT_EQ(named.links[0].urlString, QStringLiteral("https://norvel.test/19"));

    // Without a version the text falls back to a general sentence. The address is not https, so no
    // link is made from it.
    const UpdateSection unnamed = PaidUpgradeSection({"", "", "", "file:///etc/passwd"}, kRunningSystem);
    EXPECT_EQ(unnamed.text, QStringLiteral("\U001001BF A paid upgrade is also available \U001001BF"));
    EXPECT_TRUE(unnamed.links.empty());
}

// ---- the results window -------------------------------------------------------

// A staged bundle of a known version, a known system, and the desktop's
// opener and the alert replaced by recorders.
class UpdateWindowTest : public ::testing::Test {
protected:
    // Base constructors run before the members of a derived fixture, so the application also
    // exists when UpdateCheckFlow builds its main window.
    UpdateWindowTest() { lumora_test::App(); }  // before any widget member
    void SetUp() override {
        ASSERT_TRUE(bundle.isValid());
        ASSERT_TRUE(QDir(bundle.path()).mkpath(QStringLiteral("Contents")));
        QFile info(bundle.filePath(QStringLiteral("Contents/Info.json")));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        // The version here is what the window later reports as installed.
        info.write(R"({"identifier":"com.norvelsoftware.XTension.Lumora18.Bundle","version":"18.0.9"})");
        info.close();
        // The bundle path is shared by the whole process, so the old one is kept for TearDown to
        // put back.
        previousBundle = PluginBundlePath();
        SetPluginBundlePath(bundle.path());
        services.systemVersion = kRunningSystem;
        // Records the address and reports success, so no browser opens.
        services.updateUrlOpener = [this](const QUrl& url) {
            opened << url;
            return true;
        };
        // Answers as if the first button had been pressed, so no alert blocks the test.
        services.alertHandler = [this](const AlertRequest& r) {
            alerts.push_back(r);
            return kAlertFirstButton;
        };
    }
    void TearDown() override {
        // A window left open would be found by ResultsWindow() in the next test. topLevelWidgets()
        // returns a list of its own, so deleting a window does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("updateResultsWindow")) delete w;
        SetPluginBundlePath(previousBundle);
    }

    static QStringList LabelTexts(const QWidget* window) {
        QStringList texts;
        for (const QLabel* label : window->findChildren<QLabel*>()) texts << label->text();
        return texts;
    }
    // A dialog with a parent is still a top-level widget, so this finds the window whether or not
    // it was given one. Returns null when none is open.
    static QDialog* ResultsWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("updateResultsWindow")) return qobject_cast<QDialog*>(w);
        return nullptr;
    }

    PluginServices services;
    QTemporaryDir bundle;
    QString previousBundle;
    QList<QUrl> opened;
    std::vector<AlertRequest> alerts;
};

TEST_F(UpdateWindowTest, OnlyAPaidUpgradeShowsItsSectionAndNoPlaceholder) {
    UpdateInfo info;
    info.paidUpgrade = PaidUpgradeInfo{"19.0", "", "", "https://norvel.test/19"};
    // A weak pointer, because closing the window deletes it and the end of the test checks for
    // that.
    QPointer<QDialog> window = KDXUpdateChecker::showUpdateResults(services, info, nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Check for Updates"));
    const QStringList texts = LabelTexts(window);
    EXPECT_TRUE(
        texts.contains("Installed version: 18.0.9\nYour system: " + KDXUpdateChecker::currentSystemName() + " 12.4"))
        << texts.join('|').toStdString();
    // The symbols are shown as characters the installed fonts draw.
    EXPECT_TRUE(texts.contains(QStringLiteral("★ Lumora 19.0 is also available as a paid upgrade ★")))
        << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("No update information is currently available.")));
    // One separator before the section, one before Close.
    EXPECT_EQ(window->findChildren<QFrame*>().size() - window->findChildren<QLabel*>().size(), 2);

    // The upgrade section offers one link and there is no other section, so the first button found
    // is the right one.
    auto* learnMore = window->findChild<KDXUpdateButton*>();
    ASSERT_NE(learnMore, nullptr);
    learnMore->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://norvel.test/19"))});

    window->findChild<QPushButton*>(QStringLiteral("updateCloseButton"))->click();
    // The closed window deletes itself through a deferred delete, which has to be delivered by
    // hand because no event loop runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

// Margins are 24 and the width is 540, so Close ends at 540 - 24 = 516. QRect's right() and
// bottom() name the last pixel inside, hence the + 1 in these sums. The minimum system of 13 is
// above 12.4, which removes the download button.
TEST_F(UpdateWindowTest, LayoutStacksViewsWithMarginsAndRightAlignsClose) {
    UpdateInfo info;
    info.currentMajor =
        CurrentMajorInfo{"18.0.10", "2027-03-01", "13", "https://norvel.test/get", "https://norvel.test/news"};
    QDialog* window = KDXUpdateChecker::showUpdateResults(services, info, nullptr);
    EXPECT_EQ(window->width(), 540);
    const QStringList texts = LabelTexts(window);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) {
        return t.endsWith(QStringLiteral("This update cannot be installed on this computer."));
    }));
    QStringList buttons;
    for (const KDXUpdateButton* b : window->findChildren<KDXUpdateButton*>()) buttons << b->text();
    EXPECT_EQ(buttons, QStringList{kWhatsNew});  // no "Download" for a system below the minimum

    const QPushButton* close = window->findChild<QPushButton*>(QStringLiteral("updateCloseButton"));
    EXPECT_EQ(close->geometry().right() + 1, 516);
    EXPECT_EQ(close->geometry().bottom() + 1, window->height() - 24);
    EXPECT_TRUE(close->isDefault());
    // Direct children in top-to-bottom order never overlap and keep 12 apart.
    QList<QWidget*> views = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    std::sort(views.begin(), views.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    EXPECT_EQ(views.front()->y(), 24);
    // Because bottom() + 1 is the first free row, a view ending at row 99 puts the next one at
    // 112. This also fails if two direct children sit side by side.
    for (qsizetype i = 1; i < views.size(); ++i) EXPECT_EQ(views[i]->y(), views[i - 1]->geometry().bottom() + 1 + 12);
}

TEST_F(UpdateWindowTest, OnlyHttpsAddressesAreOpened) {
    for (const char* address :
         {"file:///etc/passwd", "javascript:alert(1)", "http://norvel.test/", "/tmp/x", "", "https://"}) {
        KDXUpdateButton button(QStringLiteral("Download"));
        button.setUrlString(QString::fromLatin1(address));
        EXPECT_FALSE(KDXUpdateChecker::openUpdateURL(services, &button)) << address;
    }
    EXPECT_TRUE(opened.isEmpty());
}

// ---- the whole check ----------------------------------------------------------

// Answers when told to, from the thread the test chooses.
class FakeFetcher : public UpdateFetcher {
public:
    // Keeps the completion instead of calling it, so a check stays in progress until the test
    // answers. A second fetch would replace the first one's completion.
    void fetch(const QUrl& url, UpdateFetchDone done) override {
        urls << url;
        pending = std::move(done);
    }
    QList<QUrl> urls;
    UpdateFetchDone pending;
};

// Adds a fetcher under the test's control and a visible main window to the recorders of the base
// fixture. The fetcher is shared with the services, so a test can see what was asked and answer
// it.
class UpdateCheckFlow : public UpdateWindowTest {
protected:
    void SetUp() override {
        // Runs first because it prepares the bundle and the recorders that the check relies on.
        UpdateWindowTest::SetUp();
        services.updateFetcher = fetcher;
        mainWindow.show();
    }
    // Requires exactly one alert, so a repeated one fails as surely as a missing one. Tests that
    // use it more than once clear the list in between.
    bool ErrorAlertShown() const {
        return alerts.size() == 1 && alerts[0].message == QStringLiteral("Could Not Check for Updates") &&
               alerts[0].informative == QStringLiteral("Lumora could not check for updates. Please try again later.") &&
               alerts[0].firstButton == QStringLiteral("OK");
    }

    std::shared_ptr<FakeFetcher> fetcher = std::make_shared<FakeFetcher>();
    QWidget mainWindow;
};

// Each row starts a check from the menu action, confirms that the progress sheet is up and its
// spinner turning, then answers. A failed fetch and an unusable document both have to end in the
// same alert. Only a JSON object opens the results window, and it must do so without an alert.
TEST_F(UpdateCheckFlow, AnswersRouteToResultsOrTheErrorAlert) {
    struct Case {
        const char* name;
        bool ok;
        QByteArray data;
        bool results;
    };
    const Case cases[] = {
        {"network failure", false, R"({"currentMajor":{}})", false},
        {"empty answer", true, "", false},
        {"malformed document", true, "<html>502 Bad Gateway</html>", false},
        {"a JSON array", true, "[]", false},
        {"a document", true, R"({"currentMajor":{"latestVersion":"18.0.9"}})", true},
    };
    for (const Case& c : cases) {
        alerts.clear();
        checkForUpdatesMenuAction(services, &mainWindow);
        ASSERT_TRUE(fetcher->pending) << c.name;
        EXPECT_EQ(fetcher->urls.last().scheme(), QStringLiteral("https"));
        EXPECT_TRUE(fetcher->urls.last().query().startsWith(QStringLiteral("t="))) << c.name;
        QPointer<QDialog> progress = mainWindow.findChild<QDialog*>(QStringLiteral("updateProgressSheet"));
        ASSERT_TRUE(progress) << c.name;
        EXPECT_TRUE(progress->isVisible());
        const auto* spinner = progress->findChild<ProgressSpinner*>();
        ASSERT_NE(spinner, nullptr) << c.name;
        EXPECT_TRUE(spinner->isAnimating()) << c.name;

        // Empties pending before the call, so the assertion at the top of the next row can only
        // pass for a new fetch. The answer comes on the main thread and takes effect before the
        // call returns; for a failed row the data is ignored.
        std::exchange(fetcher->pending, {})(c.ok ? Result<QByteArray>(c.data)
                                                 : Failure{kUpdateFetchFailed, QStringLiteral("Host not found")});
        // Delivers deferred deletions and nothing else, which is what the progress sheet needs in
        // order to go away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(progress) << c.name << ": the progress sheet outlived the answer";
        QDialog* results = ResultsWindow();
        EXPECT_EQ(results != nullptr, c.results) << c.name;
        EXPECT_EQ(ErrorAlertShown(), !c.results) << c.name;
        if (results) {
            EXPECT_EQ(results->parentWidget(), &mainWindow);
            EXPECT_TRUE(LabelTexts(results).contains(
                QStringLiteral("✓ You are up to date. Version 18.0.9 is the latest available.")));
            // Removed so that it cannot be mistaken for the result of another row.
            delete results;
        }
    }
}

// The address is refused before the fetcher is involved, and the alert is up by the time the call
// returns.
TEST_F(UpdateCheckFlow, NonHttpsServerIsNeverAsked) {
    KDXUpdateChecker::setUpdateServer(services, QStringLiteral("http://127.0.0.1:8080"));
    KDXUpdateChecker::checkForUpdatesFromWindow(services, &mainWindow);
    EXPECT_TRUE(fetcher->urls.isEmpty());
    EXPECT_TRUE(ErrorAlertShown());
}

TEST_F(UpdateCheckFlow, CompletionFromAnotherThreadRunsOnceOnTheMainThread) {
    KDXUpdateChecker::checkForUpdatesFromWindow(services, nullptr);
    ASSERT_TRUE(fetcher->pending);
    // A default id belongs to no running thread, so the comparison at the end fails unless the
    // handler really ran.
    std::thread::id alertThread;
    // Replaced after the check began, so the completion has to look the handler up when it runs,
    // not when the check starts.
    services.alertHandler = [&](const AlertRequest& r) {
        alerts.push_back(r);
        alertThread = std::this_thread::get_id();
        return kAlertFirstButton;
    };
    // The worker holds a copy of the completion. Both calls go through that one copy, so it has to
    // remember that it has already answered.
    std::thread worker([done = fetcher->pending] {
        done(Failure{kUpdateFetchFailed, QStringLiteral("Connection refused")});
        // A careless second call must not show a second alert.
        done(Failure{kUpdateFetchFailed, QStringLiteral("Connection refused")});
    });
    // Joined before alerts is read, so the two threads never touch the list at the same time.
    worker.join();
    EXPECT_TRUE(alerts.empty());  // nothing happened off the main thread
    // The worker's answer was posted to the main thread. Delivering the posted events here is what
    // finally shows the alert.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(ErrorAlertShown());
    EXPECT_EQ(alertThread, std::this_thread::get_id());
}

// No event loop runs between the request and the checks, so the completion has to be called before
// fetch() returns, exactly once and with the failure code.
TEST(NetworkUpdateFetcher, RefusesAnythingButHttpsWithoutConnecting) {
    lumora_test::App();
    NetworkUpdateFetcher network;
    for (const char* address : {"http://127.0.0.1:9/updates/x.json", "file:///etc/passwd", "ftp://norvel.test/x"}) {
        int calls = 0;
        long code = 0;
        network.fetch(QUrl(QString::fromLatin1(address)), [&](Result<QByteArray> document) {
            ++calls;
            code = document.code();
        });
        EXPECT_EQ(calls, 1) << address;  // refused at once, no request made
        EXPECT_EQ(code, kUpdateFetchFailed) << address;
    }
}

// ---- the user guide -------------------------------------------------------------

// The host's application and strings groups, reduced to what the guide uses:
// a resources folder handed out as a host string that must be released.
struct FakeHost {
    // Static because the host's groups hold plain function pointers, which cannot carry an object.
    // The values outlast a test, so SetUp resets them.
    static inline std::string folder;
    static inline XTError status = 0;
    static inline int released = 0;

    // Hands out the address of folder disguised as a host string, even when status reports an
    // error. That lets a test check that the string is released in that case too.
    static XTError ResourcesFolder(XTHostString** out) {
        *out = reinterpret_cast<XTHostString*>(&folder);
        return status;
    }
    // Undoes the cast made in ResourcesFolder, so it may be given only strings that came from
    // there. The text stays valid until folder is changed.
    static const char* Text(const XTHostString* s) { return reinterpret_cast<const std::string*>(s)->c_str(); }
    // Frees nothing, as folder is static. It counts the calls and reports success.
    static XTError Release(XTHostString*) { return ++released, 0; }
};

// Points the process-wide host table at two fake groups for the length of a test. The groups are
// members, so the table must be set back before the fixture is destroyed. Opened addresses are
// recorded instead of being shown.
class UserGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        appGroup.resourcesFolder = &FakeHost::ResourcesFolder;
        stringsGroup.text = &FakeHost::Text;
        stringsGroup.release = &FakeHost::Release;
        // Saved before they are overwritten below, so TearDown can restore what other tests expect
        // to find.
        savedApp = HostFunctions().xtapp_funchndl;
        savedStrings = HostFunctions().xtstr_funchndl;
        HostFunctions().xtapp_funchndl = &appGroup;
        HostFunctions().xtstr_funchndl = &stringsGroup;
        FakeHost::folder = resources.path().toStdString();
        FakeHost::status = 0;
        FakeHost::released = 0;
        services.userGuideOpener = [this](const QUrl& url) {
            opened << url;
            return true;
        };
    }
    void TearDown() override {
        HostFunctions().xtapp_funchndl = savedApp;
        HostFunctions().xtstr_funchndl = savedStrings;
    }
    QString GuidePath() const { return resources.filePath(QStringLiteral("Lumora2027UserGuide.pdf")); }
    // The file is closed when the function returns, so the guide is complete on disk before the
    // launch looks for it.
    void WriteGuide() const {
        QFile guide(GuidePath());
        ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
        guide.write("%PDF-1.4\n");
    }

    PluginServices services;
    QTemporaryDir resources;
    // Zero-initialised, so entries that SetUp does not fill in are null.
    XTApplicationGroup appGroup{};
    XTStringsGroup stringsGroup{};
    const XTApplicationGroup* savedApp = nullptr;
    const XTStringsGroup* savedStrings = nullptr;
    QList<QUrl> opened;
};

TEST_F(UserGuideTest, OpensTheGuideFromTheHostsResources) {
    WriteGuide();
    EXPECT_TRUE(launchUserGuide(HostFunctions(), services).ok());
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(GuidePath())});
    // One launch takes one string from the host and must give it back once.
    EXPECT_EQ(FakeHost::released, 1);
}

// Goes through the failures one after another on the same folder: no file, a directory in its
// place, a host error, and no host group. The release count grows by one with each launch that
// reached the host, so it reads 2 after the first two and 3 after the host error.
TEST_F(UserGuideTest, AMissingGuideIsAFailureThatNamesIt) {
    EXPECT_TRUE(launchUserGuide(HostFunctions(), services).message().contains("Lumora2027UserGuide.pdf"));  // no file
    ASSERT_TRUE(QDir(resources.path()).mkdir(QStringLiteral("Lumora2027UserGuide.pdf")));
    EXPECT_FALSE(launchUserGuide(HostFunctions(), services).ok());  // a folder of that name
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(FakeHost::released, 2);

    // The directory has to go first, or the guide could not be created under the same name.
    QDir(resources.path()).rmdir(QStringLiteral("Lumora2027UserGuide.pdf"));
    // With the guide now in place, the failures below can come only from the host, not from a
    // missing file.
    WriteGuide();
    FakeHost::status = -1;  // the host could not name its folder
    EXPECT_FALSE(launchUserGuide(HostFunctions(), services).ok());
    EXPECT_EQ(FakeHost::released, 3);          // the string is released even so
    HostFunctions().xtapp_funchndl = nullptr;  // not set up
    EXPECT_FALSE(launchUserGuide(HostFunctions(), services).ok());
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
