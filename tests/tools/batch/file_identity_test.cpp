/*
 * Checks two comparisons that decide whether file names or paths mean the same thing: extensions
 * by spelling and group, and paths by the file they lead to. The extension cases are a table,
 * while the path cases use real links in a temporary folder.
 */
#include "tools/batch/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct ExtensionCase {
    const char* a;
    const char* b;
    bool equivalent;
};

TEST(ExtensionsAreEquivalent, ComparesNormalisedSpellingsAndGroups) {
    // Case, surrounding spaces and one leading dot are ignored. Only one dot goes: "..tif" leaves
    // ".tif", which is not "tif".
    const ExtensionCase cases[] = {
        {"tif", "tiff", true}, {".TIF", "tiff", true},  {" Jpeg ", "JPG", true}, {"htm", "html", true},
        {"aif", "AIFF", true}, {"mpeg", "mpg", true},   {"png", ".PNG", true},   {"", "", true},
        {"tif", "jpg", false}, {"tiff", "jpeg", false}, {"jpg", "jpgx", false},  {"..tif", "tif", false},
        {"psd", "pdf", false}, {"tif", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtensionsAreEquivalent(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.equivalent)
            << c.a << " / " << c.b;
        // The same pair the other way round, since the answer must not depend on which extension
        // comes first.
        EXPECT_EQ(ExtensionsAreEquivalent(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), c.equivalent)
            << c.b << " / " << c.a << " (reversed)";
    }
    EXPECT_FALSE(ExtensionsAreEquivalent(QString(), QStringLiteral("tif")));
    EXPECT_FALSE(ExtensionsAreEquivalent(QStringLiteral("tif"), QString()));
}

TEST(FilesAreSame, SeesThroughLinksButNotThroughEqualContent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("photo.jpg"));
    const QString twin = dir.filePath(QStringLiteral("twin.jpg"));
    // Both files get the same bytes, so comparing content would wrongly call them one file.
    for (const QString& path : {file, twin}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("same bytes");
    }
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("sub"))));
    const QString symlink = dir.filePath(QStringLiteral("sub/alias.jpg"));
    const QString hardLink = dir.filePath(QStringLiteral("sub/hard.jpg"));
    ASSERT_TRUE(QFile::link(file, symlink));
    // QFile::link makes a symbolic link on Unix, so the hard link needs the system call.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(hardLink).constData()), 0);

    EXPECT_TRUE(FilesAreSame(file, file));
    EXPECT_TRUE(FilesAreSame(file, symlink));
    EXPECT_TRUE(FilesAreSame(hardLink, file));
    EXPECT_TRUE(FilesAreSame(file, dir.filePath(QStringLiteral("sub/../photo.jpg"))));
    EXPECT_FALSE(FilesAreSame(file, twin));

    // Missing files can only be told apart by their tidied paths.
    EXPECT_TRUE(FilesAreSame(QStringLiteral("/gone/./a.tif"), QStringLiteral("/gone//a.tif")));
    EXPECT_FALSE(FilesAreSame(QStringLiteral("/gone/a.tif"), QStringLiteral("/gone/b.tif")));
    // Two empty paths are equal as text but name no file, so they do not count as the same.
    EXPECT_FALSE(FilesAreSame(QString(), QString()));
    EXPECT_FALSE(FilesAreSame(QString(), file));
}

}  // namespace
