#pragma once

// File identity and name tests of the swap scanner and the extension filters.

#include <QString>

// True when both paths name one file: the same device and inode for existing
// items (a symbolic link or a hard link is its file), the same tidied text
// otherwise. A null or empty path is never the same as anything.
bool FilesAreSame(const QString& a, const QString& b);

// True when two extensions name the same kind of file: compared lower-cased,
// trimmed and without one leading ".", equal or in one group of tif/tiff,
// jpg/jpeg, htm/html, aif/aiff, mpg/mpeg. A null argument never matches.
bool ExtensionsAreEquivalent(const QString& a, const QString& b);
