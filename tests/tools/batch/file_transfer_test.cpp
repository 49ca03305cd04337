/*
 * Runs moves, copies and collects on real files and checks three things after each: the result
 * code, the bytes at both ends, and what else is left in the folders. Failures are provoked with
 * file-size limits, step hooks that change the source midway, and child processes that end at a
 * chosen step. After such an end the leftover sweep is run on the folder and its report and effect
 * are compared. Derived fixtures add a second device and a FAT volume, where a transfer cannot
 * rely on a plain rename, and they skip when the machine offers neither.
 */
#include "tools/batch/FileTransfer.h"

#include "CannotRunHere.h"
#include "FatVolume.h"
#include "QtTextPrinters.h"
#include "ScopedHome.h"
#include "tools/batch/TransferLeftovers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// An unscoped enum over long, so its values pass straight into transferAFile, which takes the mode
// as a number. That also lets a test pass a number outside the three.
enum Mode : long { Move = 0, Copy = 1, Collect = 2 };

const char* modeName(long mode) {
    return mode == Move ? "move" : mode == Copy ? "copy" : "collect";
}

// The marker keeps a file that is missing or cannot be opened apart from one that is empty, so a
// comparison with expected bytes fails visibly.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Everything in a folder, hidden temporary files included.
QStringList entriesOf(const QString& folder) {
    // Hidden brings in the dot-named temporaries, and System the entries Qt otherwise leaves out
    // on Unix, such as pipes and broken links. Without them a leftover could go unnoticed.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

bool setAttribute(const QString& path, const char* name, const QByteArray& value) {
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

// Returns a marker if the attribute is missing or longer than the 256-byte buffer, since getxattr
// gives a negative size in both cases. The buffer is not null-terminated, hence the explicit
// length.
QByteArray attribute(const QString& path, const char* name) {
    char buffer[256];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, buffer, sizeof buffer);
    return size < 0 ? QByteArray("<none>") : QByteArray(buffer, int(size));
}

// Runs `work` in a child process that ends abruptly at `step`, as a crash or
// a power cut would end the program there.
void runAndDieAt(TransferStep step, const std::function<void(const TransferStepHook&)>& work) {
    // The fork gives the child its own copy of the test's memory, while the files it changes are
    // shared. The parent can thus inspect the disk exactly as the child left it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit ends the child without running destructors or flushing buffers, so no clean-up
        // code gets a chance to tidy the folder. Status 0 means that the wanted step was reached,
        // and 1 that the work finished without it.
        work([step](TransferStep reached) {
            if (reached == step) ::_exit(0);
        });
        ::_exit(1);  // never reached the step
    }
    int status = 0;
    // Waiting comes before any check of the files, because the child may still be working on them
    // until it has ended.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the transfer never reached the step";
}

class FileTransferTest : public ::testing::Test {
protected:
    // The two folders are siblings under one temporary root, so they are normally on one device
    // and a move between them can be a rename.
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        source = makeFolder(QStringLiteral("source"));
        destination = makeFolder(QStringLiteral("destination"));
    }

    QString makeFolder(const QString& name) {
        const QString path = root.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // WriteOnly empties an existing file first, so tests also use this to reset a file between
    // rounds. The file is closed on return.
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
    const QString names[] = {QStringLiteral("plain.jpg"), QStringLiteral("name with  spaces.tif"),
                             QStringLiteral("Ünïcödé 写真 ✓.jpeg")};
    for (long mode : {Move, Copy, Collect}) {
        for (const QString& name : names) {
            SCOPED_TRACE(std::string(modeName(mode)) + " " + name.toStdString());
            const QString from = write(QDir(source).filePath(name), "pixels of " + name.toUtf8());
            const QString target = QDir(destination).filePath(name);

            const Result<TransferredFile> result = transferAFile(mode, from, destination, false);

            EXPECT_EQ(result.code(), 0) << qPrintable(result.message());
            EXPECT_TRUE(result.message().isEmpty());
            EXPECT_EQ(result->newPath, target);
            EXPECT_EQ(readAll(target), "pixels of " + name.toUtf8());
            // The source disappears for a move alone. Copy and Collect both leave it.
            EXPECT_EQ(QFile::exists(from), mode != Move);
            // The next mode uses the same names again, and a file left here would be refused as a
            // namesake.
            ASSERT_TRUE(QFile::remove(target));
            QFile::remove(from);
        }
    }
    EXPECT_EQ(entriesOf(destination), QStringList());
}

TEST_F(FileTransferTest, CopyKeepsPermissionsAndModificationTime) {
    const QString from = write(QDir(source).filePath(QStringLiteral("old.tif")), "data");
    ASSERT_EQ(::chmod(QFile::encodeName(from).constData(), 0640), 0);
    // The first entry is the access time, the second the modification time. The 500 nanoseconds
    // reveal a copy that carries over whole seconds only.
    const struct timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(from).constData(), times, 0), 0);

    const Result<TransferredFile> result = copyAFile(from, destination, false);

    ASSERT_EQ(result.code(), 0) << qPrintable(result.message());
    struct stat copy {};
    ASSERT_EQ(::stat(QFile::encodeName(result->newPath).constData(), &copy), 0);
    // The mask drops the file-type bits. 0640 differs from the 0644 a new file gets under the
    // common umask of 022, so the mode has to come from the source.
    EXPECT_EQ(copy.st_mode & 0777, 0640u);
    EXPECT_EQ(copy.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(copy.st_mtim.tv_nsec, 500);
}

struct ExistingCase {
    long mode;
    bool replace;
    long code;
    bool newDataInPlace;
};

TEST_F(FileTransferTest, ANamesakeInTheFolderIsReplacedOnlyByACopyAskedToReplace) {
    // A move refuses a namesake even with `replace` set. Copy and Collect refuse it without the
    // flag and replace it with it.
    const ExistingCase cases[] = {
        {Move, false, kTransferFileExists, false},    {Move, true, kTransferFileExists, false},
        {Copy, false, kTransferFileExists, false},    {Copy, true, 0, true},
        {Collect, false, kTransferFileExists, false}, {Collect, true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(modeName(c.mode)) + (c.replace ? " replacing" : " not replacing"));
        // Both files are written afresh in each round, so a replacement made by an earlier case
        // does not carry over.
        const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "new");
        const QString target = write(QDir(destination).filePath(QStringLiteral("photo.jpg")), "old");

        const Result<TransferredFile> result = transferAFile(c.mode, from, destination, c.replace);

        EXPECT_EQ(result.code(), c.code);
        if (c.code == kTransferFileExists) {
            EXPECT_EQ(result.message(), QStringLiteral("Error: file already exists in destination folder"));
        }
        EXPECT_EQ(readAll(target), c.newDataInPlace ? "new" : "old");
        EXPECT_EQ(readAll(from), "new");
        // One entry in the folder shows that neither a temporary copy nor the replaced file stayed
        // behind.
        EXPECT_EQ(entriesOf(destination), QStringList{QStringLiteral("photo.jpg")});
    }
}

TEST_F(FileTransferTest, ReplacingNeverTouchesAFolderOrWritesThroughALink) {
    const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "new");
    // A folder with the picture's name counts as a namesake that even a replacing copy has to
    // refuse, as replacing it would take its contents along.
    const QString folderNamesake = makeFolder(QStringLiteral("destination/photo.jpg"));
    write(QDir(folderNamesake).filePath(QStringLiteral("inside.jpg")), "kept");

    Result<TransferredFile> result = copyAFile(from, destination, true);
    EXPECT_EQ(result.code(), kTransferFileExists);
    EXPECT_EQ(readAll(QDir(folderNamesake).filePath(QStringLiteral("inside.jpg"))), "kept");

    // A link of that name is replaced as a link: the file it points at stays.
    const QString other = makeFolder(QStringLiteral("other"));
    const QString linked = write(QDir(other).filePath(QStringLiteral("photo.jpg")), "linked");
    // The folder has to go first so that a link can take the same name for the second half.
    ASSERT_TRUE(QDir(folderNamesake).removeRecursively());
    ASSERT_TRUE(QFile::link(linked, QDir(destination).filePath(QStringLiteral("photo.jpg"))));
    result = copyAFile(from, destination, true);
    EXPECT_EQ(result.code(), 0) << qPrintable(result.message());
    EXPECT_FALSE(QFileInfo(result->newPath).isSymLink());
    EXPECT_EQ(readAll(result->newPath), "new");
    // Opening the target for writing would have followed the link and overwritten this file. It is
    // untouched because the link itself gave up its name.
    EXPECT_EQ(readAll(linked), "linked");
}

TEST_F(FileTransferTest, TheSourceFolderIsRefusedHoweverItIsSpelled) {
    const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "data");
    const QString symlinkToSource = root.filePath(QStringLiteral("alias"));
    ASSERT_TRUE(QFile::link(source, symlinkToSource));
    // The plain path, a trailing slash, a detour through "..", and a symbolic link. The last one
    // cannot be recognised by tidying the text of the path.
    const QString spellings[] = {source, source + QStringLiteral("/"), source + QStringLiteral("/../source/."),
                                 symlinkToSource};
    for (long mode : {Move, Copy, Collect}) {
        for (const QString& folder : spellings) {
            SCOPED_TRACE(std::string(modeName(mode)) + " into " + folder.toStdString());
            // Replacing is allowed here, so the refusal cannot be the ordinary one for a namesake:
            // the file would otherwise meet itself in its own folder.
            const Result<TransferredFile> result = transferAFile(mode, from, folder, true);
            EXPECT_EQ(result.code(), kTransferSameFolder);
            EXPECT_EQ(result.message(), QStringLiteral("Error: source and destination folders are the same"));
            EXPECT_EQ(readAll(from), "data");
            EXPECT_EQ(entriesOf(source), QStringList{QStringLiteral("photo.jpg")});
        }
    }
}

TEST_F(FileTransferTest, AHardLinkOfTheSourceUnderItsNameIsANamesake) {
    const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "data");
    const QString target = QDir(destination).filePath(QStringLiteral("photo.jpg"));
    // Both names now lead to one inode. On POSIX systems rename() between two such names succeeds
    // and does nothing, so a move that relied on it would report success with the source still
    // there.
    ASSERT_EQ(::link(QFile::encodeName(from).constData(), QFile::encodeName(target).constData()), 0);

    EXPECT_EQ(moveAFile(from, destination).code(), kTransferFileExists);
    EXPECT_EQ(readAll(from), "data");

    const Result<TransferredFile> result = copyAFile(from, destination, true);
    EXPECT_EQ(result.code(), 0) << qPrintable(result.message());
    // The copy replaces the name and does not write into the shared inode. Emptying the target to
    // refill it would have emptied the source as well.
    EXPECT_EQ(readAll(from), "data");
    EXPECT_EQ(readAll(target), "data");
    EXPECT_EQ(entriesOf(destination), QStringList{QStringLiteral("photo.jpg")});
}

TEST_F(FileTransferTest, AFileWhereTheFolderShouldBeFailsAndChangesNothing) {
    const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "data");
    const QString notAFolder = write(root.filePath(QStringLiteral("not a folder")), "a file");
    for (long mode : {Move, Copy, Collect}) {
        SCOPED_TRACE(modeName(mode));
        const Result<TransferredFile> result = transferAFile(mode, from, notAFolder, true);
        // The error is the system's own number, not one of the transfer codes, and the file in the
        // folder's place keeps its content even though replacing was asked for.
        EXPECT_EQ(result.code(), ENOTDIR);
        EXPECT_FALSE(result.message().isEmpty());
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
    const QString fifo = QDir(source).filePath(QStringLiteral("pipe.jpg"));
    // Opening a pipe for reading waits for a writer, so a copy has to recognise it before it
    // reads. It is checked apart from the table, for copying only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const BadSourceCase cases[] = {
        {"missing", QDir(source).filePath(QStringLiteral("gone.jpg")), ENOENT},
        {"folder", folder, EISDIR},
        {"dot-dot name", source + QStringLiteral("/.."), EINVAL},
        {"dot name", source + QStringLiteral("/."), EINVAL},
    };
    for (long mode : {Move, Copy}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(modeName(mode)) + " " + c.label);
            // The steps' own refusals, beneath the guard of transferAFile.
            const Result<TransferredFile> result =
                mode == Move ? moveAFile(c.path, destination) : copyAFile(c.path, destination, true);
            // Each kind of refusal keeps its own code: missing, a folder, or a path whose last
            // part is "." or ".." and so names no file.
            EXPECT_EQ(result.code(), c.code) << qPrintable(result.message());
            EXPECT_FALSE(result.message().isEmpty());
        }
    }
    // A pipe has no picture to copy, and must not stall the batch.
    EXPECT_EQ(copyAFile(fifo, destination, false).code(), EINVAL);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(entriesOf(destination), QStringList());
    // 7 is no mode and x.jpg does not exist. EINVAL instead of ENOENT shows that the unknown mode
    // decides the result.
    EXPECT_EQ(transferAFile(7, QDir(source).filePath(QStringLiteral("x.jpg")), destination, false).code(), EINVAL);
}

// What a project links is outside input: a step touches only picture files
// outside the home's hidden folders (here a home of the test's own), and
// puts nothing into such a folder. Refused files stay exactly where they are.
TEST_F(FileTransferTest, FilesTheToolsLeaveAloneStayWhereTheyAre) {
    // Makes the test's root the home folder, so the `.ssh` created next is a hidden folder of the
    // home and the real home is not involved.
    const ScopedHome home(root.path());
    const QString keys = makeFolder(QStringLiteral(".ssh"));
    const QString key = write(QDir(keys).filePath(QStringLiteral("key.jpg")), "PRIVATE KEY");
    const QString notes = write(QDir(source).filePath(QStringLiteral("notes.txt")), "not a picture");
    const QString photo = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "data");
    const QString disguised = QDir(source).filePath(QStringLiteral("innocent.jpg"));
    // The link has a picture's name and lies in an ordinary folder. Only following it shows that
    // the data is inside the hidden one.
    ASSERT_TRUE(QFile::link(key, disguised));
    struct Case {
        const char* label;
        QString file, folder;
    };
    const Case cases[] = {
        {"in a hidden folder", key, destination},
        {"a link into one", disguised, destination},
        {"not a picture", notes, destination},
        {"into a hidden folder", photo, keys},
    };
    for (long mode : {Move, Copy, Collect}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(modeName(mode)) + " " + c.label);
            const Result<TransferredFile> result = transferAFile(mode, c.file, c.folder, true);
            // All twelve combinations of mode and case give the same code, and replacing is
            // allowed in each, so the refusal does not hang on the flag.
            EXPECT_EQ(result.code(), EPERM) << qPrintable(result.message());
        }
    }
    EXPECT_EQ(readAll(key), "PRIVATE KEY");
    EXPECT_EQ(readAll(disguised), "PRIVATE KEY");
    EXPECT_EQ(entriesOf(keys), QStringList{QStringLiteral("key.jpg")});
    EXPECT_EQ(entriesOf(source),
              (QStringList{QStringLiteral("innocent.jpg"), QStringLiteral("notes.txt"), QStringLiteral("photo.jpg")}));
    EXPECT_EQ(entriesOf(destination), QStringList());
}

TEST_F(FileTransferTest, AMovedLinkTakesItsDataAndLeavesTheLinkedFile) {
    const QString other = makeFolder(QStringLiteral("other"));
    const QString linked = write(QDir(other).filePath(QStringLiteral("real.jpg")), "data");
    const QString link = QDir(source).filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../other/real.jpg"), link));  // relative: would dangle if moved

    const Result<TransferredFile> result = moveAFile(link, destination);

    ASSERT_EQ(result.code(), 0) << qPrintable(result.message());
    EXPECT_FALSE(QFileInfo(result->newPath).isSymLink());
    EXPECT_EQ(readAll(result->newPath), "data");
    // exists() follows links and is false for a broken one, so isSymLink is asked too. Together
    // they show that nothing is left under the name.
    EXPECT_FALSE(QFileInfo(link).exists() || QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(linked), "data");
}

// Writes beyond `bytes` fail with EFBIG (as root, permissions cannot make a
// copy fail part-way; a file-size limit can).
class FileSizeLimit {
public:
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with EFBIG instead and the code under test can handle it.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays as it was, because a process
        // without privileges could not raise it again afterwards.
        const rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit and the signal handler belong to the whole process, so both must be restored or
    // later writes in the test run would fail too.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

TEST_F(FileTransferTest, ACopyThatFailsPartWayKeepsSourceAndPreviousFile) {
    const QByteArray large(256 * 1024, 'p');
    const QString from = write(QDir(source).filePath(QStringLiteral("large.tif")), large);
    const QString target = write(QDir(destination).filePath(QStringLiteral("large.tif")), "previous");

    const Result<TransferredFile> result = [&] {
        // The 256 KiB source exceeds the 16 KiB limit, so the copy starts and then breaks off. The
        // lambda confines the limit to this one call, and the checks below run without it.
        FileSizeLimit limit(16 * 1024);
        return copyAFile(from, destination, true);
    }();

    EXPECT_EQ(result.code(), EFBIG);
    EXPECT_FALSE(result.message().isEmpty());
    EXPECT_EQ(readAll(from), large);
    EXPECT_EQ(readAll(target), "previous");
    EXPECT_EQ(entriesOf(destination), QStringList{QStringLiteral("large.tif")});  // no partial file left
}

class CrossDeviceMoveTest : public FileTransferTest {
protected:
    // The base set-up goes first because it creates the destination whose device is compared here.
    // With both folders on one device a move could be a plain rename and these tests would prove
    // nothing, so they are skipped.
    void SetUp() override {
        FileTransferTest::SetUp();
        struct stat here {};
        struct stat shm {};
        if (::stat(QFile::encodeName(destination).constData(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 ||
            here.st_dev == shm.st_dev)
            CANNOT_RUN_HERE() << "/dev/shm is not a separate device from the temporary folder";
        ASSERT_TRUE(otherDevice.isValid());
    }

    // The source side of the cross-device moves. The folder and what is left in it are deleted
    // with the fixture.
    QTemporaryDir otherDevice{QStringLiteral("/dev/shm/lumora-transfer-XXXXXX")};
};

TEST_F(CrossDeviceMoveTest, MovesACompleteCopyAndThenRemovesTheSource) {
    const QString name = QStringLiteral("Ünïcödé photo.jpg");
    const QByteArray data(300 * 1024, 'x');
    const QString from = write(QDir(otherDevice.path()).filePath(name), data);
    // An unusual mode that new files do not get by default: under a umask of 022 it would be 0644.
    // Finding 0604 on the moved file shows that the copy took it over.
    ASSERT_EQ(::chmod(QFile::encodeName(from).constData(), 0604), 0);

    const Result<TransferredFile> result = moveAFile(from, destination);

    ASSERT_EQ(result.code(), 0) << qPrintable(result.message());
    EXPECT_EQ(result->newPath, QDir(destination).filePath(name));
    EXPECT_EQ(readAll(result->newPath), data);
    struct stat moved {};
    ASSERT_EQ(::stat(QFile::encodeName(result->newPath).constData(), &moved), 0);
    EXPECT_EQ(moved.st_mode & 0777, 0604u);
    EXPECT_FALSE(QFile::exists(from));
    EXPECT_EQ(entriesOf(destination), QStringList{name});
}

TEST_F(CrossDeviceMoveTest, KeepsTheSourceWhenTheCopyIsIncompleteOrRefused) {
    const QByteArray data(256 * 1024, 'x');
    const QString from = write(QDir(otherDevice.path()).filePath(QStringLiteral("photo.jpg")), data);

    Result<TransferredFile> result = [&] {
        FileSizeLimit limit(16 * 1024);
        return moveAFile(from, destination);
    }();
    // The source may go only after a complete copy exists. Here the copy broke off at the limit,
    // so the source is whole and the destination is empty again.
    EXPECT_EQ(result.code(), EFBIG);
    EXPECT_EQ(readAll(from), data);
    EXPECT_EQ(entriesOf(destination), QStringList());

    const QString target = write(QDir(destination).filePath(QStringLiteral("photo.jpg")), "old");
    // The second attempt has no size limit, so the namesake is now the one reason left to refuse.
    result = moveAFile(from, destination);
    EXPECT_EQ(result.code(), kTransferFileExists);
    EXPECT_EQ(readAll(from), data);
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(entriesOf(destination), QStringList{QStringLiteral("photo.jpg")});
}

struct SourceInterference {
    const char* label;
    std::function<void(const QString& source)> interfere;
    // The marker of readAll stands for a source that no longer exists.
    QByteArray sourceAfter;  // what the source path holds afterwards
};

// The window after the copy was verified and placed, before the source goes.
TEST_F(CrossDeviceMoveTest, ASourceChangedAfterItWasCopiedIsKeptBesideTheCopy) {
    const QByteArray data(64 * 1024, 'x');
    const SourceInterference cases[] = {
        {"appended to",
         [](const QString& path) {
             // At this step the source must still be complete, as it may be removed only after the
             // copy is in place.
             ASSERT_EQ(readAll(path).size(), 64 * 1024);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("edit");
         },
         data + "edit"},
        {"rewritten at the same size",
         [](const QString& path) {
             // ReadWrite does not empty the file, so four bytes are overwritten and the size stays
             // at 64 KiB. Comparing sizes alone would miss this edit.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write("EDIT");
         },
         "EDIT" + data.mid(4)},
        {"replaced by another file",
         [](const QString& path) {
             // Removing and writing again puts a different file under the same path, which must
             // not be deleted in place of the one that was copied.
             ASSERT_TRUE(QFile::remove(path));
             write(path, "another");
         },
         "another"},
        {"deleted", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, "<unreadable>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString from = write(QDir(otherDevice.path()).filePath(QStringLiteral("photo.jpg")), data);
        const Result<TransferredFile> result = moveAFile(from, destination, [&](TransferStep step) {
            // The hook runs for each step of the transfer, and the interference must happen at
            // this one only: earlier it would change what is copied.
            if (step == TransferStep::CopyPlaced) c.interfere(from);
        });

        EXPECT_EQ(result.code(), EAGAIN);
        EXPECT_EQ(result.message(), QStringLiteral("Error: the file changed while it was being moved; the original "
                                                   "and the copy were both kept"));
        EXPECT_EQ(readAll(from), c.sourceAfter);
        const QString copy = QDir(destination).filePath(QStringLiteral("photo.jpg"));
        // The copy holds the bytes from before the interference, so with both files kept neither
        // the old content nor the edit is lost.
        EXPECT_EQ(readAll(copy), data);
        ASSERT_TRUE(QFile::remove(copy));
        QFile::remove(from);
    }
}

// A sparse file's holes stay holes: its copy takes no more room than its
// data, in every mode and across devices, and reads the same.
TEST_F(FileTransferTest, ASparseFileStaysSparse) {
    QTemporaryDir shm(QStringLiteral("/dev/shm/lumora-sparse-XXXXXX"));
    struct Case {
        long mode;
        bool crossDevice;
    };
    for (const Case c : {Case{Copy, false}, {Collect, false}, {Move, true}}) {
        SCOPED_TRACE(modeName(c.mode));
        const QString from = QDir(c.crossDevice ? shm.path() : source).filePath(QStringLiteral("sparse.tif"));
        constexpr qint64 kSize = 16 * 1024 * 1024;
        {
            QFile file(from);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("head");
            ASSERT_TRUE(file.seek(kSize / 2));
            // 4 bytes at the start and 8192 at the 8 MiB mark are the only data in 16 MiB. Seeking
            // past the end and resizing leave the rest unwritten.
            file.write(QByteArray(8192, 'd'));
            ASSERT_TRUE(file.resize(kSize));  // a hole at the end as well
        }
        struct stat original {};
        ASSERT_EQ(::stat(QFile::encodeName(from).constData(), &original), 0);
        // st_blocks counts units of 512 bytes. If the source already takes up 8 MiB or more, the
        // file system has filled its holes and the copy's size on disk would say nothing.
        if (original.st_blocks * 512 >= kSize / 2) GTEST_SKIP() << "the temporary folder keeps no holes";
        const QByteArray data = readAll(from);

        const Result<TransferredFile> result = transferAFile(c.mode, from, destination, false);

        ASSERT_EQ(result.code(), 0) << qPrintable(result.message());
        struct stat copy {};
        ASSERT_EQ(::stat(QFile::encodeName(result->newPath).constData(), &copy), 0);
        EXPECT_EQ(copy.st_size, kSize);
        // The data needs only a few blocks, so 1 MiB leaves ample room for block sizes and
        // bookkeeping and is still far below the 16 MiB of a filled copy.
        EXPECT_LT(copy.st_blocks * 512, 1024 * 1024) << "the holes were filled";
        // Compared inside EXPECT_TRUE so that a failure does not print 16 MiB of content.
        EXPECT_TRUE(readAll(result->newPath) == data);
        ASSERT_TRUE(QFile::remove(result->newPath));
        QFile::remove(from);
    }
}

TEST_F(FileTransferTest, ASourceThatChangesWhileItIsReadIsNotCopied) {
    // A file whose content does not match its size while it is read, as one
    // being written to does.
    const Result<TransferredFile> result = copyAFile(QStringLiteral("/proc/self/status"), destination, false);
    // Files under /proc report a size of 0 yet deliver text when read, so the bytes read never
    // match the size. This gives a steady mismatch without a second process writing.
    EXPECT_EQ(result.code(), EAGAIN);
    EXPECT_EQ(result.message(), QStringLiteral("Error: the file changed while it was being copied"));
    EXPECT_EQ(entriesOf(destination), QStringList());
}

TEST_F(FileTransferTest, ACrashWhileReplacingNeverLeavesTheNameEmpty) {
    const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "new");
    const QString target = write(QDir(destination).filePath(QStringLiteral("photo.jpg")), "old");

    runAndDieAt(TransferStep::PreviousExchanged,
                [&](const TransferStepHook& hook) { (void)copyAFile(from, destination, true, hook); });

    // At this step the new file already has the name and the old one sits under the temporary's
    // name. The exchange swaps both in one go, so there is no moment at which photo.jpg is
    // missing.
    EXPECT_EQ(readAll(target), "new");
    // What is left is the previous file under the temporary's name, which the
    // sweep removes once it is abandoned.
    const QStringList lines = RecoverTransferLeftovers(destination, std::chrono::seconds(0));
    // An age of zero makes the leftover count as abandoned at once, though it was made a moment
    // ago.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Removed \".lumora-"))) << qPrintable(lines.first());
    EXPECT_EQ(entriesOf(destination), QStringList{QStringLiteral("photo.jpg")});
}

struct AttributeCase {
    long mode;
    bool crossDevice;
};

TEST_F(FileTransferTest, UserAttributesTravelWithEveryKindOfCopy) {
    QTemporaryDir shm(QStringLiteral("/dev/shm/lumora-attributes-XXXXXX"));
    for (const AttributeCase c : {AttributeCase{Copy, false}, {Collect, false}, {Move, true}}) {
        SCOPED_TRACE(modeName(c.mode));
        const QString folder = c.crossDevice ? shm.path() : source;
        const QString from = write(QDir(folder).filePath(QStringLiteral("photo.jpg")), "data");
        // Not every file system stores user attributes. Failing to set them on the source is a
        // property of the machine, so the test is skipped and not failed.
        if (!setAttribute(from, "user.xdg.comment", "a comment") ||
            !setAttribute(from, "user.xdg.origin.url", "https://example.org/p.jpg"))
            CANNOT_RUN_HERE() << "the temporary folder cannot hold user.* attributes";

        const Result<TransferredFile> result = transferAFile(c.mode, from, destination, false);

        ASSERT_EQ(result.code(), 0) << qPrintable(result.message());
        // An empty note says that nothing was lost on the way. The FAT test checks the opposite
        // case.
        EXPECT_TRUE(result->note.isEmpty());
        EXPECT_EQ(attribute(result->newPath, "user.xdg.comment"), "a comment");
        EXPECT_EQ(attribute(result->newPath, "user.xdg.origin.url"), "https://example.org/p.jpg");
        ASSERT_TRUE(QFile::remove(result->newPath));
        QFile::remove(from);
    }
}

// The moment the source is off its name, before it goes: a program that
// had it open and writes to it then keeps its edit under the original name;
// an interruption there leaves it set aside, and the sweep puts it back.
TEST_F(CrossDeviceMoveTest, ASourceOffItsNameIsCheckedOnceMoreAndPutBackAfterACrash) {
    const QByteArray data(64 * 1024, 'x');
    const QString from = write(QDir(otherDevice.path()).filePath(QStringLiteral("photo.jpg")), data);
    const QString copy = QDir(destination).filePath(QStringLiteral("photo.jpg"));
    {
        // An open handle follows the file, not its name, so it can still write after the move has
        // taken the file off its path.
        QFile open(from);
        ASSERT_TRUE(open.open(QIODevice::ReadWrite));
        const Result<TransferredFile> result = moveAFile(from, destination, [&](TransferStep step) {
            if (step != TransferStep::SourceSetAside) return;
            EXPECT_FALSE(QFile::exists(from));
            open.write("EDIT");
            // Without the flush the edit could sit in QFile's buffer until after the move's last
            // check, and the change would not be seen.
            open.flush();
        });
        EXPECT_EQ(result.code(), EAGAIN);
    }
    EXPECT_EQ(readAll(from), "EDIT" + data.mid(4));
    EXPECT_EQ(readAll(copy), data);
    // The first half left its copy here, and the next move would be refused because of it before
    // reaching the step to be tested.
    ASSERT_TRUE(QFile::remove(copy));

    runAndDieAt(TransferStep::SourceSetAside,
                [&](const TransferStepHook& hook) { (void)moveAFile(from, destination, hook); });
    EXPECT_FALSE(QFile::exists(from));
    // The sweep runs on the source's folder, because that is where the file was set aside.
    const QStringList lines = RecoverTransferLeftovers(otherDevice.path(), std::chrono::seconds(0));
    EXPECT_EQ(lines,
              QStringList{QStringLiteral("Put back \"photo.jpg\", which an interrupted transfer had set aside.")});
    EXPECT_EQ(readAll(from), "EDIT" + data.mid(4));
    // The second move started from the edited source and had placed its copy before the process
    // ended. After the sweep both ends therefore hold the full data.
    EXPECT_EQ(readAll(copy), "EDIT" + data.mid(4));
}

// ---- leftovers of interrupted transfers ------------------------------------

TEST_F(FileTransferTest, TheSweepPutsBackSetAsideFilesAndRemovesAbandonedCopies) {
    const QString dir = destination;
    // Builds the names with fromUtf8 inside the swept folder. A set-aside file carries its real
    // name between the token and ".old", which is what the sweep restores it from.
    auto at = [&](const char* name) { return QDir(dir).filePath(QString::fromUtf8(name)); };
    write(at(".lumora-k3x9-photo one.jpg.old"), "set aside");  // name free: put back
    write(at(".lumora-a1-taken.jpg.old"), "older taken");      // name taken: kept
    write(at("taken.jpg"), "newer taken");
    write(at(".lumora-zz.part"), "abandoned");           // removed
    write(at(".lumora-busy.part"), "being written");     // locked: kept
    write(at(".lumora-NOTOURS.part"), "not our token");  // not ours
    write(at("other.part"), "not ours");
    ASSERT_TRUE(QDir().mkpath(at(".lumora-d1-folder.old")));  // a folder: untouched
    write(root.filePath(QStringLiteral("outside.jpg")), "outside");
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("outside.jpg")), at(".lumora-l1.part")));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("outside.jpg")), at(".lumora-l2-link.jpg.old")));
    // flock locks belong to the open file, not to the process, so the sweep's own attempt to lock
    // this file meets the lock even though both run in one process.
    const int busy = ::open(QFile::encodeName(at(".lumora-busy.part")).constData(), O_RDONLY);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    const QStringList lines = RecoverTransferLeftovers(dir, std::chrono::seconds(0));
    ::close(busy);

    // The lines stand in the order of their text, not of the hidden names: the one for l2 comes
    // before the one for k3x9. Files that are left alone get no line, apart from the set-aside
    // file whose name is taken.
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("A previous version of \"taken.jpg\" is kept hidden as "
                                        "\".lumora-a1-taken.jpg.old\"."),
                         QStringLiteral("Put back \"link.jpg\", which an interrupted transfer had set aside."),
                         QStringLiteral("Put back \"photo one.jpg\", which an interrupted transfer had set aside."),
                         QStringLiteral("Removed \".lumora-zz.part\", an unfinished copy left by an interrupted "
                                        "transfer."),
                     }));
    EXPECT_EQ(readAll(at("photo one.jpg")), "set aside");
    EXPECT_EQ(readAll(at("taken.jpg")), "newer taken");
    EXPECT_TRUE(QFileInfo(at("link.jpg")).isSymLink());  // put back as the link it was
    EXPECT_EQ(readAll(root.filePath(QStringLiteral("outside.jpg"))), "outside");
    // Besides the foreign names, four entries of the hidden pattern survive: the kept older
    // version, the locked copy, the folder, and the link posing as an unfinished copy.
    EXPECT_EQ(entriesOf(dir), (QStringList{
                                  QStringLiteral(".lumora-NOTOURS.part"),
                                  QStringLiteral(".lumora-a1-taken.jpg.old"),
                                  QStringLiteral(".lumora-busy.part"),
                                  QStringLiteral(".lumora-d1-folder.old"),
                                  QStringLiteral(".lumora-l1.part"),
                                  QStringLiteral("link.jpg"),
                                  QStringLiteral("other.part"),
                                  QStringLiteral("photo one.jpg"),
                                  QStringLiteral("taken.jpg"),
                              }));
    // A copy still fresh is not yet abandoned.
    write(at(".lumora-fresh.part"), "fresh");
    // Without an explicit age the default applies, and a file written a moment ago is below it.
    // This protects a copy that another running program has just begun.
    EXPECT_EQ(RecoverTransferLeftovers(dir).filter(QStringLiteral("fresh")), QStringList());
    EXPECT_TRUE(QFile::exists(at(".lumora-fresh.part")));
}

// ---- a FAT volume: no modes, no hard links, no no-replace or exchange ------

class FatVolumeTest : public FileTransferTest {
protected:
    // The FAT volume needs support from the machine, so the test is skipped if it could not be set
    // up. Pictures go into a subfolder, which leaves the volume's root as a second folder for
    // moves within the same volume.
    void SetUp() override {
        FileTransferTest::SetUp();
        if (!fat.skipReason().isEmpty()) CANNOT_RUN_HERE() << "no FAT volume: " << fat.skipReason().toStdString();
        fatFolder = QDir(fat.path()).filePath(QStringLiteral("pictures"));
        ASSERT_TRUE(QDir().mkpath(fatFolder));
    }
    FatVolume fat;
    QString fatFolder;
};

TEST_F(FatVolumeTest, EveryModeWorksWithoutReplacingAnything) {
    for (long mode : {Copy, Collect, Move}) {
        SCOPED_TRACE(modeName(mode));
        const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "pixels");
        ASSERT_TRUE(setAttribute(from, "user.xdg.comment", "a comment"));
        Result<TransferredFile> result = transferAFile(mode, from, fatFolder, false);
        ASSERT_EQ(result.code(), 0) << qPrintable(result.message());
        EXPECT_EQ(readAll(result->newPath), "pixels");
        EXPECT_EQ(QFile::exists(from), mode != Move);
        // The comment attribute set above cannot be stored on this volume. The transfer still
        // succeeds and reports the loss in its note.
        EXPECT_FALSE(result->note.isEmpty()) << "the lost comment is noted";

        // A namesake is refused, and the file there stays.
        write(from, "second");
        // After a move the source was gone, so writing it again first gives all three modes a file
        // to try. The refusal has to hold although this volume offers no rename that declines to
        // replace.
        result = transferAFile(mode, from, fatFolder, false);
        EXPECT_EQ(result.code(), kTransferFileExists);
        EXPECT_EQ(readAll(QDir(fatFolder).filePath(QStringLiteral("photo.jpg"))), "pixels");
        ASSERT_TRUE(QFile::remove(QDir(fatFolder).filePath(QStringLiteral("photo.jpg"))));
        QFile::remove(from);
    }
    // A move within the volume is a rename onto a claimed name.
    const QString inside = write(QDir(fat.path()).filePath(QStringLiteral("inside.jpg")), "inside");
    const Result<TransferredFile> result = moveAFile(inside, fatFolder);
    // Source and target are both on the FAT volume here, so the file can be renamed instead of
    // copied. Only its name in the subfolder remains.
    ASSERT_EQ(result.code(), 0) << qPrintable(result.message());
    EXPECT_EQ(readAll(result->newPath), "inside");
    EXPECT_FALSE(QFile::exists(inside));
    EXPECT_EQ(entriesOf(fatFolder), QStringList{QStringLiteral("inside.jpg")});

    // And out of it again: a copy, then the source removed.
    const Result<TransferredFile> back = moveAFile(result->newPath, source);
    ASSERT_EQ(back.code(), 0) << qPrintable(back.message());
    EXPECT_EQ(readAll(back->newPath), "inside");
    EXPECT_EQ(entriesOf(fatFolder), QStringList());
}

TEST_F(FatVolumeTest, ReplacingSetsTheOldFileAsideAndACrashIsRecovered) {
    const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "new");
    const QString target = write(QDir(fatFolder).filePath(QStringLiteral("photo.jpg")), "old");

    Result<TransferredFile> result = copyAFile(from, fatFolder, true);
    ASSERT_EQ(result.code(), 0) << qPrintable(result.message());
    EXPECT_EQ(readAll(target), "new");
    EXPECT_EQ(entriesOf(fatFolder), QStringList{QStringLiteral("photo.jpg")});

    // Puts the old content back, so the interrupted run starts from the same state as the
    // successful one before it.
    write(target, "old");
    runAndDieAt(TransferStep::PreviousSetAside,
                [&](const TransferStepHook& hook) { (void)copyAFile(from, fatFolder, true, hook); });
    // Without an exchange, replacing takes two renames, and between them the name is free. Ending
    // the process there leaves the old file under its hidden name only.
    EXPECT_FALSE(QFile::exists(target));  // the window the sweep is for

    const QStringList lines = RecoverTransferLeftovers(fatFolder, std::chrono::seconds(0));
    // Asks for this line among others, because the interrupted copy of the new file may be
    // reported as well. The folder's content below shows that nothing hidden remains.
    EXPECT_TRUE(lines.contains(QStringLiteral("Put back \"photo.jpg\", which an interrupted transfer had set aside.")))
        << qPrintable(lines.join('\n'));
    // The copy did not finish, so the old version is the one that returns.
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(entriesOf(fatFolder), QStringList{QStringLiteral("photo.jpg")});
}

// A name claimed by an empty file when the process ended: after the sweep
// no empty file is left under a picture's name, and no complete copy is
// thrown away.
TEST_F(FatVolumeTest, AKillWhileANameIsClaimedLeavesNoEmptyFileAfterTheSweep) {
    const QString target = QDir(fatFolder).filePath(QStringLiteral("photo.jpg"));
    // A copy replacing a previous file: the complete copy takes the name,
    // the previous file stays hidden and is named.
    const QString from = write(QDir(source).filePath(QStringLiteral("photo.jpg")), "new");
    write(target, "old");
    runAndDieAt(TransferStep::NameClaimed,
                [&](const TransferStepHook& hook) { (void)copyAFile(from, fatFolder, true, hook); });
    // The claim is an empty file that reserves the name until the real one is moved onto it.
    EXPECT_EQ(QFileInfo(target).size(), 0);  // the window the sweep is for
    QStringList lines = RecoverTransferLeftovers(fatFolder, std::chrono::seconds(0));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("Finished putting \"photo.jpg\" in place: an interrupted transfer had "
                                      "left it empty beside its complete copy.")))
        << qPrintable(lines.join('\n'));
    EXPECT_EQ(readAll(target), "new");
    QStringList left = entriesOf(fatFolder);
    // Sorting puts the dot-named file first, so left[0] is the previous version and the other is
    // photo.jpg.
    ASSERT_EQ(left.size(), 2) << qPrintable(left.join(' '));
    EXPECT_TRUE(left[0].endsWith(QStringLiteral("-photo.jpg.old")));
    EXPECT_EQ(readAll(QDir(fatFolder).filePath(left[0])), "old");
    // Cleared away so that the second sweep, whose lines are compared as a whole, has nothing else
    // to report.
    ASSERT_TRUE(QFile::remove(QDir(fatFolder).filePath(left[0])));

    // A rename within the volume: the file is still under its old name, and
    // the empty claim goes.
    const QString inside = write(QDir(fat.path()).filePath(QStringLiteral("inside.jpg")), "inside");
    runAndDieAt(TransferStep::NameClaimed,
                [&](const TransferStepHook& hook) { (void)moveAFile(inside, fatFolder, hook); });
    lines = RecoverTransferLeftovers(fatFolder, std::chrono::seconds(0));
    // Here no complete copy waits beside the empty file, as the data is still under its old name
    // in the volume's root. Removing the claim therefore loses nothing and frees the name for
    // another try.
    EXPECT_EQ(lines, QStringList{QStringLiteral(
                         "Removed an empty \"inside.jpg\" that an interrupted transfer had made to hold the name.")});
    EXPECT_EQ(readAll(inside), "inside");
    // photo.jpg is the finished file from the first half. It has content, so the sweep does not
    // mistake it for an empty claim.
    EXPECT_EQ(entriesOf(fatFolder), QStringList{QStringLiteral("photo.jpg")});
}

}  // namespace
