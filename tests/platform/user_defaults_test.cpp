// The suite file as it is found on disk: damaged files are set aside, never
// written over, and a failed save says why.
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

using platform::SetAsideSettings;
using platform::UserDefaults;

const QString kSuite = QStringLiteral("com.example.suite");
// A suite shaped like the plug-in's: its three families and a few of its keys.
constexpr auto kPreferencesSuiteKey = "Preferences";
constexpr auto kCustomPresetsSuiteKey = "Custom Presets";
constexpr auto kOpenWithAppsSuiteKey = "OpenWithApps";
constexpr auto kOpenWithPathKey = "path";
constexpr auto kOpenWithSelectedKey = "isSelected";
constexpr auto kRowSizeKey = "listViewRowSize";

class SuiteFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        UserDefaults::setConfigDirectoryOverride(dir.path());
        UserDefaults::takeSetAsideFiles();
    }
    void TearDown() override { UserDefaults::setConfigDirectoryOverride({}); }

    QString suitePath() const { return UserDefaults(kSuite).filePath(); }
    void writeSuite(const QByteArray& bytes) const {
        QFile file(suitePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList folderEntries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

QByteArray goodSuite() {
    return UserDefaults::serializeSuite(
        {{kPreferencesSuiteKey, QVariantMap{{kRowSizeKey, 48}}},
         {kCustomPresetsSuiteKey, QVariantList{QVariantMap{{"name", "Mine"}}}},
         {kOpenWithAppsSuiteKey,
          QVariantList{QVariantMap{{kOpenWithPathKey, "gimp.desktop"}, {kOpenWithSelectedKey, true}}}}});
}

struct DamagedCase {
    const char* label;
    QByteArray bytes;
};

TEST_F(SuiteFileTest, AnUnreadableFileIsSetAsideWholeAndToldOnce) {
    QByteArray oneBadByte = goodSuite();
    oneBadByte[oneBadByte.indexOf(':')] = ';';
    const DamagedCase cases[] = {
        {"one bad byte", oneBadByte},
        {"truncated", goodSuite().left(goodSuite().size() / 2)},
        {"not an object", "[1, 2, 3]"},
        {"no values", R"({"format":"lumora-user-defaults","values":7})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeSuite(c.bytes);

        UserDefaults suite(kSuite);

        EXPECT_TRUE(suite.values().isEmpty());
        const QList<SetAsideSettings> setAside = UserDefaults::takeSetAsideFiles();
        ASSERT_EQ(setAside.size(), 1);
        EXPECT_TRUE(setAside.first().file.startsWith(suitePath() + QStringLiteral(".unreadable-")))
            << setAside.first().file.toStdString();
        EXPECT_TRUE(setAside.first().leftOut.isEmpty());  // nothing was read
        QFile kept(setAside.first().file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);
        EXPECT_FALSE(QFile::exists(suitePath()));
        EXPECT_TRUE(UserDefaults::takeSetAsideFiles().isEmpty());  // told once

        // Saving the defaults now writes a fresh file beside the kept one.
        suite.setValue(kPreferencesSuiteKey, QVariantMap{{kRowSizeKey, 32}});
        const Result<void> saved = suite.synchronize();
        ASSERT_TRUE(saved.ok()) << saved.message().toStdString();
        EXPECT_EQ(folderEntries().size(), 2);
        kept.close();
        ASSERT_TRUE(QFile::remove(setAside.first().file));
        ASSERT_TRUE(QFile::remove(suitePath()));
    }
}

// A file that parses but holds one value that cannot be read would lose
// that value at the next save: a copy of it is kept, the value is named,
// and every value that could be read is kept.
TEST_F(SuiteFileTest, AFileWithAnUnreadableValueKeepsTheRestAndACopy) {
    struct Case {
        const char* label;
        QByteArray from, to;
        const char* lostKey;  // the top-level key that lost something
        QString named;        // how the lost value is named
    };
    const Case cases[] = {
        {"a value's tag", R"("type": "integer")", R"("type": "colour")", kPreferencesSuiteKey,
         "Preferences \u203A listViewRowSize"},
        {"a list's tag", R"("type": "array")", R"("type": "arraY")", kCustomPresetsSuiteKey, "Custom Presets"},
        {"a value's type", R"("value": 48)", R"("value": "48")", kPreferencesSuiteKey,
         "Preferences \u203A listViewRowSize"},
        {"a flag's type", R"("value": true)", R"("value": 1)", kOpenWithAppsSuiteKey,
         "OpenWithApps \u203A item 1 \u203A isSelected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QByteArray bytes = goodSuite();
        ASSERT_TRUE(bytes.contains(c.from));
        bytes.replace(bytes.indexOf(c.from), c.from.size(), c.to);
        writeSuite(bytes);

        UserDefaults suite(kSuite);
        for (const char* key : {kPreferencesSuiteKey, kCustomPresetsSuiteKey, kOpenWithAppsSuiteKey}) {
            if (QLatin1String(key) == QLatin1String(c.lostKey)) continue;
            EXPECT_EQ(suite.value(key), UserDefaults::parseSuite(goodSuite()).value(key)) << key;
        }
        const QList<SetAsideSettings> setAside = UserDefaults::takeSetAsideFiles();
        ASSERT_EQ(setAside.size(), 1);
        EXPECT_EQ(setAside.first().leftOut, QStringList{c.named});
        QFile kept(setAside.first().file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);
        EXPECT_TRUE(UserDefaults::takeSetAsideFiles().isEmpty());
        // The original stays until a save writes what was read over it.
        EXPECT_TRUE(QFile::exists(suitePath()));

        // Read again before a save: the same copy is named, no second one made.
        UserDefaults again(kSuite);
        const QList<SetAsideSettings> toldAgain = UserDefaults::takeSetAsideFiles();
        ASSERT_EQ(toldAgain.size(), 1);
        EXPECT_EQ(toldAgain.first().file, setAside.first().file);
        EXPECT_EQ(folderEntries().size(), 2);

        const Result<void> saved = suite.synchronize();
        ASSERT_TRUE(saved.ok()) << saved.message().toStdString();
        // What was saved reads whole.
        UserDefaults readAgain(kSuite);
        EXPECT_TRUE(UserDefaults::takeSetAsideFiles().isEmpty());
        ASSERT_TRUE(QFile::remove(setAside.first().file));
        ASSERT_TRUE(QFile::remove(suitePath()));
    }

    writeSuite({});  // empty: nothing to keep
    EXPECT_TRUE(UserDefaults(kSuite).values().isEmpty());
    EXPECT_TRUE(UserDefaults::takeSetAsideFiles().isEmpty());
    EXPECT_EQ(folderEntries(), QStringList{QFileInfo(suitePath()).fileName()});
}

// What is no regular file in the suite's place is neither waited on nor
// read: it is set aside like a damaged file, and the suite starts empty.
TEST_F(SuiteFileTest, AFifoADeviceOrAHugeFileInItsPlaceIsSetAside) {
    struct Case {
        const char* label;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"link to /dev/zero", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
        {"huge sparse file",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_TRUE(file.resize(qint64(64) * 1024 * 1024));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.make(suitePath());
        UserDefaults suite(kSuite);
        EXPECT_TRUE(suite.values().isEmpty());
        const QList<SetAsideSettings> setAside = UserDefaults::takeSetAsideFiles();
        ASSERT_EQ(setAside.size(), 1);
        EXPECT_FALSE(QFileInfo(suitePath()).exists() || QFileInfo(suitePath()).isSymLink());
        const Result<void> saved = suite.synchronize();
        ASSERT_TRUE(saved.ok()) << saved.message().toStdString();
        ASSERT_TRUE(QFile::remove(setAside.first().file));
        ASSERT_TRUE(QFile::remove(suitePath()));
    }
}

TEST_F(SuiteFileTest, AFailedSaveSaysWhy) {
    // A plain file where the settings folder should be.
    const QString blocked = dir.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    UserDefaults::setConfigDirectoryOverride(blocked + QStringLiteral("/config"));

    UserDefaults suite(kSuite);
    suite.setValue(kPreferencesSuiteKey, QVariantMap{{kRowSizeKey, 48}});
    const Result<void> saved = suite.synchronize();
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.message().contains(blocked)) << saved.message().toStdString();
}

}  // namespace
