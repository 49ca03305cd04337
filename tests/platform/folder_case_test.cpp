#include "platform/FolderCase.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FolderCaseTest, AnOrdinaryLinuxFolderIsCaseSensitiveAndLeavesNoProbe) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(ProbeFolderCase(dir.path()), FolderCase::Sensitive);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST(FolderCaseTest, AFolderThatCannotBeWrittenIsUnknown) {
    EXPECT_EQ(ProbeFolderCase(QStringLiteral("/nonexistent/folder")), FolderCase::Unknown);
}

TEST(FolderCaseTest, NamesCollideByCaseUnlessTheFolderIsKnownSensitive) {
    const QString a = QStringLiteral("Photo.jpg"), b = QStringLiteral("photo.JPG");
    EXPECT_FALSE(NamesCollideInFolder(a, b, FolderCase::Sensitive));
    EXPECT_TRUE(NamesCollideInFolder(a, b, FolderCase::Insensitive));
    EXPECT_TRUE(NamesCollideInFolder(a, b, FolderCase::Unknown));
    EXPECT_TRUE(NamesCollideInFolder(a, a, FolderCase::Sensitive));
    EXPECT_FALSE(NamesCollideInFolder(a, QStringLiteral("Photo.tif"), FolderCase::Insensitive));
}
