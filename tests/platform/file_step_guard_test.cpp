// Which files the file tools may touch: the rule over paths (no file looked
// at), then the guard on decoys in a home of the test's own.
#include "ScopedHome.h"
#include "TempFiles.h"
#include "platform/FileStepGuard.h"
#include "platform/ProtectedPlaces.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::FileStepRefusal;
using platform::ProtectedPlace;

TEST(ProtectedPlaces, ItemsByTheFolderThatHoldsThem) {
    const QString home = QStringLiteral("/home/ann");
    struct Case {
        const char* path;
        ProtectedPlace place;
    };
    const Case cases[] = {
        {"/etc/shadow", ProtectedPlace::SystemFolder},
        {"/etc/ssl/private/key.jpg", ProtectedPlace::SystemFolder},
        {"/usr/share/pixmaps/debian-logo.png", ProtectedPlace::SystemFolder},
        {"/bin/x.jpg", ProtectedPlace::SystemFolder},
        {"/sbin/x.jpg", ProtectedPlace::SystemFolder},
        {"/lib/x.jpg", ProtectedPlace::SystemFolder},
        {"/lib64/x.jpg", ProtectedPlace::SystemFolder},
        {"/libx32/x.jpg", ProtectedPlace::SystemFolder},
        {"/boot/grub/splash.png", ProtectedPlace::SystemFolder},
        {"/dev/sda", ProtectedPlace::SystemFolder},
        {"/proc/self/environ", ProtectedPlace::SystemFolder},
        {"/sys/x.jpg", ProtectedPlace::SystemFolder},
        {"/home/ann/.ssh/id_rsa.jpg", ProtectedPlace::HiddenHomeFolder},
        {"/home/ann/.config/lumora/a.png", ProtectedPlace::HiddenHomeFolder},
        {"/home/ann/.gnupg/x.jpg", ProtectedPlace::HiddenHomeFolder},
        // Ordinary places.
        {"/home/ann/Pictures/a.jpg", ProtectedPlace::None},
        {"/home/ann/.face", ProtectedPlace::None},  // a hidden file of the home itself
        {"/home/ann/Pictures/.thumbs/a.jpg", ProtectedPlace::None},
        {"/home/annie/.ssh/x.jpg", ProtectedPlace::None},  // someone else's home is no hidden folder of this one
        {"/media/ann/CARD/DCIM/a.jpg", ProtectedPlace::None},
        {"/mnt/share/a.jpg", ProtectedPlace::None},
        {"/run/media/ann/CARD/a.jpg", ProtectedPlace::None},
        {"/tmp/a.jpg", ProtectedPlace::None},
        {"/dev/shm/a.jpg", ProtectedPlace::None},
        {"/dev/shm/scratch/a.jpg", ProtectedPlace::None},
        {"/dev/shm.jpg", ProtectedPlace::SystemFolder},
        {"/etcetera/a.jpg", ProtectedPlace::None},
        {"/srv/etc/a.jpg", ProtectedPlace::None},
        {"/a.jpg", ProtectedPlace::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ProtectedPlaceOfItem(QString::fromUtf8(c.path), home), c.place) << c.path;

    // A hidden home folder only exists for a real home.
    EXPECT_EQ(platform::ProtectedPlaceOfItem("/.ssh/x.jpg", "/"), ProtectedPlace::None);
    EXPECT_EQ(platform::ProtectedPlaceOfItem("/home/ann/.ssh/x.jpg", QString()), ProtectedPlace::None);
}

TEST(ProtectedPlaces, FoldersAreProtectedThemselves) {
    const QString home = QStringLiteral("/home/ann");
    struct Case {
        const char* folder;
        ProtectedPlace place;
    };
    const Case cases[] = {
        {"/etc", ProtectedPlace::SystemFolder},
        {"/usr/local/share", ProtectedPlace::SystemFolder},
        {"/home/ann/.ssh", ProtectedPlace::HiddenHomeFolder},
        {"/home/ann/.local/share/x", ProtectedPlace::HiddenHomeFolder},
        {"/home/ann", ProtectedPlace::None},
        {"/home/ann/Pictures", ProtectedPlace::None},
        {"/media/ann/CARD", ProtectedPlace::None},
        {"/", ProtectedPlace::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ProtectedPlaceOfFolder(QString::fromUtf8(c.folder), home), c.place) << c.folder;
}

// A home of the test's own, with decoys where keys and settings would be.
class FileStepGuard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(".ssh"));
        ASSERT_TRUE(QDir(home.path()).mkpath("Pictures"));
        ASSERT_TRUE(lumora_test::writeFile(path(".ssh/key.jpg"), "-----BEGIN OPENSSH PRIVATE KEY-----\n"));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(path("Pictures/photo.png"), "PNG"));
        ASSERT_TRUE(picture.save(path("Pictures/no-extension"), "PNG"));
        ASSERT_TRUE(lumora_test::writeFile(path("Pictures/notes.txt"), "a shopping list\n"));
        ASSERT_TRUE(lumora_test::writeFile(path("Pictures/secrets"), "not a picture at all\n"));
    }
    QString path(const QString& relative) const { return home.filePath(relative); }

    QTemporaryDir home;
    ScopedHome scopedHome{home.path()};
};

TEST_F(FileStepGuard, OnlyPictureFilesOutsideProtectedPlaces) {
    ASSERT_TRUE(QFile::link(path(".ssh/key.jpg"), path("Pictures/innocent.jpg")));
    ASSERT_TRUE(QFile::link(path("Pictures/secrets"), path("Pictures/looks-like.jpg")));
    ASSERT_TRUE(QFile::link(path("Pictures/photo.png"), path(".ssh/shortcut.png")));
    ASSERT_TRUE(QFile::link(path(".ssh"), path("Pictures/keys")));
    ASSERT_TRUE(lumora_test::makeFifo(path("Pictures/pipe.jpg")));
    ASSERT_TRUE(QDir(home.path()).mkpath("Pictures/folder.jpg"));
    struct Case {
        const char* path;
        FileStepRefusal refusal;
    };
    const Case cases[] = {
        {"Pictures/photo.png", FileStepRefusal::None},
        {"Pictures/no-extension", FileStepRefusal::None},  // a picture by its content
        {"Pictures/notes.txt", FileStepRefusal::NotAPictureFile},
        {"Pictures/secrets", FileStepRefusal::NotAPictureFile},
        {".ssh/key.jpg", FileStepRefusal::InHiddenFolder},
        // Links are judged by where they lead and where they lie.
        {"Pictures/innocent.jpg", FileStepRefusal::InHiddenFolder},
        {"Pictures/keys/key.jpg", FileStepRefusal::InHiddenFolder},
        {"Pictures/looks-like.jpg", FileStepRefusal::NotAPictureFile},
        {".ssh/shortcut.png", FileStepRefusal::InHiddenFolder},
        {"Pictures/../.ssh/key.jpg", FileStepRefusal::InHiddenFolder},
        // Nothing that is not a regular file, and nothing is waited on.
        {"Pictures/pipe.jpg", FileStepRefusal::NotAPictureFile},
        {"Pictures/folder.jpg", FileStepRefusal::NotAPictureFile},
        // A missing file is for the step to report, unless its place is protected.
        {"Pictures/gone.jpg", FileStepRefusal::None},
        {".ssh/gone.jpg", FileStepRefusal::InHiddenFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::FileStepRefusalFor(path(QString::fromUtf8(c.path))), c.refusal);
        const Result<void> step = platform::CheckFileStep(path(QString::fromUtf8(c.path)));
        EXPECT_EQ(step.ok(), c.refusal == FileStepRefusal::None) << step.message().toStdString();
    }
    EXPECT_EQ(platform::FileStepRefusalText(FileStepRefusal::InHiddenFolder), "In a hidden folder");
}

TEST_F(FileStepGuard, DestinationsOutsideProtectedPlaces) {
    ASSERT_TRUE(QFile::link(path(".ssh"), path("Pictures/keys")));
    EXPECT_EQ(platform::DestinationRefusalFor(path("Pictures")), FileStepRefusal::None);
    EXPECT_EQ(platform::DestinationRefusalFor(path(".ssh")), FileStepRefusal::InHiddenFolder);
    EXPECT_EQ(platform::DestinationRefusalFor(path("Pictures/keys")), FileStepRefusal::InHiddenFolder);
    EXPECT_EQ(platform::DestinationRefusalFor("/etc"), FileStepRefusal::InSystemFolder);
    EXPECT_FALSE(platform::CheckDestinationFolder(path(".ssh")).ok());
    EXPECT_TRUE(platform::CheckDestinationFolder(path("Pictures")).ok());
}

}  // namespace
