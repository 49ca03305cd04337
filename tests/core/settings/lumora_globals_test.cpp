/*
 * Checks how settings travel between the suite file, the settings store and their readers. Tests
 * write a file, start with a new plug-in object, load, and compare what the store holds with the
 * file and the defaults; others change values, save and load again. Damaged input must cost only
 * the damaged part when the JSON can be parsed, and everything when it cannot. The last group runs
 * the same path through the host's menu build and the window, where losses and failed saves reach
 * the user as alerts. The config folder and the list of set-aside files are process-wide, so the
 * fixtures reset them.
 */
#include "FreshRootTest.h"
#include "PluginFixture.h"
#include "RootSettings.h"
#include "core/settings/SettingsKeys.h"

#include "core/settings/LumoraGlobals.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingValue.h"
#include "platform/UserDefaults.h"
#include "ui/LumoraWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>

namespace {

const QString kSuite = QString::fromLatin1(kLumoraDefaultsSuite);
const QString kPrefs = QString::fromLatin1(kPreferencesSuiteKey);
const QString kApps = QString::fromLatin1(kOpenWithAppsSuiteKey);
const QString kPresets = QString::fromLatin1(kCustomPresetsSuiteKey);

// Every test gets its own config folder and a plug-in object of its own, as
// a new start of the host would.
class SettingsFile : public lumora_test::FreshRootTest {
protected:
    // The override must be in place before anything is loaded, or the real user folder would be
    // read. Taking the set-aside files and dropping the result empties the list, so that a test
    // counts only its own.
    void SetUp() override {
        FreshRootTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        platform::UserDefaults::setConfigDirectoryOverride(dir_.path());
        platform::UserDefaults::takeSetAsideFiles();
    }
    void TearDown() override {
        platform::UserDefaults::setConfigDirectoryOverride({});
        FreshRootTest::TearDown();
    }
    // A new plug-in object: the next load reads the suite file again.
    static void startAgain() { LumoraPlugin::renew(); }

    QString suitePath() const { return platform::UserDefaults(kSuite).filePath(); }
    // The QFile closes at the end of the function, which flushes the bytes before the next load. A
    // failed ASSERT leaves only this helper, not the calling test.
    void writeSuiteFile(const QByteArray& bytes) const {
        QFile file(suitePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a caller that needs real content has to
    // check for that.
    QByteArray readSuiteFile() const {
        QFile file(suitePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The LumoraGlobals object is only a handle: the values land in the root store, where later
    // RootGlobals() calls find them after this one is gone.
    static void loadAll() {
        LumoraGlobals globals(lumora_test::RootSettings());
        globals.loadPreferencesGlobals();
        globals.loadOpenWithAppListGlobals();
        globals.loadCustomPresetsGlobals();
    }

    QTemporaryDir dir_;
};

// Goes through the real serializer, so the values get the type tags the loader expects. Only input
// that the serializer would not write is spelled out by hand below.
QByteArray suiteWith(const QVariantMap& values) {
    return platform::UserDefaults::serializeSuite(values);
}

// One entry is selected and one is not, so a lost flag or a swapped order shows up in a
// comparison.
const QVariantList kTwoApps{QVariantMap{{kOpenWithPathKey, "/usr/bin/gimp"}, {kOpenWithSelectedKey, true}},
                            QVariantMap{{kOpenWithPathKey, "/usr/bin/krita"}, {kOpenWithSelectedKey, false}}};

// The check runs after the file has been loaded and looks at the root store.
struct StoredFileCase {
    const char* name;
    QByteArray file;
    std::function<void()> check;
};

// The date default is passed in by the caller, here a null one, so it cannot match a loaded map
// and is skipped. The loop walks the default keys only; surplus keys are caught by the size checks
// in the tests.
void expectAllDefaultsExceptDate(const QVariantMap& prefs) {
    const QVariantMap defaults = LumoraGlobals::defaultPreferences(QDateTime());
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        if (it.key() == SettingsKey::searchOnlyFilesModifiedAfterDate) continue;
        EXPECT_EQ(prefs.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(SettingsFile, StoredFilesLoadOverTheDefaults) {
    // Serves only as the source of the truncated file further down.
    const QByteArray valid = suiteWith({{kPrefs, QVariantMap{{SettingsKey::listViewRowSize, 48}}}, {kApps, kTwoApps}});
    const std::vector<StoredFileCase> cases = {
        {"only some keys",
         suiteWith({{kPrefs, QVariantMap{{SettingsKey::listViewRowSize, 48}, {SettingsKey::exportFileName, "A.pdf"}}}}),
         [] {
             const QVariantMap& p = lumora_test::RootGlobals().getPreferencesValue();
             EXPECT_EQ(p.value(SettingsKey::listViewRowSize), QVariant(qint64(48)));
             EXPECT_EQ(p.value(SettingsKey::exportFileName), QVariant("A.pdf"));
             // The two stored values are set back to their defaults, 32 and Untitled.rtf, so that
             // one comparison proves that no other key moved.
             QVariantMap rest = p;
             rest[SettingsKey::listViewRowSize] = qint64(32);
             rest[SettingsKey::exportFileName] = "Untitled.rtf";
             expectAllDefaultsExceptDate(rest);
         }},
        {"extra keys dropped", suiteWith({{kPrefs, QVariantMap{{"noSuchKey", 1}, {SettingsKey::sortOrder, 1}}}}),
         [] {
             // Loading takes over stored values only for keys that have a default.
             EXPECT_FALSE(lumora_test::RootGlobals().getPreferencesValue().contains("noSuchKey"));
             EXPECT_EQ(lumora_test::RootGlobals().getPreferencesValue().value(SettingsKey::sortOrder),
                       QVariant(qint64(1)));
         }},
        {"wrong types kept, readers convert",
         suiteWith({{kPrefs, QVariantMap{{SettingsKey::listViewRowSize, "abc"},
                                         {SettingsKey::gridViewRowSize, "300"},
                                         {SettingsKey::showTools, "NO"},
                                         {SettingsKey::windowWidth, QVariantList{1, 2}},
                                         {SettingsKey::exportFileName, 42},
                                         {SettingsKey::searchOnlyFilesModifiedAfterDate, true}}}}),
         [] {
             // The store keeps what the file held, and conversion happens at each read: the string
             // 300 reads as 300, NO as false and the number 42 as text, while a list cannot become
             // a width and gives the default 1098.
             const PreferenceAccess access{lumora_test::RootSettings()};
             EXPECT_EQ(lumora_test::RootGlobals().getPreferencesValue().value(SettingsKey::listViewRowSize),
                       QVariant("abc"));                               // stored unchanged
             EXPECT_EQ(access.get(SettingsKey::listViewRowSize), 32);  // unreadable: the default
             EXPECT_EQ(access.get(SettingsKey::gridViewRowSize), 300);
             EXPECT_FALSE(access.get(SettingsKey::showTools));
             EXPECT_EQ(access.get(SettingsKey::windowWidth), 1098.0);
             EXPECT_EQ(access.get(SettingsKey::exportFileName), "42");
             EXPECT_TRUE(access.get(SettingsKey::searchOnlyFilesModifiedAfterDate).isValid());
         }},
        {"collections of the wrong kind",
         suiteWith({{kPrefs, 7}, {kApps, QVariantMap{{kOpenWithPathKey, "/x"}}}, {kPresets, "none"}}),
         [] {
             // A group of the wrong kind is not converted or searched for usable parts:
             // preferences fall back to the defaults, the two lists to empty.
             expectAllDefaultsExceptDate(lumora_test::RootGlobals().getPreferencesValue());
             EXPECT_TRUE(lumora_test::RootGlobals().getOpenWithAppListValue().isEmpty());
             EXPECT_TRUE(lumora_test::RootGlobals().getCustomPresetsValue().isEmpty());
         }},
        {"untagged and unknown values left out",
         R"({"values":{"Preferences":{"type":"dictionary","value":{
               "listViewRowSize":48,
               "viewType":{"type":"integer","value":2},
               "sortOrder":{"type":"colour","value":1},
               "showTools":{"type":"boolean","value":"yes"}}}}})",
         [] {
             // Each entry needs a known type tag and a payload of that type. Only viewType has
             // both; the bare 48 gives way to the default 32, and the unknown tag leaves sortOrder
             // at 0 although its payload is 1.
             const QVariantMap& p = lumora_test::RootGlobals().getPreferencesValue();
             EXPECT_EQ(p.value(SettingsKey::viewType), QVariant(qint64(2)));
             EXPECT_EQ(p.value(SettingsKey::listViewRowSize), QVariant(qint64(32)));
             EXPECT_EQ(p.value(SettingsKey::sortOrder), QVariant(qint64(0)));
             EXPECT_EQ(p.value(SettingsKey::showTools), QVariant(true));
         }},
        {"malformed JSON", R"({"values": {"Preferences": {"type": "dictionary", "value": {)",
         [] { expectAllDefaultsExceptDate(lumora_test::RootGlobals().getPreferencesValue()); }},
        {"empty file", QByteArray(),
         [] {
             expectAllDefaultsExceptDate(lumora_test::RootGlobals().getPreferencesValue());
             EXPECT_TRUE(lumora_test::RootGlobals().getOpenWithAppListValue().isEmpty());
         }},
        {"truncated file", valid.left(valid.size() / 2),
         [] {
             // Half a JSON document cannot be parsed, so nothing is salvaged from the part before
             // the cut.
             expectAllDefaultsExceptDate(lumora_test::RootGlobals().getPreferencesValue());
             EXPECT_TRUE(lumora_test::RootGlobals().getOpenWithAppListValue().isEmpty());
         }},
        {"open-with list and presets",
         suiteWith({{kApps, kTwoApps}, {kPresets, QVariantList{QVariantMap{{"name", "A"}}}}}),
         [] {
             EXPECT_EQ(lumora_test::RootGlobals().getOpenWithAppListValue(), kTwoApps);
             ASSERT_EQ(lumora_test::RootGlobals().getCustomPresetsValue().size(), 1);
         }},
    };

    for (const StoredFileCase& c : cases) {
        // The checks are lambdas without a name of their own, so the trace tells which case
        // failed.
        SCOPED_TRACE(c.name);
        writeSuiteFile(c.file);
        // The order matters: the file must be written before the new plug-in object loads, and
        // without a new object the file would not be read again.
        startAgain();
        loadAll();
        // The number of default keys. It holds for every case, because missing keys are filled in
        // and unknown ones dropped.
        EXPECT_EQ(lumora_test::RootGlobals().getPreferencesValue().size(), 191);
        c.check();
    }
}

TEST_F(SettingsFile, ExtraPreferenceKeysVanishAtTheNextSave) {
    writeSuiteFile(suiteWith({{kPrefs, QVariantMap{{"noSuchKey", 1}}}}));
    loadAll();
    ASSERT_TRUE(lumora_test::RootGlobals().saveAllGlobalsToDisk());

    const QVariantMap saved = platform::UserDefaults(kSuite).values();
    EXPECT_FALSE(saved.value(kPrefs).toMap().contains("noSuchKey"));
    EXPECT_EQ(saved.value(kPrefs).toMap().size(), 191);
    // An unknown key inside the preferences is dropped without a report, unlike an unknown group,
    // which is reported in the next test.
    EXPECT_TRUE(platform::UserDefaults::takeSetAsideFiles().isEmpty());
}

// One unusable value, tag or group of the settings file is left out alone:
// every other preference, open-with entry and preset is kept, through the
// window's loads and the menu's second one, and the user is told what was
// left out, with a copy of the file as it was.
TEST_F(SettingsFile, AnUnusableShapeIsLeftOutAloneAndToldOnce) {
    const QVariantMap prefs{{SettingsKey::listViewRowSize, 48}, {SettingsKey::exportFileName, "Mine.pdf"}};
    const QVariantList presets{QVariantMap{{"profileName", "Mine"}, {"profileType", 2}}};
    const QVariantMap good{{kPrefs, prefs}, {kApps, kTwoApps}, {kPresets, presets}};
    const QByteArray goodFile = suiteWith(good);
    // Changes the first match only, so a case relies on the order in which the serializer writes
    // the groups and keys. The EXPECT tells when the pattern is no longer in the file, for example
    // after a change in its spacing.
    const auto replaced = [&goodFile](const QByteArray& from, const QByteArray& to) {
        QByteArray bytes = goodFile;
        EXPECT_TRUE(bytes.contains(from)) << from.toStdString();
        return bytes.replace(bytes.indexOf(from), from.size(), to);
    };
    // Works on a copy of the good values; insert() overwrites an existing group or adds a new one,
    // as for the misspelt name.
    const auto with = [&good](const QString& key, const QVariant& value) {
        QVariantMap values = good;
        values.insert(key, value);
        return suiteWith(values);
    };
    // leftOut is the path reported to the user: the group, then the item counted from 1, then the
    // key. A whole lost group is named alone.
    struct Case {
        const char* name;
        QByteArray file;
        QString leftOut;
    };
    const std::vector<Case> cases = {
        {"a value's payload", replaced(R"("value": 48)", R"("value": "48")"), "Preferences \u203A listViewRowSize"},
        {"a preset value's tag", replaced(R"("type": "integer",)", R"("type": "colour",)"),
         "Custom Presets \u203A item 1 \u203A profileType"},
        {"a flag's payload", replaced(R"("value": true)", R"("value": "yes")"),
         "OpenWithApps \u203A item 1 \u203A isSelected"},
        {"preferences as a list", with(kPrefs, QVariantList{48}), kPrefs},
        {"open-with list as a dictionary", with(kApps, QVariantMap{{kOpenWithPathKey, "/x"}}), kApps},
        {"presets as a string", with(kPresets, "Mine"), kPresets},
        {"a misspelt group", with("OpenWithAppz", kTwoApps), "OpenWithAppz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSuiteFile(c.file);
        startAgain();
        loadAll();
        lumora_test::RootGlobals().loadPreferencesGlobals();  // the menu build's second load

        // The path starts with the name of the damaged group. Checks on that group are skipped,
        // and the other groups must be complete.
        const auto lost = [&c](const QString& group) { return c.leftOut.startsWith(group); };
        const QVariantMap& p = lumora_test::RootGlobals().getPreferencesValue();
        // A left-out preference is replaced by its default, so the count stays the same even when
        // the whole group is lost.
        EXPECT_EQ(p.size(), 191);
        if (!lost(kPrefs)) {
            EXPECT_EQ(p.value(SettingsKey::exportFileName), QVariant("Mine.pdf"));
            EXPECT_EQ(p.value(SettingsKey::listViewRowSize), QVariant(qint64(48)));
        }
        if (!lost(kApps)) {
            // Ends the test on a wrong size, since at(1) needs two entries.
            ASSERT_EQ(lumora_test::RootGlobals().getOpenWithAppListValue().size(), 2);
            EXPECT_EQ(lumora_test::RootGlobals().getOpenWithAppListValue().at(1), kTwoApps.at(1));
        }
        if (!lost(kPresets)) {
            EXPECT_EQ(lumora_test::RootGlobals().getCustomPresetsValue(), presets);
        }

        const QList<platform::SetAsideSettings> told = platform::UserDefaults::takeSetAsideFiles();
        // Exactly one report, although the preferences were loaded twice.
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(told.first().leftOut, QStringList{c.leftOut});
        QFile kept(told.first().file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The copy is the damaged file byte for byte, not a rewritten form of what could be read.
        EXPECT_EQ(kept.readAll(), c.file);

        // The next save writes what was kept; the next start reads it whole.
        ASSERT_TRUE(lumora_test::RootGlobals().saveAllGlobalsToDisk());
        // A group the program does not know is not carried over into the new file.
        EXPECT_FALSE(readSuiteFile().contains("OpenWithAppz"));
        startAgain();
        loadAll();
        EXPECT_TRUE(platform::UserDefaults::takeSetAsideFiles().isEmpty());
        if (!lost(kPresets)) {
            EXPECT_EQ(lumora_test::RootGlobals().getCustomPresetsValue(), presets);
        }
        // All cases share one folder, so the copy is removed before the next case writes its file.
        ASSERT_TRUE(QFile::remove(told.first().file));
    }
}

TEST_F(SettingsFile, SaveAndLoadKeepEveryValueAndType) {
    loadAll();
    // The milliseconds, the fractional width and the quoted non-ASCII name below are values that a
    // careless text format would round or break.
    const QDateTime date(QDate(2024, 2, 29), QTime(13, 14, 15, 678), Qt::UTC);
    PreferenceAccess access{lumora_test::RootSettings()};
    access.set(SettingsKey::searchOnlyFilesModifiedAfterDate, date);
    access.set(SettingsKey::windowWidth, 640.5);
    access.set(SettingsKey::exportFileName, QString("ü/ß \"quoted\""));
    // The getter returns a reference, so this assignment changes the store itself.
    lumora_test::RootGlobals().getOpenWithAppListValue() = kTwoApps;
    // Has to be a copy, because the store is filled anew before the comparison.
    const QVariantMap before = lumora_test::RootGlobals().getPreferencesValue();
    ASSERT_TRUE(lumora_test::RootGlobals().saveAllGlobalsToDisk());

    startAgain();
    loadAll();
    const QVariantMap after = lumora_test::RootGlobals().getPreferencesValue();
    ASSERT_EQ(after.size(), before.size());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(after.value(it.key()), it.value());
        // QVariant compares numeric types by value, so true and 1 would pass the line above; only
        // the type id tells them apart.
        EXPECT_EQ(after.value(it.key()).typeId(), it.value().typeId());  // a boolean stays a boolean
    }
    EXPECT_EQ(after.value(SettingsKey::searchOnlyFilesModifiedAfterDate).toDateTime(), date);
    EXPECT_EQ(lumora_test::RootGlobals().getOpenWithAppListValue(), kTwoApps);
}

TEST(UserDefaultsFormat, ValuesSurviveARoundTrip) {
    // Values that plain JSON would damage: the largest qint64 does not fit a double exactly,
    // infinity has no JSON number, and the byte array holds a zero and a byte that is not valid
    // UTF-8. Its length is given because the zero would otherwise end it.
    const QVariantMap values{
        {"int", qint64(std::numeric_limits<qint64>::max())},
        {"negative", qint64(-5)},
        {"bool", false},
        {"real", 0.1},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"string", QString()},
        {"date", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 1), Qt::UTC)},
        {"data", QByteArray("\0\xff", 2)},
        {"nested", QVariantList{QVariantMap{{"deep", QVariantList{qint64(1), "two"}}}}},
    };
    const QVariantMap back = platform::UserDefaults::parseSuite(platform::UserDefaults::serializeSuite(values));
    EXPECT_EQ(back, values);
    EXPECT_EQ(back.value("bool").typeId(), QMetaType::Bool);

    // The UTC year of this date is 10000: it could not be written back, so it is not read.
    const QVariantMap beyond = platform::UserDefaults::parseSuite(
        R"({"values":{"d":{"type":"date","value":"9999-12-31T23:59:59.999-14:00"}}})");
    // At an offset of -14:00 the time is 14 hours later in UTC, which is 13:59:59.999 on 1 January
    // 10000.
    EXPECT_FALSE(beyond.contains("d"));

    // NaN differs from itself, so it would fail the map comparison above and is tested alone.
    const QVariantMap nan = platform::UserDefaults::parseSuite(
        platform::UserDefaults::serializeSuite({{"nan", std::numeric_limits<double>::quiet_NaN()}}));
    EXPECT_TRUE(std::isnan(nan.value("nan").toDouble()));
}

TEST_F(SettingsFile, ConfigFolderComesFromTheEnvironmentWithoutOverride) {
    // The fixture's override would hide the variable, so it is cleared first.
    platform::UserDefaults::setConfigDirectoryOverride({});
    const QByteArray saved = qgetenv("LUMORA_CONFIG_DIR");
    qputenv("LUMORA_CONFIG_DIR", dir_.path().toUtf8());
    EXPECT_EQ(platform::UserDefaults::configDirectory(), dir_.path());
    // A null array means that the variable was not set, so it is removed again instead of being
    // left as an empty string. The check above is an EXPECT so that this line is reached even when
    // it fails.
    saved.isNull() ? qunsetenv("LUMORA_CONFIG_DIR") : qputenv("LUMORA_CONFIG_DIR", saved);
}

// Limits how large a file this process may write, as a full disk would.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process, so it is ignored before the limit is set; a write
    // beyond the limit then fails with an error instead. Only the soft limit is lowered, which
    // lets the destructor raise it again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first, so the old signal handler is not active while the low limit still
    // holds.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// Uses a failing write to show that a save either replaces the file completely or leaves it as it
// was.
TEST_F(SettingsFile, SaveCutShortLeavesThePreviousFileWhole) {
    loadAll();
    ASSERT_TRUE(lumora_test::RootGlobals().saveAllGlobalsToDisk());
    const QByteArray previous = readSuiteFile();
    // Without this check the comparison at the end could pass on two empty results.
    ASSERT_FALSE(previous.isEmpty());

    PreferenceAccess(lumora_test::RootSettings()).set(SettingsKey::exportFileName, QString(200000, QLatin1Char('x')));
    {
        // The new file would be far larger than the limit: the write stops half way.
        FileSizeLimit limit(rlim_t(previous.size()) + 4096);
        // The limit lasts until the closing brace, so it covers the save but not the reading that
        // follows.
        EXPECT_FALSE(lumora_test::RootGlobals().saveAllGlobalsToDisk());
    }
    EXPECT_EQ(readSuiteFile(), previous);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary file left
}

TEST_F(SettingsFile, SaveReplacesTheFileInsteadOfWritingInPlace) {
    loadAll();
    ASSERT_TRUE(lumora_test::RootGlobals().saveAllGlobalsToDisk());
    const QByteArray previous = readSuiteFile();
    const QString link = dir_.filePath("hard-link");
    // A second name for the same inode. Writing in place would change the content under both
    // names, while replacing the file leaves the old bytes under this one. The leading :: is
    // needed because the local variable link hides the function.
    ASSERT_EQ(::link(QFile::encodeName(suitePath()).constData(), QFile::encodeName(link).constData()), 0);

    PreferenceAccess(lumora_test::RootSettings()).set(SettingsKey::listViewRowSize, 99);
    ASSERT_TRUE(lumora_test::RootGlobals().saveAllGlobalsToDisk());

    QFile old(link);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), previous);  // the old inode was never touched
    EXPECT_NE(readSuiteFile(), previous);
}

TEST_F(SettingsFile, PresetChangedFlagFollowsLoadsAndTrackedSetters) {
    lumora_test::RootGlobals().loadPreferencesGlobals();
    EXPECT_TRUE(lumora_test::RootGlobals().getPotentialPresetChangedFlag());

    // Loading has raised the flag, so it must be lowered before the setters can be told apart.
    lumora_test::RootGlobals().resetPotentialPresetChangedFlag();
    PreferenceAccess browser{lumora_test::RootSettings()};
    // Without RecordChanges a setter changes the value but leaves the flag alone.
    browser.set(SettingsKey::viewType, 2);
    EXPECT_FALSE(lumora_test::RootGlobals().getPotentialPresetChangedFlag());

    PreferenceAccess relink(lumora_test::RootSettings(), PreferenceAccess::PresetTracking::RecordChanges);
    relink.set(SettingsKey::swapIgnoreCase, true);
    EXPECT_TRUE(lumora_test::RootGlobals().getPotentialPresetChangedFlag());
    EXPECT_EQ(lumora_test::RootGlobals().getPreferencesValue().value(SettingsKey::swapIgnoreCase), QVariant(true));
}

TEST_F(SettingsFile, SettersAndSnapshots) {
    lumora_test::RootGlobals().loadPreferencesGlobals();
    PreferenceAccess access{lumora_test::RootSettings()};
    // The snapshot holds its own values: it still gives 0 after the store has changed to 7.
    const PreferencesSnapshot snapshot = lumora_test::RootGlobals().preferencesSnapshot();

    access.set(SettingsKey::searchFuzzyThreshold, 7);
    EXPECT_EQ(access.get(SettingsKey::searchFuzzyThreshold), 7);
    EXPECT_EQ(snapshot.get(SettingsKey::searchFuzzyThreshold), 0);  // taken before the change

    // A numbered key beyond its family holds nothing and reads as zero.
    EXPECT_FALSE(lumora_test::RootGlobals().getPreferencesValue().contains(SettingsKey::optionsColumn(15)));
    EXPECT_EQ(access.get(SettingsKey::optionsColumn(15)), 0);
}

// Two stores side by side (two plug-in objects, or a test's own): each
// access works on the store it is handed and on no other.
TEST(PreferenceAccessStores, EachAccessKeepsToTheStoreItIsHanded) {
    ::SettingsStore first, second;
    // A bare store is given the defaults first, so both start with a row size of 32 and any later
    // difference comes from the accesses below.
    for (::SettingsStore* store : {&first, &second})
        LumoraGlobals(*store).setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));

    PreferenceAccess(first).set(SettingsKey::listViewRowSize, 48);
    EXPECT_EQ(PreferenceAccess(first).get(SettingsKey::listViewRowSize), 48);
    EXPECT_EQ(PreferenceAccess(second).get(SettingsKey::listViewRowSize), 32);

    // A value the key's type cannot take reads as its default.
    LumoraGlobals(second).getPreferencesValue().insert(SettingsKey::listViewRowSize, QStringLiteral("tall"));
    EXPECT_EQ(PreferenceAccess(second).get(SettingsKey::listViewRowSize), 32);

    // A tracked change marks the preset of its own store only.
    LumoraGlobals(first).resetPotentialPresetChangedFlag();
    // Both flags are lowered, so the one raised later can only come from the tracked change.
    LumoraGlobals(second).resetPotentialPresetChangedFlag();
    PreferenceAccess(second, PreferenceAccess::PresetTracking::RecordChanges)
        .set(SettingsKey::swapIgnoreFileExtensions, true);
    EXPECT_FALSE(LumoraGlobals(first).getPotentialPresetChangedFlag());
    EXPECT_TRUE(LumoraGlobals(second).getPotentialPresetChangedFlag());
    // The value too stayed in the second store; the first still has its default.
    EXPECT_FALSE(PreferenceAccess(first).get(SettingsKey::swapIgnoreFileExtensions));
}

TEST(PreferenceDefaults, AllKeysWithPlainTypes) {
    const QDateTime now = QDateTime::currentDateTime();
    const QVariantMap defaults = LumoraGlobals::defaultPreferences(now);
    EXPECT_EQ(defaults.size(), 191);
    EXPECT_EQ(defaults.value(SettingsKey::searchOnlyFilesModifiedAfterDate).toDateTime(), now);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        const int type = it.value().typeId();
        // Integers must be LongLong, not Int, because a loaded integer is a qint64 and the
        // save-and-load test compares type ids as well as values.
        EXPECT_TRUE(type == QMetaType::Bool || type == QMetaType::LongLong || type == QMetaType::Double ||
                    type == QMetaType::QString || type == QMetaType::QDateTime)
            << it.key().toStdString();
    }
}

TEST(SettingValue, ConvertsOrFallsBack) {
    // Each row gives the result of four converters for one value. They are called with the
    // fallbacks -1, true, -1.0 and the word fallback, so one of these in a row can mean that the
    // value could not be converted.
    struct Case {
        const char* name;
        QVariant value;
        qint64 asInt;
        bool asBool;
        double asDouble;
        QString asString;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Reals are cut toward zero, so 2.75 and the string 2.5 both give 2. Spaces around a number
    // are accepted but stay in the text form. A value beyond qint64, such as 1e300, has no integer
    // form but is still a valid double.
    const std::vector<Case> cases = {
        {"integer", qint64(12), 12, true, 12.0, "12"},
        {"zero", 0, 0, false, 0.0, "0"},
        {"boolean", true, 1, true, 1.0, "true"},
        {"real", 2.75, 2, true, 2.75, "2.75"},
        {"numeric string", " 7 ", 7, true, 7.0, " 7 "},
        {"real string", "2.5", 2, true, 2.5, "2.5"},
        {"YES", "YES", -1, true, -1.0, "YES"},
        {"no", "no", -1, false, -1.0, "no"},
        {"word", "abc", -1, true, -1.0, "abc"},
        {"NaN", nan, -1, true, nan, "nan"},
        {"too large", 1e300, -1, true, 1e300, "1e+300"},
        {"unsigned max", std::numeric_limits<qulonglong>::max(), -1, true, 1.8446744073709552e19,
         "18446744073709551615"},
        {"list", QVariantList{1}, -1, true, -1.0, "fallback"},
        {"map", QVariantMap{{"a", 1}}, -1, true, -1.0, "fallback"},
        {"none", QVariant(), -1, true, -1.0, "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settings::toInt(c.value, -1), c.asInt);
        EXPECT_EQ(settings::toBool(c.value, true), c.asBool);
        const double d = settings::toDouble(c.value, -1.0);
        // NaN equals nothing, itself included, so it needs its own branch.
        if (std::isnan(c.asDouble))
            EXPECT_TRUE(std::isnan(d));
        else
            EXPECT_DOUBLE_EQ(d, c.asDouble);
        EXPECT_EQ(settings::toString(c.value, "fallback"), c.asString);
    }
}

// ---- what the window tells about the settings file -------------------------

class SettingsInTheWindow : public lumora_test::PluginFixture {
protected:
    // The list of set-aside files is emptied before activation, so an alert can only come from the
    // file that the test writes.
    void SetUp() override {
        PluginFixture::SetUp();
        platform::UserDefaults::takeSetAsideFiles();
        ASSERT_EQ(host().activate(&LumoraActivate), 0);
    }
    // The menu build makes the plug-in load its settings, so a test must write its file before
    // calling this. addMenu() does not take ownership of the submenu, which is why the fixture
    // holds both menus.
    void wakeTheWindow() {
        menu = std::make_unique<QMenu>("Utilities");
        tools = std::make_unique<QMenu>("XTensions Tools");
        menu->addMenu(tools.get())->setProperty("xtTag", 9);
        host().menuBuild(menu.get());
    }
    // Opens the window and closes it with Done.
    static void openAndClose() {
        // The press on Done is queued before the window opens and runs once invokeLumora()
        // processes events; after that call it would come too late to close the window.
        QTimer::singleShot(0, [] { LumoraPlugin::instance().window().doneButtonAction(); });
        LumoraPlugin::instance().window().invokeLumora();
    }
    std::unique_ptr<QMenu> menu, tools;
};

TEST_F(SettingsInTheWindow, ResetSettingsAreToldOnceWithTheKeptFile) {
    const QString suite = QDir(config.path()).filePath(kSuite + QStringLiteral(".json"));
    QFile file(suite);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The semicolon in place of the colon breaks the JSON as a whole but leaves the preset's name
    // readable in the bytes, which the check on the kept copy uses.
    file.write(
        suiteWith({{kPresets, QVariantList{QVariantMap{{"name", "Mine"}}}}}).replace("\"value\":", "\"value\";"));
    // Closed by hand, because the object lives on and buffered bytes might not have reached the
    // disk when the plug-in loads.
    file.close();

    wakeTheWindow();
    openAndClose();

    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first(), "Your Lumora settings could not be read and were reset to their defaults.");
    // The copy's name ends in a part that varies, so it is looked up by pattern.
    const QStringList kept = QDir(config.path()).entryList({kSuite + QStringLiteral(".json.unreadable-*")});
    ASSERT_EQ(kept.size(), 1);
    QFile aside(QDir(config.path()).filePath(kept.first()));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_TRUE(aside.readAll().contains("Mine"));  // the user's presets are still there to recover

    // A second menu build and opening must stay silent, as the loss has already been told.
    alerts.clear();
    wakeTheWindow();
    openAndClose();
    EXPECT_TRUE(alerts.isEmpty());
}

// The whole start of the host: the window's loads at menu build, then the
// menu's own; one left-out value is named in the alert, the rest is there.
TEST_F(SettingsInTheWindow, ALeftOutValueIsNamedAndTheRestKept) {
    QByteArray bytes =
        suiteWith({{kPrefs, QVariantMap{{SettingsKey::listViewRowSize, 48}, {SettingsKey::sortOrder, 1}}},
                   {kApps, kTwoApps},
                   {kPresets, QVariantList{QVariantMap{{"profileName", "Mine"}}}}});
    // The first integer tag belongs to listViewRowSize: the groups written before the preferences
    // hold no integers, and its key sorts before sortOrder. 17 is the length of the replaced text.
    bytes.replace(bytes.indexOf(R"("type": "integer")"), 17, R"("type": "colour")");
    QFile file(QDir(config.path()).filePath(kSuite + QStringLiteral(".json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QList<AlertRequest> told;
    // Replaces the handler to record the whole request, since the informative text is checked as
    // well as the message, and answers as if the first button had been pressed.
    LumoraPlugin::instance().services().alertHandler = [&told](const AlertRequest& r) {
        told << r;
        return kAlertFirstButton;
    };

    wakeTheWindow();
    // The default is 0, so a 1 proves that the rest of the damaged group came from the file.
    EXPECT_EQ(lumora_test::RootGlobals().getPreferencesValue().value(SettingsKey::sortOrder), QVariant(qint64(1)));
    EXPECT_EQ(lumora_test::RootGlobals().getOpenWithAppListValue(), kTwoApps);
    EXPECT_EQ(lumora_test::RootGlobals().getCustomPresetsValue().size(), 1);
    openAndClose();

    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().message, "Some of your Lumora settings could not be read and were left out.");
    EXPECT_TRUE(told.first().informative.startsWith("Left out: Preferences \u203A listViewRowSize."))
        << told.first().informative.toStdString();
    // Done saved what was kept; nothing is told at the next start.
    told.clear();
    // Deactivating and activating again stands for a restart of the host, so the settings now come
    // from the file that Done saved.
    host().deactivateAll();
    ASSERT_EQ(host().activate(&LumoraActivate), 0);
    wakeTheWindow();
    openAndClose();
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(lumora_test::RootGlobals().getOpenWithAppListValue(), kTwoApps);
}

TEST_F(SettingsInTheWindow, AFailedSaveIsReported) {
    wakeTheWindow();
    // A plain file stands where a folder is needed, so no config folder can be created below it
    // and the save has to fail.
    const QString blocked = QDir(config.path()).filePath(QStringLiteral("not-a-folder"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Set only after the menu build, so loading still used the good folder and the save on Done is
    // the only step that fails.
    qputenv("LUMORA_CONFIG_DIR", (blocked + QStringLiteral("/config")).toLocal8Bit());

    openAndClose();

    // Comparing the whole list also shows that no other alert was raised.
    EXPECT_EQ(alerts, QStringList{"Your Lumora settings could not be saved."});
}

}  // namespace
