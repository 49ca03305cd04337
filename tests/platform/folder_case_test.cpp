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
