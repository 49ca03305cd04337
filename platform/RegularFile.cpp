/*
 * Opens a path once and judges the open descriptor rather than the name, so what ReadRegularFile
 * reads is the very file that was tested. CheckRegularFile shares that opening step but closes the
 * descriptor at once. Failures carry an errno value and a message.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

Failure tooLarge(const QString& path, qint64 limit) {
    return Failure{EFBIG, QStringLiteral("“%1” is larger than %2 bytes").arg(path).arg(limit)};
}

// An open descriptor of the regular file at `path`, or why there is none.
Result<int> openRegular(const QString& path, qint64 limit) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since building the message may change errno.
        const int error = errno;
        return Failure{error, QString::fromLocal8Bit(std::strerror(error))};
    }
    struct stat info {};
    // A directory opens read-only without error, so this test is what refuses it.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Failure{EINVAL, QStringLiteral("“%1” is not a regular file").arg(path)};
    }
    if (info.st_size > limit) {
        ::close(fd);
        return tooLarge(path, limit);
    }
    // The caller now owns the descriptor and must close it.
    return fd;
}

}  // namespace

Result<void> CheckRegularFile(const QString& path, qint64 limit) {
    const Result<int> fd = openRegular(path, limit);
    if (!fd) return fd.failure();
    ::close(fd.value());
    return Success();
}

Result<QByteArray> ReadRegularFile(const QString& path, qint64 limit) {
    const Result<int> opened = openRegular(path, limit);
    if (!opened) return opened.failure();
    const int fd = opened.value();
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal arrived before any data; nothing is lost by reading again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return Failure{error, QString::fromLocal8Bit(std::strerror(error))};
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + n > limit) {
            ::close(fd);
            // With a limit of 100, 80 bytes held plus 30 read fail the whole call; no partial
            // content is returned.
            return tooLarge(path, limit);
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

}  // namespace platform
