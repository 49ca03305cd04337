/*
 * Exercises moving, copying and collecting on real files, comparing the returned code, message and
 * path with what is then on disk. The base fixture gives a test its own source and destination
 * folders; a derived one adds a folder on another device, where a move has to copy the data and
 * then delete the source. Failures part-way are forced by lowering the process's file-size limit
 * for the length of one call. The rule running through the tests is that a refused or failed
 * transfer leaves the source and an earlier destination file as they were, with no temporary file
 * behind.
 */
#include "tools/FileTransfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Readable failures for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Unscoped and based on long, so the values convert directly to the mode argument of transferAFile
// and have to match its numbering.
enum Mode : long { Move = 0, Copy = 1, Collect = 2 };

// Used for trace labels; a number other than 0 or 1 reads as "collect".
const char* modeName(long mode) {
    return mode == Move ? "move" : mode == Copy ? "copy" : "collect";
}

// Returns a marker instead of empty data when the file can't be opened, so a missing file can't
// pass for an empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Everything in a folder, hidden temporary files included.
QStringList entriesOf(const QString& folder) {
    // Hidden brings in dot files, and System brings in pipes and dangling links, which Qt
    // otherwise leaves out. Without these flags a leftover could go unnoticed.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// GoogleTest builds a new fixture object for each test, and QTemporaryDir deletes its tree on
// destruction, so tests need not tidy up after themselves.
class FileTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here leaves SetUp at once and GoogleTest skips the test body, so
        // nothing is written relative to an invalid root.
        ASSERT_TRUE(root.isValid());
        source = makeFolder(QStringLiteral("source"));
        destination = makeFolder(QStringLiteral("destination"));
    }

    // The name may contain a slash, since mkpath also creates missing parents and accepts a folder
    // that already exists. The check is an EXPECT because ASSERT macros can't be used in a
    // function that returns a value.
    QString makeFolder(const QString& name) {
        const QString path = root.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // WriteOnly truncates, so calling this again on the same path resets a file between rounds of
    // a loop. The file closes on return, which puts the data on disk before a transfer reads it.
    static QString write(const QString& path, const QByteArray& data) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
        file.write(data);
        return path;
    }

    QTemporaryDir root;
    QString source;
    QString destination;
};

TEST_F(FileTransferTest, EachModeTakesTheFileAndItsNameIntoTheFolder) {
    // The doubled space and the non-ASCII characters would expose a name that gets trimmed, split
    // or wrongly encoded on the way.
    const QString names[] = {QStringLiteral("plain.jpg"), QStringLiteral("name with  spaces.tif"),
                             QStringLiteral("Ünïcödé 写真 ✓.jpeg")};
    for (long mode : {Move, Copy, Collect}) {
        for (const QString& name : names) {
            SCOPED_TRACE(std::string(modeName(mode)) + " " + name.toStdString());
            const QString from = write(QDir(source).filePath(name), "pixels of " + name.toUtf8());
            const QString target = QDir(destination).filePath(name);

            const FileTransferResult result = transferAFile(mode, from, destination, false);

            EXPECT_EQ(result.code, 0) << qPrintable(result.message);
            EXPECT_TRUE(result.message.isEmpty());
            EXPECT_EQ(result.newPath, target);
            EXPECT_EQ(readAll(target), "pixels of " + name.toUtf8());
            EXPECT_EQ(QFile::exists(from), mode != Move);
            // The next mode uses the same names with replace off, so a target left here would be
            // refused as a namesake. That is why a failed removal ends the test.
            ASSERT_TRUE(QFile::remove(target));
            // The result is ignored because after a move the source is already gone.
            QFile::remove(from);
        }
    }
    // The targets were removed one by one, so an entry still listed would be a leftover of a
    // transfer.
    EXPECT_EQ(entriesOf(destination), QStringList());
}

TEST_F(FileTransferTest, CopyKeepsPermissionsAndModificationTime) {
    const QString from = write(QDir(source).filePath(QStringLiteral("old.tif")), "data");
    ASSERT_EQ(::chmod(QFile::encodeName(from).constData(), 0640), 0);
    // utimensat takes the access time first and the modification time second. The 500 nanoseconds
    // would be lost by a copy that keeps just seconds or microseconds.
    const struct timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(from).constData(), times, 0), 0);

    const FileTransferResult result = copyAFile(from, destination, false);

    ASSERT_EQ(result.code, 0) << qPrintable(result.message);
    struct stat copy {};
    ASSERT_EQ(::stat(QFile::encodeName(result.newPath).constData(), &copy), 0);
    // The mask drops the file-type bits. Under the common umask 022 a new file would typically get
    // 0644, so 0640 shows that the mode was carried over.
    EXPECT_EQ(copy.st_mode & 0777, 0640u);
    EXPECT_EQ(copy.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(copy.st_mtim.tv_nsec, 500);
}

// The code and the state of the old file are expected separately, so a refusal that still damaged
// the file would show up.
struct ExistingCase {
    long mode;
    bool replace;
    long code;
    bool newDataInPlace;
};

TEST_F(FileTransferTest, ANamesakeInTheFolderIsReplacedOnlyByACopyAskedToReplace) {
    const ExistingCase cases[] = {
        {Move, false, kTransferFileExists, false},    {Move, true, kTransferFileExists, false},
        {Copy, false, kTransferFileExists, false},    {Copy, true, 0, true},
        {Collect, false, kTransferFileExists, false}, {Collect, true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(modeName(c.mode)) + (c.replace ? " replacing" : " not replacing"));
        const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "new");
        // Both files are written afresh in each round. The fourth case, a replacing copy, leaves
        // "new" in the destination, and the fifth needs "old" there again.
        const QString target = write(QDir(destination).filePath(QStringLiteral("photo.jpg")), "old");

        const FileTransferResult result = transferAFile(c.mode, from, destination, c.replace);

        EXPECT_EQ(result.code, c.code);
        if (c.code == kTransferFileExists) {
            EXPECT_EQ(result.message, QStringLiteral("Error: file already exists in destination folder"));
        }
        EXPECT_EQ(readAll(target), c.newDataInPlace ? "new" : "old");
        // This holds for the moves too, because both of them are refused.
        EXPECT_EQ(readAll(from), "new");
        EXPECT_EQ(entriesOf(destination), QStringList{QStringLiteral("photo.jpg")});
    }
}

TEST_F(FileTransferTest, ReplacingNeverTouchesAFolderOrWritesThroughALink) {
    const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "new");
    // A folder with the picture's name blocks the copy even though replacing is asked for. The
    // file inside would vanish if the folder were cleared to make room.
    const QString folderNamesake = makeFolder(QStringLiteral("destination/photo.jpg"));
    write(QDir(folderNamesake).filePath(QStringLiteral("inside.jpg")), "kept");

    FileTransferResult result = copyAFile(from, destination, true);
    EXPECT_EQ(result.code, kTransferFileExists);
    EXPECT_EQ(readAll(QDir(folderNamesake).filePath(QStringLiteral("inside.jpg"))), "kept");

    // A link of that name is replaced as a link: the file it points at stays.
    const QString other = makeFolder(QStringLiteral("other"));
    const QString linked = write(QDir(other).filePath(QStringLiteral("photo.jpg")), "linked");
    // The folder has to go first, since a link can't be created under a name that is taken.
    ASSERT_TRUE(QDir(folderNamesake).removeRecursively());
    ASSERT_TRUE(QFile::link(linked, QDir(destination).filePath(QStringLiteral("photo.jpg"))));
    result = copyAFile(from, destination, true);
    EXPECT_EQ(result.code, 0) << qPrintable(result.message);
    // Writing through the link would leave it a link and put "new" into the file it points at. The
    // three checks together rule that out.
    EXPECT_FALSE(QFileInfo(result.newPath).isSymLink());
    EXPECT_EQ(readAll(result.newPath), "new");
    EXPECT_EQ(readAll(linked), "linked");
}

TEST_F(FileTransferTest, TheSourceFolderIsRefusedHoweverItIsSpelled) {
    const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "data");
    const QString symlinkToSource = root.filePath(QStringLiteral("alias"));
    ASSERT_TRUE(QFile::link(source, symlinkToSource));
    // These texts differ but lead to the same directory, so comparing strings would catch just the
    // first.
    const QString spellings[] = {source, source + QStringLiteral("/"), source + QStringLiteral("/../source/."),
                                 symlinkToSource};
    for (long mode : {Move, Copy, Collect}) {
        for (const QString& folder : spellings) {
            SCOPED_TRACE(std::string(modeName(mode)) + " into " + folder.toStdString());
            // Replace is on, and the source is itself a file of that name in the target folder.
            // The expected code shows that the same-folder check comes before the namesake check.
            const FileTransferResult result = transferAFile(mode, from, folder, true);
            EXPECT_EQ(result.code, kTransferSameFolder);
            EXPECT_EQ(result.message, QStringLiteral("Error: source and destination folders are the same"));
            EXPECT_TRUE(result.newPath.isEmpty());
            EXPECT_EQ(readAll(from), "data");
            EXPECT_EQ(entriesOf(source), QStringList{QStringLiteral("photo.jpg")});
        }
    }
}

TEST_F(FileTransferTest, AHardLinkOfTheSourceUnderItsNameIsANamesake) {
    const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "data");
    const QString target = QDir(destination).filePath(QStringLiteral("photo.jpg"));
    // Both names now share one inode. POSIX rename does nothing and reports success for such a
    // pair, so a move relying on it alone would claim to be done with the source still there.
    ASSERT_EQ(::link(QFile::encodeName(from).constData(), QFile::encodeName(target).constData()), 0);

    EXPECT_EQ(moveAFile(from, destination).code, kTransferFileExists);
    EXPECT_EQ(readAll(from), "data");

    // Truncating the target in place would empty the source as well, since they are the same data.
    // The replacement has to be a separate file put under the target's name.
    const FileTransferResult result = copyAFile(from, destination, true);
    EXPECT_EQ(result.code, 0) << qPrintable(result.message);
    EXPECT_EQ(readAll(from), "data");
    EXPECT_EQ(readAll(target), "data");
    EXPECT_EQ(entriesOf(destination), QStringList{QStringLiteral("photo.jpg")});
}

TEST_F(FileTransferTest, AFileWhereTheFolderShouldBeFailsAndChangesNothing) {
    const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "data");
    const QString notAFolder = write(root.filePath(QStringLiteral("not a folder")), "a file");
    for (long mode : {Move, Copy, Collect}) {
        SCOPED_TRACE(modeName(mode));
        // With replace on, a transfer that took this path for the target file would overwrite it;
        // the content check below would reveal that.
        const FileTransferResult result = transferAFile(mode, from, notAFolder, true);
        EXPECT_EQ(result.code, ENOTDIR);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(readAll(from), "data");
        EXPECT_EQ(readAll(notAFolder), "a file");
        EXPECT_EQ(entriesOf(source), QStringList{QStringLiteral("photo.jpg")});
    }
}

struct BadSourceCase {
    const char* label;
    QString path;
    long code;
};

TEST_F(FileTransferTest, SourcesThatAreNotFilesAreRefused) {
    const QString folder = makeFolder(QStringLiteral("source/a folder.jpg"));
    // No process opens this pipe for writing, so an ordinary blocking open for reading would wait
    // for ever and hang the test.
    const QString fifo = QDir(source).filePath(QStringLiteral("pipe.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The two dot paths are folders as well, yet EINVAL is expected for them, not EISDIR: the name
    // is judged before the kind of file.
    const BadSourceCase cases[] = {
        {"missing", QDir(source).filePath(QStringLiteral("gone.jpg")), ENOENT},
        {"folder", folder, EISDIR},
        {"dot-dot name", source + QStringLiteral("/.."), EINVAL},
        {"dot name", source + QStringLiteral("/."), EINVAL},
    };
    for (long mode : {Move, Copy}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(modeName(mode)) + " " + c.label);
            const FileTransferResult result = transferAFile(mode, c.path, destination, true);
            EXPECT_EQ(result.code, c.code) << qPrintable(result.message);
            EXPECT_FALSE(result.message.isEmpty());
        }
    }
    // A pipe has no picture to copy, and must not stall the batch.
    EXPECT_EQ(copyAFile(fifo, destination, false).code, EINVAL);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(entriesOf(destination), QStringList());
    // The file doesn't exist either, which would give ENOENT in a known mode. EINVAL shows that
    // the mode is checked first.
    EXPECT_EQ(transferAFile(7, QDir(source).filePath(QStringLiteral("x.jpg")), destination, false).code, EINVAL);
}

TEST_F(FileTransferTest, AMovedLinkTakesItsDataAndLeavesTheLinkedFile) {
    const QString other = makeFolder(QStringLiteral("other"));
    const QString linked = write(QDir(other).filePath(QStringLiteral("real.jpg")), "data");
    const QString link = QDir(source).filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../other/real.jpg"), link));  // relative: would dangle if moved

    const FileTransferResult result = moveAFile(link, destination);

    ASSERT_EQ(result.code, 0) << qPrintable(result.message);
    EXPECT_FALSE(QFileInfo(result.newPath).isSymLink());
    EXPECT_EQ(readAll(result.newPath), "data");
    // Both questions are needed: exists() follows a link and is false for a dangling one, while
    // isSymLink() looks at the link itself.
    EXPECT_FALSE(QFileInfo(link).exists() || QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(linked), "data");
}

// Writes beyond `bytes` fail with EFBIG (as root, permissions cannot make a
// copy fail part-way; a file-size limit can).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, write() returns EFBIG instead, so this has to be in place before the limit is
        // lowered.
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // The soft limit alone is lowered. An unprivileged process can't raise a hard limit again,
        // so lowering that one would make the restore in the destructor fail.
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the signal handler, so there is no moment when the low limit is
    // active with the old handler.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

TEST_F(FileTransferTest, ACopyThatFailsPartWayKeepsSourceAndPreviousFile) {
    // 256 KiB against a limit of 16 KiB: the copy gets under way and then fails.
    const QByteArray large(256 * 1024, 'p');
    const QString from = write(QDir(source).filePath(QStringLiteral("large.tif")), large);
    const QString target = write(QDir(destination).filePath(QStringLiteral("large.tif")), "previous");

    FileTransferResult result;
    {
        // The limit applies to the whole process, so the block ends it before the checks run and
        // before other files are written.
        FileSizeLimit limit(16 * 1024);
        result = copyAFile(from, destination, true);
    }

    EXPECT_EQ(result.code, EFBIG);
    EXPECT_FALSE(result.message.isEmpty());
    EXPECT_EQ(readAll(from), large);
    // The old content survives just if the copy doesn't open the target for writing before the new
    // data is complete.
    EXPECT_EQ(readAll(target), "previous");
    EXPECT_EQ(entriesOf(destination), QStringList{QStringLiteral("large.tif")});  // no partial file left
}

// A rename can't cross file systems, so a move from here has to go through a copy.
class CrossDeviceMoveTest : public FileTransferTest {
protected:
    void SetUp() override {
        // The base comes first because the comparison below needs the destination folder.
        FileTransferTest::SetUp();
        struct stat here {};
        struct stat shm {};
        if (::stat(QFile::encodeName(destination).constData(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
            here.st_dev == shm.st_dev)
            GTEST_SKIP() << "/dev/shm is not a separate device from the temporary folder";
        // Checked last, because the folder can't be created where /dev/shm is absent, and that
        // should count as a skip, not as a failure.
        ASSERT_TRUE(otherDevice.isValid());
    }

    // Created with the fixture object, before SetUp runs. QTemporaryDir replaces the X characters
    // to get a unique name.
    QTemporaryDir otherDevice{QStringLiteral("/dev/shm/lumora-transfer-XXXXXX")};
};

TEST_F(CrossDeviceMoveTest, MovesACompleteCopyAndThenRemovesTheSource) {
    const QString name = QStringLiteral("Ünïcödé photo.jpg");
    const QByteArray data(300 * 1024, 'x');
    const QString from = write(QDir(otherDevice.path()).filePath(name), data);
    // An unusual mode, so that it can't match by chance the one a new file gets.
    ASSERT_EQ(::chmod(QFile::encodeName(from).constData(), 0604), 0);

    const FileTransferResult result = moveAFile(from, destination);

    ASSERT_EQ(result.code, 0) << qPrintable(result.message);
    EXPECT_EQ(result.newPath, QDir(destination).filePath(name));
    EXPECT_EQ(readAll(result.newPath), data);
    struct stat moved {};
    ASSERT_EQ(::stat(QFile::encodeName(result.newPath).constData(), &moved), 0);
    EXPECT_EQ(moved.st_mode & 0777, 0604u);
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(entriesOf(destination), QStringList{name});
}

TEST_F(CrossDeviceMoveTest, KeepsTheSourceWhenTheCopyIsIncompleteOrRefused) {
    const QByteArray data(256 * 1024, 'x');
    const QString from = write(QDir(otherDevice.path()).filePath(QStringLiteral("photo.jpg")), data);

    FileTransferResult result;
    {
        // The move now fails in its copying stage. The source may be deleted only after a complete
        // copy, so it must still be there in full.
        FileSizeLimit limit(16 * 1024);
        result = moveAFile(from, destination);
    }
    EXPECT_EQ(result.code, EFBIG);
    EXPECT_EQ(readAll(from), data);
    EXPECT_EQ(entriesOf(destination), QStringList());

    // The second half reuses the source that the failed move left behind, this time with a
    // namesake in the way. moveAFile is given no replace option, so it has to refuse.
    const QString target = write(QDir(destination).filePath(QStringLiteral("photo.jpg")), "old");
    result = moveAFile(from, destination);
    EXPECT_EQ(result.code, kTransferFileExists);
    EXPECT_EQ(readAll(from), data);
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(entriesOf(destination), QStringList{QStringLiteral("photo.jpg")});
}

}  // namespace
