/*
 * Copies a regular file into a hidden temporary, moves files aside under hidden names, and renames
 * or removes files by path. CopyToTemporaryFile picks the name and fillCopy moves and verifies the
 * data; the device and inode stamps it hands back are the kind PathStillNames and RemoveIfStill
 * compare later. Nothing is kept between calls. Errors travel as errno values, so each one has to
 * be read before another system call can overwrite it.
 */
#include "tools/FileTransferSteps.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;

FileIdentityStamp stampOf(const struct stat& info) {
    return {info.st_dev, info.st_ino};
}

// A fresh hidden name in `folder`; fixed length, so a long picture name
// cannot push it past the file system's name limit.
QByteArray hiddenNameIn(const QByteArray& folder, const char* suffix) {
    // The prefix takes 8 characters, a 64-bit number at most 13 digits in base 36 and ".part" 5,
    // so a name has 26 characters at most.
    QByteArray path = folder;
    if (!path.endsWith('/')) path += '/';
    path += ".lumora-";
    path += QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    path += suffix;
    return path;
}

// The caller's errno is evaluated as an argument before close() runs, so close() cannot replace
// the error being reported.
int closeKeepingError(int fd, int error) {
    ::close(fd);
    return error;
}

int writeAll(int fd, const char* data, ssize_t size) {
    // write() may take fewer bytes than offered: if 1,000,000 of 1,048,576 are accepted, the next
    // round offers the remaining 48,576.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

// Copies all of `in` to `out`; `copied` receives the byte count.
int copyData(int in, int out, off_t* copied) {
    static constexpr size_t kChunk = 1 << 20;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    *copied = 0;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), kChunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        if (const int error = writeAll(out, buffer.constData(), got)) return error;
        *copied += got;
    }
}

// The size alone would miss an edit that keeps the length, so the modification time is compared
// down to the nanosecond.
bool sameContentStamp(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Fills the open temporary file from the source and checks the result.
int fillCopy(int in, const struct stat& before, int out) {
    off_t copied = 0;
    if (const int error = copyData(in, out, &copied)) return error;
    struct stat after {};
    struct stat written {};
    if (::fstat(in, &after) != 0 || ::fstat(out, &written) != 0) return errno;
    // A source that changed while it was read gives no trustworthy copy.
    if (!sameContentStamp(before, after) || copied != before.st_size) return EAGAIN;
    if (written.st_size != before.st_size) return EIO;
    // Mode and times follow the data because writing would move the modification time again, and
    // fsync() comes last so that it covers them too. The mask keeps the nine permission bits and
    // drops set-user-ID, set-group-ID and sticky.
    if (::fchmod(out, before.st_mode & 0777) != 0) return errno;
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    if (::futimens(out, times) != 0) return errno;
    if (::fsync(out) != 0) return errno;
    return 0;
}

}  // namespace

// lstat() looks at a link itself, while `copiedFrom` is taken from the opened target, so the path
// of a symbolic link does not match that stamp.
bool PathStillNames(const QByteArray& path, FileIdentityStamp stamp) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) return false;
    return info.st_dev == stamp.device && info.st_ino == stamp.inode;
}

int RenameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) return error;
    // No no-replace rename here: link() refuses an existing name just the same.
    if (::link(from.constData(), to.constData()) != 0) return errno;
    // For a moment the file has both names. If the old one cannot be removed, the new one is taken
    // away again, so `from` stays in place as after a failed rename.
    if (::unlink(from.constData()) != 0) {
        const int unlinkError = errno;
        ::unlink(to.constData());
        return unlinkError;
    }
    return 0;
}

int CopyToTemporaryFile(const QByteArray& source, const QByteArray& folder, CopiedFile* copied) {
    // O_NONBLOCK so that a FIFO cannot stall the batch before it is refused.
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return errno;
    struct stat before {};
    if (::fstat(in, &before) != 0) return closeKeepingError(in, errno);
    if (S_ISDIR(before.st_mode)) return closeKeepingError(in, EISDIR);
    if (!S_ISREG(before.st_mode)) return closeKeepingError(in, EINVAL);
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);

    QByteArray temporary;
    int out = -1;
    // O_EXCL makes creating the file the test for a free name. Only EEXIST earns another name; a
    // full disk or a missing folder would fail the same way each time.
    for (int attempt = 0; attempt < kNameAttempts && out < 0; ++attempt) {
        temporary = hiddenNameIn(folder, ".part");
        out = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST) return closeKeepingError(in, errno);
    }
    if (out < 0) return closeKeepingError(in, EEXIST);

    int error = fillCopy(in, before, out);
    struct stat written {};
    if (!error && ::fstat(out, &written) != 0) error = errno;
    ::close(in);
    // close() can report a delayed write error, which makes the copy a failure too, but an earlier
    // error is kept as the cause.
    if (::close(out) != 0 && !error) error = errno;
    if (error) {
        ::unlink(temporary.constData());
        return error;
    }
    copied->temporaryPath = temporary;
    copied->copy = stampOf(written);
    copied->copiedFrom = stampOf(before);
    return 0;
}

int MoveAsideInFolder(const QByteArray& path, const QByteArray& folder, QByteArray* asidePath) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray aside = hiddenNameIn(folder, ".old");
        const int error = RenameWithoutReplacing(path, aside);
        // A name already taken costs one attempt; success and other errors end the loop, and
        // `asidePath` is written only on success.
        if (error == EEXIST) continue;
        if (!error) *asidePath = aside;
        return error;
    }
    return EEXIST;
}

void SyncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int RemoveIfStill(const QByteArray& path, FileIdentityStamp stamp) {
    // ESTALE also covers a path that no longer exists, since PathStillNames answers false whenever
    // lstat() fails.
    if (!PathStillNames(path, stamp)) return ESTALE;
    return ::unlink(path.constData()) == 0 ? 0 : errno;
}
