#pragma once

// The POSIX steps the file transfers are built from. Each returns 0 or an
// errno value and leaves nothing behind when it fails. Paths are encoded file
// names (QFile::encodeName).

#include <QByteArray>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

// Which file a path named when it was looked at.
struct FileIdentityStamp {
    dev_t device = 0;
    ino_t inode = 0;
};

// True when `path` (not following a final symbolic link) is still `stamp`.
bool PathStillNames(const QByteArray& path, FileIdentityStamp stamp);

// True when `path` (not following a final symbolic link) is still the entry
// `before` described, with the same size, modification and change time: an
// edit or a replacement in between gives false.
bool PathUnchangedSince(const QByteArray& path, const struct stat& before);

// Renames `from` to `to` only when nothing is at `to` (EEXIST otherwise).
// Where the file system has no no-replace rename, a hard link and unlink;
// where it has no hard links either (FAT, exFAT), the name is first claimed
// with an exclusive create and the rename then replaces only that claim,
// with a note beside it for as long as the empty claim stands (see
// kClaimSuffix).
// `claimed`, when given, runs once a name is claimed, before the rename
// (tests end the process there).
int RenameWithoutReplacing(const QByteArray& from, const QByteArray& to, const std::function<void()>& claimed = {});

// Swaps the two entries atomically. EINVAL, ENOSYS or EOPNOTSUPP where the
// file system cannot (see ExchangeUnsupported).
int ExchangeEntries(const QByteArray& a, const QByteArray& b);
bool ExchangeUnsupported(int error);

struct CopiedFile {
    QByteArray temporaryPath;        // hidden, in the destination folder
    FileIdentityStamp copy;          // the temporary file
    FileIdentityStamp copiedFrom;    // the file the data came from (a link's target)
    bool attributesDropped = false;  // some user.* attributes could not be written
};

// Copies the data of the regular file at `source` (following symbolic links)
// into a new hidden file in `folder`, with the source's user.* extended
// attributes, permission bits and times (each as far as the destination can
// hold them), synced, its size checked against the source's before and after.
// EAGAIN when the source changed while it was read.
int CopyToTemporaryFile(const QByteArray& source, const QByteArray& folder, CopiedFile* copied);

// Renames `path` to a new hidden name in `folder` that records its own name
// (see AsideNameFor); `asidePath` receives it.
int MoveAsideInFolder(const QByteArray& path, const QByteArray& folder, QByteArray* asidePath);

// Makes the folder's entries durable (best effort).
void SyncFolder(const QByteArray& folder);

// Removes `path` only while it still names `stamp`.
int RemoveIfStill(const QByteArray& path, FileIdentityStamp stamp);

// The engine's hidden names. A copy in progress is ".lumora-<token>.part";
// a file set aside while it is replaced or moved is
// ".lumora-<token>-<its name>.old", or ".lumora-<token>.old" when its name is
// too long to fit, so an interrupted transfer can be put back. While a name
// is claimed by an empty file (a volume without no-replace renames), the
// note ".lumora-<token>.claim" beside it holds the claimed name and the name
// that is to take it, one a line.
inline constexpr char kLeftoverPrefix[] = ".lumora-";
inline constexpr char kPartSuffix[] = ".part";
inline constexpr char kAsideSuffix[] = ".old";
inline constexpr char kClaimSuffix[] = ".claim";
QByteArray AsideNameFor(const QByteArray& name);
// The name an aside file was set aside from; empty when it does not record
// one or is not an aside name.
QByteArray NameRecordedInAside(const QByteArray& asideName);
bool IsPartName(const QByteArray& name);
bool IsClaimNoteName(const QByteArray& name);
