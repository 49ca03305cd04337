/*
 * Cleans one folder of files that carry the leftover prefix. The names are first collected in two
 * lists, claim notes and the rest, and then each is passed to the sweep function for its kind,
 * which adds a line for the user when it has something to tell. Most steps go through one open
 * descriptor of the folder, so they keep to that folder even if its path is renamed meanwhile.
 */
#include "tools/batch/TransferLeftovers.h"

#include "tools/batch/FileTransferSteps.h"

#include <QFile>

#include <cerrno>
#include <ctime>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// For messages only. File calls keep the raw bytes, which decoding might not preserve.
QString shown(const QByteArray& name) {
    return QFile::decodeName(name);
}

// True while a writer holds the lock it takes on its temporary file.
bool stillBeingWritten(int folderFd, const QByteArray& name) {
    // O_NONBLOCK keeps the open from hanging on a pipe with this name. O_NOFOLLOW makes a symbolic
    // link fail to open, which counts as still being written, so it is left alone.
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT;  // cannot tell: leave it
    // LOCK_NB makes flock return at once instead of waiting for the writer; EWOULDBLOCK is its
    // sign that someone else holds the lock.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // also drops the lock just taken
    return locked;
}

// A safe name of this folder from a note's line; empty when it is none.
QByteArray plainName(const QByteArray& line) {
    // A slash would let the name lead out of the folder in the calls that take folderFd, and a
    // zero byte would cut it short in constData(). "../a.jpg" therefore gives an empty name.
    if (line.isEmpty() || line == "." || line == ".." || line.contains('/') || line.contains('\0')) return {};
    return line;
}

// A claim note whose maker is gone: the empty claim under its name is
// finished (a complete copy beside it takes it) or removed, never left to
// pass for a picture.
void sweepClaim(int folderFd, const QByteArray& name, const struct stat& entry, QStringList* lines) {
    // The limit matches the buffer below, so an accepted note fits in one read.
    if (!S_ISREG(entry.st_mode) || entry.st_size > 4 * 1024) return;
    if (stillBeingWritten(folderFd, name)) return;
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    char text[4 * 1024 + 1];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    // The first line is the claimed name, the second the copy meant for it.
    // "a.jpg\n.lumora-7.part\n" gives these two and an empty third part, which is not used.
    // value() returns an empty name for a missing line.
    const QList<QByteArray> parts = QByteArray(text, got > 0 ? int(got) : 0).split('\n');
    const QByteArray claimed = plainName(parts.value(0));
    const QByteArray source = plainName(parts.value(1));
    struct stat claim {};
    // Only a file that is still empty is treated as a claim; one with content is a real file and
    // stays.
    if (!claimed.isEmpty() && ::fstatat(folderFd, claimed.constData(), &claim, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(claim.st_mode) && claim.st_size == 0) {
        struct stat copy {};
        const bool completeCopy = IsPartName(source) &&
                                  ::fstatat(folderFd, source.constData(), &copy, AT_SYMLINK_NOFOLLOW) == 0 &&
                                  S_ISREG(copy.st_mode);
        // The rename replaces the empty claim in one step, so the name is never missing in
        // between.
        if (completeCopy && ::renameat(folderFd, source.constData(), folderFd, claimed.constData()) == 0)
            *lines << QStringLiteral(
                          "Finished putting \"%1\" in place: an interrupted transfer had left it empty "
                          "beside its complete copy.")
                          .arg(shown(claimed));
        else if (!completeCopy && ::unlinkat(folderFd, claimed.constData(), 0) == 0)
            *lines << QStringLiteral("Removed an empty \"%1\" that an interrupted transfer had made to hold the name.")
                          .arg(shown(claimed));
    }
    ::unlinkat(folderFd, name.constData(), 0);
}

void sweepPart(int folderFd, const QByteArray& name, const struct stat& entry, std::chrono::seconds partAge,
               QStringList* lines) {
    if (!S_ISREG(entry.st_mode)) return;
    // With a partAge of 900 seconds, a part changed 600 seconds ago stays and one changed 900
    // seconds ago goes on to the lock test. A change time in the future gives a negative age, so
    // the part stays.
    if (std::time(nullptr) - entry.st_ctim.tv_sec < partAge.count()) return;
    if (stillBeingWritten(folderFd, name)) return;
    if (::unlinkat(folderFd, name.constData(), 0) == 0)
        *lines
            << QStringLiteral("Removed \"%1\", an unfinished copy left by an interrupted transfer.").arg(shown(name));
}

void sweepAside(int folderFd, const QByteArray& folder, const QByteArray& name, const struct stat& entry,
                QStringList* lines) {
    // Links are accepted here because what was set aside may itself be a link; the rename moves
    // the link, not its target.
    if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode)) return;
    const QByteArray original = NameRecordedInAside(name);
    if (original.isEmpty()) {
        *lines << QStringLiteral("\"%1\" is a file kept hidden by an interrupted transfer.").arg(shown(name));
        return;
    }
    struct stat taken {};
    // The name is free only if the lookup fails with ENOENT. Any other error leaves that open and
    // is handled like a taken name. A dangling link also counts as taken, since it is not
    // followed.
    if (::fstatat(folderFd, original.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
        *lines << QStringLiteral("A previous version of \"%1\" is kept hidden as \"%2\".")
                      .arg(shown(original), shown(name));
        return;
    }
    QByteArray base = folder;
    if (!base.endsWith('/')) base += '/';
    // A file may take the name after the check above, hence a rename that does not replace.
    if (RenameWithoutReplacing(base + name, base + original) == 0) {
        SyncFolder(folder);
        *lines << QStringLiteral("Put back \"%1\", which an interrupted transfer had set aside.").arg(shown(original));
    }
}

}  // namespace

QStringList RecoverTransferLeftovers(const QString& folder, std::chrono::seconds partAge,
                                     const LinkedPathTest& linked) {
    const QByteArray folderName = QFile::encodeName(folder);
    const int folderFd = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened gives the same empty list as one without leftovers.
    if (folderFd < 0) return {};
    // The listing gets its own descriptor; closedir closes it.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(::dup(folderFd)), ::closedir);
    QStringList lines;
    // Files are changed only after the listing is read to its end, since readdir makes no promise
    // about entries added or removed meanwhile.
    QList<QByteArray> claims;
    QList<QByteArray> others;
    // A duplicated descriptor shares its read position with folderFd, so the listing is rewound to
    // begin at the first entry.
    if (listing) {
        ::rewinddir(listing.get());
        while (const dirent* item = ::readdir(listing.get())) {
            const QByteArray name(item->d_name);
            if (!name.startsWith(kLeftoverPrefix)) continue;
            QByteArray path = folderName;
            if (!path.endsWith('/')) path += '/';
            if (linked && linked(QFile::decodeName(path + name))) continue;
            (IsClaimNoteName(name) ? claims : others) << name;
        }
    }
    // Claims first: a copy one finishes is no longer an abandoned part, and
    // a name one frees can take back what was set aside from it.
    for (const QList<QByteArray>* names : {&claims, &others}) {
        for (const QByteArray& name : *names) {
            struct stat entry {};
            // Looked up now rather than during the listing: a part that a claim has just taken no
            // longer exists under its old name and is skipped.
            if (::fstatat(folderFd, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (names == &claims)
                sweepClaim(folderFd, name, entry, &lines);
            else if (IsPartName(name))
                sweepPart(folderFd, name, entry, partAge, &lines);
            else if (name.endsWith(kAsideSuffix))
                sweepAside(folderFd, folderName, name, entry, &lines);
        }
    }
    ::close(folderFd);
    // readdir has no fixed order, so sorting gives the user a stable one.
    lines.sort();
    return lines;
}
