#include "tools/batch/FileTransferSteps.h"

#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <climits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;

FileIdentityStamp stampOf(const struct stat& info) {
    return {info.st_dev, info.st_ino};
}

QByteArray freshToken() {
    return QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

QByteArray inFolder(const QByteArray& folder, const QByteArray& name) {
    QByteArray path = folder;
    if (!path.endsWith('/')) path += '/';
    return path + name;
}

// A fresh hidden name in `folder`; fixed length, so a long picture name
// cannot push it past the file system's name limit.
QByteArray hiddenNameIn(const QByteArray& folder, const char* suffix) {
    return inFolder(folder, kLeftoverPrefix + freshToken() + suffix);
}

bool isToken(const QByteArray& text) {
    if (text.isEmpty() || text.size() > 13) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// Volumes without POSIX modes or settable times (FAT, exFAT, many FUSE file
// systems) refuse these; the data is what matters there.
bool volumeCannotHold(int error) {
    return error == EPERM || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// Copies the user.* extended attributes (comments, origin address); false
// when one of them could not be written. Other namespaces belong to the
// system and are not the user's to carry.
bool copyUserAttributes(int in, int out) {
    const ssize_t listSize = ::flistxattr(in, nullptr, 0);
    if (listSize <= 0) return true;
    QByteArray names(listSize, Qt::Uninitialized);
    const ssize_t got = ::flistxattr(in, names.data(), static_cast<size_t>(names.size()));
    if (got <= 0) return true;
    names.truncate(got);
    bool allKept = true;
    for (const QByteArray& name : names.split('\0')) {
        if (!name.startsWith("user.")) continue;
        const ssize_t size = ::fgetxattr(in, name.constData(), nullptr, 0);
        if (size < 0) continue;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t read = ::fgetxattr(in, name.constData(), value.data(), static_cast<size_t>(value.size()));
        if (read < 0) continue;
        if (::fsetxattr(out, name.constData(), value.constData(), static_cast<size_t>(read), 0) != 0) allKept = false;
    }
    return allKept;
}

int closeKeepingError(int fd, int error) {
    ::close(fd);
    return error;
}

int writeAll(int fd, const char* data, ssize_t size) {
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

// Copies bytes [from, to) of `in` to the same place in `out`. The kernel
// copies (or clones) them without a trip through this process, as cp does;
// where it cannot (another volume kind, an old kernel, a file system that
// answers nothing) the rest goes through a buffer. EAGAIN when the file
// ends before `to` (it shrank while it was read).
int copyRange(int in, int out, off_t from, off_t to, QByteArray& buffer) {
    static constexpr size_t kChunk = size_t(1) << 30;
    off_t inAt = from;
    off_t outAt = from;
    while (inAt < to) {
        const ssize_t sent = ::copy_file_range(in, &inAt, out, &outAt, std::min<size_t>(kChunk, size_t(to - inAt)), 0);
        if (sent > 0) continue;
        if (sent < 0 && errno == EINTR) continue;
        const bool unsupported =
            sent == 0 || errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM;
        if (!unsupported) return errno;
        break;
    }
    while (inAt < to) {
        const ssize_t got =
            ::pread(in, buffer.data(), std::min<size_t>(size_t(buffer.size()), size_t(to - inAt)), inAt);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return EAGAIN;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(out, buffer.constData() + done, size_t(got - done), outAt + done);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return errno;
            done += put;
        }
        inAt += got;
        outAt += got;
    }
    return 0;
}

// Copies the `size` bytes `in` had to `out`: only its data, so the holes of
// a sparse file stay holes in the copy (SEEK_DATA and SEEK_HOLE; a file
// system without them reports one piece of data). `copied` receives the
// size reached; EAGAIN when the file holds more than `size` (it grew, or a
// special file says a size it does not have).
int copyData(int in, int out, off_t size, off_t* copied) {
    *copied = 0;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    off_t position = 0;
    while (position < size) {
        off_t data = ::lseek(in, position, SEEK_DATA);
        if (data < 0) data = errno == ENXIO ? size : position;  // ENXIO: a hole to the end
        if (data >= size) break;
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0 || hole > size) hole = size;
        if (const int error = copyRange(in, out, data, hole, buffer)) return error;
        position = hole;
    }
    char beyond = 0;
    if (::pread(in, &beyond, 1, size) > 0) return EAGAIN;
    // A hole at the end is the length the copy is given; a volume that sets
    // no length (some FUSE ones) gets its last byte written instead.
    struct stat written {};
    if (::fstat(out, &written) != 0) return errno;
    if (written.st_size < size && ::ftruncate(out, size) != 0) {
        const char zero = 0;
        if (::pwrite(out, &zero, 1, size - 1) != 1) return errno;
    }
    *copied = size;
    return 0;
}

bool sameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool sameContentStamp(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && sameTime(a.st_mtim, b.st_mtim);
}

// Fills the open temporary file from the source and checks the result.
int fillCopy(int in, const struct stat& before, int out, bool* attributesDropped) {
    off_t copied = 0;
    if (const int error = copyData(in, out, before.st_size, &copied)) return error;
    struct stat after {};
    struct stat written {};
    if (::fstat(in, &after) != 0 || ::fstat(out, &written) != 0) return errno;
    // A source that changed while it was read gives no trustworthy copy.
    if (!sameContentStamp(before, after) || copied != before.st_size) return EAGAIN;
    if (written.st_size != before.st_size) return EIO;
    *attributesDropped = !copyUserAttributes(in, out);
    if (::fchmod(out, before.st_mode & 0777) != 0 && !volumeCannotHold(errno)) return errno;
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    if (::futimens(out, times) != 0 && !volumeCannotHold(errno)) return errno;
    if (::fsync(out) != 0) return errno;
    return 0;
}

}  // namespace

bool PathStillNames(const QByteArray& path, FileIdentityStamp stamp) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) return false;
    return info.st_dev == stamp.device && info.st_ino == stamp.inode;
}

bool PathUnchangedSince(const QByteArray& path, const struct stat& before) {
    struct stat now {};
    if (::lstat(path.constData(), &now) != 0) return false;
    return now.st_dev == before.st_dev && now.st_ino == before.st_ino && now.st_size == before.st_size &&
           sameTime(now.st_mtim, before.st_mtim) && sameTime(now.st_ctim, before.st_ctim);
}

namespace {

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// A hidden note beside a claim, locked while the claim is made and taken:
// the claimed name on its first line and, when `from` lies in the same
// folder, the name that is to take it on the second. -1 when it cannot be
// made (the claim goes ahead without it).
int writeClaimNote(const QByteArray& from, const QByteArray& to, QByteArray* notePath) {
    const QByteArray folder = folderOf(to);
    const QByteArray source = folderOf(from) == folder ? nameOf(from) : QByteArray();
    const QByteArray text = nameOf(to) + '\n' + source + '\n';
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *notePath = hiddenNameIn(folder, kClaimSuffix);
        const int fd = ::open(notePath->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        ::flock(fd, LOCK_EX | LOCK_NB);
        if (writeAll(fd, text.constData(), text.size()) != 0) {
            ::unlink(notePath->constData());
            ::close(fd);
            return -1;
        }
        return fd;
    }
    return -1;
}

// For volumes without hard links: an exclusive create claims the name, and
// the rename then replaces nothing but that empty claim. A kill in between
// leaves the empty claim under the name; its note tells the leftover sweep
// so (which then removes it, or finishes the placing of a complete copy).
int renameOntoClaimedName(const QByteArray& from, const QByteArray& to, const std::function<void()>& claimed) {
    QByteArray note;
    const int noteFd = writeClaimNote(from, to, &note);
    const auto dropNote = [&] {
        if (noteFd < 0) return;
        ::unlink(note.constData());
        ::close(noteFd);
    };
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const int error = errno;
        dropNote();
        return error;
    }
    struct stat claim {};
    const int statError = ::fstat(fd, &claim) == 0 ? 0 : errno;
    ::close(fd);
    if (statError) {
        ::unlink(to.constData());
        dropNote();
        return statError;
    }
    // Someone put their own file in place of the claim: leave it alone.
    if (!PathStillNames(to, stampOf(claim))) {
        dropNote();
        return EEXIST;
    }
    if (claimed) claimed();
    int error = 0;
    if (::rename(from.constData(), to.constData()) != 0) {
        error = errno;
        RemoveIfStill(to, stampOf(claim));
    }
    dropNote();
    return error;
}

}  // namespace

int RenameWithoutReplacing(const QByteArray& from, const QByteArray& to, const std::function<void()>& claimed) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return error;
    // No no-replace rename here: link() refuses an existing name just the same.
    if (::link(from.constData(), to.constData()) != 0) {
        const int linkError = errno;
        if (linkError == EPERM || linkError == ENOSYS || linkError == EOPNOTSUPP)
            return renameOntoClaimedName(from, to, claimed);
        return linkError;
    }
    if (::unlink(from.constData()) != 0) {
        const int unlinkError = errno;
        ::unlink(to.constData());
        return unlinkError;
    }
    return 0;
}

int ExchangeEntries(const QByteArray& a, const QByteArray& b) {
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0) return 0;
    return errno;
}

bool ExchangeUnsupported(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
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
    for (int attempt = 0; attempt < kNameAttempts && out < 0; ++attempt) {
        temporary = hiddenNameIn(folder, ".part");
        out = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST) return closeKeepingError(in, errno);
    }
    if (out < 0) return closeKeepingError(in, EEXIST);
    // Held while the data is written, so the leftover sweep of another batch
    // leaves this file alone (best effort: not every file system locks).
    ::flock(out, LOCK_EX | LOCK_NB);

    int error = fillCopy(in, before, out, &copied->attributesDropped);
    struct stat written {};
    if (!error && ::fstat(out, &written) != 0) error = errno;
    ::close(in);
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
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray aside = inFolder(folder, AsideNameFor(name));
        const int error = RenameWithoutReplacing(path, aside);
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
    if (!PathStillNames(path, stamp)) return ESTALE;
    return ::unlink(path.constData()) == 0 ? 0 : errno;
}

QByteArray AsideNameFor(const QByteArray& name) {
    const QByteArray token = freshToken();
    const QByteArray recorded = kLeftoverPrefix + token + '-' + name + kAsideSuffix;
    if (recorded.size() <= NAME_MAX && !name.isEmpty()) return recorded;
    return kLeftoverPrefix + token + kAsideSuffix;
}

QByteArray NameRecordedInAside(const QByteArray& asideName) {
    if (!asideName.startsWith(kLeftoverPrefix) || !asideName.endsWith(kAsideSuffix)) return {};
    const qsizetype start = qsizetype(sizeof kLeftoverPrefix) - 1;
    const qsizetype dash = asideName.indexOf('-', start);
    const qsizetype end = asideName.size() - (qsizetype(sizeof kAsideSuffix) - 1);
    if (dash < 0 || dash >= end || !isToken(asideName.mid(start, dash - start))) return {};
    const QByteArray name = asideName.mid(dash + 1, end - dash - 1);
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/')) return {};
    return name;
}

bool IsClaimNoteName(const QByteArray& name) {
    if (!name.startsWith(kLeftoverPrefix) || !name.endsWith(kClaimSuffix)) return false;
    const qsizetype start = qsizetype(sizeof kLeftoverPrefix) - 1;
    return isToken(name.mid(start, name.size() - start - (qsizetype(sizeof kClaimSuffix) - 1)));
}

bool IsPartName(const QByteArray& name) {
    if (!name.startsWith(kLeftoverPrefix) || !name.endsWith(kPartSuffix)) return false;
    const qsizetype start = qsizetype(sizeof kLeftoverPrefix) - 1;
    return isToken(name.mid(start, name.size() - start - (qsizetype(sizeof kPartSuffix) - 1)));
}
