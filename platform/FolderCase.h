#pragma once

// Whether a folder's file system tells names apart only by case (FAT, exFAT,
// SMB shares, case-folding ext4 folders). Decided by asking the folder, never
// by assuming from the system.

#include <QString>

enum class FolderCase { Sensitive, Insensitive, Unknown };

// Creates a uniquely named probe file in `folder`, looks it up under its
// case-flipped name and removes it. Unknown when the folder cannot be written.
FolderCase ProbeFolderCase(const QString& folder);
