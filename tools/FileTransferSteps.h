#pragma once

// The POSIX steps the file transfers are built from. Each returns 0 or an
// errno value and leaves nothing behind when it fails. Paths are encoded file
// names (QFile::encodeName).

#include <QByteArray>

#include <sys/types.h>

// Which file a path named when it was looked at.
struct FileIdentityStamp {
    dev_t device = 0;
    ino_t inode = 0;
};

// True when `path` (not following a final symbolic link) is still `stamp`.
bool PathStillNames(const QByteArray& path, FileIdentityStamp stamp);

// Renames `from` to `to` only when nothing is at `to` (EEXIST otherwise), with
// a hard link and unlink where the file system has no no-replace rename.
int RenameWithoutReplacing(const QByteArray& from, const QByteArray& to);

struct CopiedFile {
    QByteArray temporaryPath;      // hidden, in the destination folder
    FileIdentityStamp copy;        // the temporary file
    FileIdentityStamp copiedFrom;  // the file the data came from (a link's target)
};

// Copies the data of the regular file at `source` (following symbolic links)
// into a new hidden file in `folder`, with the source's permission bits and
// times, synced, its size checked against the source's before and after.
int CopyToTemporaryFile(const QByteArray& source, const QByteArray& folder, CopiedFile* copied);

// Renames `path` to a new hidden name in `folder`; `asidePath` receives it.
int MoveAsideInFolder(const QByteArray& path, const QByteArray& folder, QByteArray* asidePath);

// Makes the folder's entries durable (best effort).
void SyncFolder(const QByteArray& folder);

// Removes `path` only while it still names `stamp`.
int RemoveIfStill(const QByteArray& path, FileIdentityStamp stamp);
