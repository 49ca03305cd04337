#pragma once

// Reading a small file that outside hands may have replaced: only a regular
// file is read (a FIFO, a device or a socket in its place is refused without
// waiting on it), and only up to a size limit.

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

namespace platform {

// The code of a failure for a path that does not exist.
inline constexpr long kRegularFileMissing = 2;  // ENOENT

// The whole content of the regular file at `path` (following links), or a
// failure that says why not: missing (kRegularFileMissing), not a regular
// file, larger than `limit` bytes, or the system's reason.
Result<QByteArray> ReadRegularFile(const QString& path, qint64 limit);
// The same test without reading, for files a library then reads itself.
Result<void> CheckRegularFile(const QString& path, qint64 limit);

}  // namespace platform
