#pragma once

// File tests shared by the rename plan and the move/copy/collect tools.

#include <QString>

// True when both paths name the same file: for existing items the same
// device and inode (so a case-insensitive volume or a symbolic link to the
// folder is seen through); otherwise the same text after tidying "." and
// "//". Empty paths are never the same.
bool PathsAreTheSame(const QString& a, const QString& b);

// True when any item is at the path, a dangling symbolic link included
// (renaming onto it would replace the link).
bool FileExistsAtPath(const QString& path);

// True when renaming `movedPath` away leaves no item at `target`: both
// name the very same directory entry (a symbolic link is not its target)
// and no other hard link keeps that file under the target's name.
bool RenamingAwayFreesPath(const QString& movedPath, const QString& target);

// A name the file system would take but a user cannot see or type back: a
// line feed, a tab, any other control character.
bool NameHasControlCharacter(const QString& name);
// Longer than a file name may be (255 bytes in the file system's encoding).
bool NameIsTooLong(const QString& name);

// The folder of a path ("/" for a file at the root) and a name joined to it.
QString FolderOfPath(const QString& path);
QString PathInFolder(const QString& folder, const QString& name);
