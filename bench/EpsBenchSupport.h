#pragma once

// Pieces of the rebuild benchmark that time the EPS comment reader against
// grep over one large file.

#include <QString>

// Writes an EPS of about `megabytes` MiB: a comment header, a hex image body
// with some PostScript lines, and a trailer with the deferred comments.
// False when the file cannot be written.
bool makeLargeEps(const QString& path, int megabytes);

// MiB per second of readEpsFile over the file (best of a few runs, after a
// warm-up run so both measures start from the page cache). 0 on failure.
double measureEpsThroughputMBps(const QString& path);

// MiB per second of `grep -c '%%' path`, timed the same way. 0 on failure.
double measureGrepThroughputMBps(const QString& path);
