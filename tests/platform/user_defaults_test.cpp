// The suite file as it is found on disk: damaged files are set aside, never
// written over, and a failed save says why.
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::UserDefaults;

const QString kSuite = QStringLiteral("com.example.suite");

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
        {{"Preferences", QVariantMap{{"listViewRowSize", 48}}},
         {"Custom Presets", QVariantList{QVariantMap{{"name", "Mine"}}}},
         {"OpenWithApps", QVariantList{QVariantMap{{"path", "gimp.desktop"}, {"isSelected", true}}}}});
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
        const QStringList setAside = UserDefaults::takeSetAsideFiles();
        ASSERT_EQ(setAside.size(), 1);
        EXPECT_TRUE(setAside.first().startsWith(suitePath() + QStringLiteral(".unreadable-")))
            << setAside.first().toStdString();
        QFile kept(setAside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);
        EXPECT_FALSE(QFile::exists(suitePath()));
        EXPECT_TRUE(UserDefaults::takeSetAsideFiles().isEmpty());  // told once

        // Saving the defaults now writes a fresh file beside the kept one.
        suite.setValue("Preferences", QVariantMap{{"listViewRowSize", 32}});
        ASSERT_TRUE(suite.synchronize()) << suite.lastError().toStdString();
        EXPECT_EQ(folderEntries().size(), 2);
        kept.close();
        ASSERT_TRUE(QFile::remove(setAside.first()));
        ASSERT_TRUE(QFile::remove(suitePath()));
    }
}

TEST_F(SuiteFileTest, AReadableFileKeepsEveryValueItCanRead) {
    QByteArray bytes = goodSuite();
    // Damage one value's tag: only that value is lost.
    bytes.replace(R"("type": "integer")", R"("type": "colour")");
    writeSuite(bytes);
    const UserDefaults suite(kSuite);
    EXPECT_EQ(suite.value("Custom Presets").toList().size(), 1);
    EXPECT_EQ(suite.value("OpenWithApps").toList().size(), 1);
    EXPECT_TRUE(suite.value("Preferences").toMap().isEmpty());
    EXPECT_TRUE(UserDefaults::takeSetAsideFiles().isEmpty());

    writeSuite({});  // empty: nothing to keep
    EXPECT_TRUE(UserDefaults(kSuite).values().isEmpty());
    EXPECT_TRUE(UserDefaults::takeSetAsideFiles().isEmpty());
    EXPECT_EQ(folderEntries(), QStringList{QFileInfo(suitePath()).fileName()});
}

TEST_F(SuiteFileTest, AFailedSaveSaysWhy) {
    // A plain file where the settings folder should be.
    const QString blocked = dir.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    UserDefaults::setConfigDirectoryOverride(blocked + QStringLiteral("/config"));

    UserDefaults suite(kSuite);
    suite.setValue("Preferences", QVariantMap{{"listViewRowSize", 48}});
    EXPECT_FALSE(suite.synchronize());
    EXPECT_TRUE(suite.lastError().contains(blocked)) << suite.lastError().toStdString();
}

}  // namespace
