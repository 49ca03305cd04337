// File access of the EPS reader: refuses anything but a regular file, streams
// the file once for the ASCII check and the markers, then maps it so that only
// the pages around the markers are read again.
#include "core/eps/EpsReader.h"
#include "core/eps/EpsTextScan.h"

#include <QFile>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using eps::MarkerIndex;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Read-only mapping of a regular file; only the pages the parser touches
// around the markers are ever faulted in.
class Mapping {
public:
    Mapping(int fd, std::size_t size) : size_(size) {
        void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) data_ = p;
    }
    ~Mapping() {
        if (data_) ::munmap(data_, size_);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    bool isValid() const { return data_ != nullptr; }
    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_ = nullptr;
    std::size_t size_;
};

// Streams the file once through a small buffer for the ASCII check and the
// marker positions. Reading beats faulting in every page of a mapping, and
// the buffer stays in cache while both checks run over it.
std::optional<MarkerIndex> scanFile(int fd, std::size_t& size) {
    constexpr std::size_t kChunk = 256 * 1024;
    std::vector<char> buffer(kChunk + eps::kLongestMarker);
    eps::MarkerScanner scanner;
    std::size_t offset = 0;  // file offset of buffer[0]
    std::size_t carry = 0;   // unscanned bytes kept at the front of the buffer
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data() + carry, kChunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        const auto fresh = static_cast<std::size_t>(got);
        if (!eps::isPureAscii({buffer.data() + carry, fresh})) return std::nullopt;
        const std::size_t held = carry + fresh;
        const bool atEnd = fresh == 0;
        const std::size_t scanned = scanner.scan({buffer.data(), held}, offset, atEnd);
        if (atEnd) {
            size = offset + held;
            return scanner.index();
        }
        std::memmove(buffer.data(), buffer.data() + scanned, held - scanned);
        offset += scanned;
        carry = held - scanned;
    }
}

bool hasAnyMarker(const MarkerIndex& index) {
    for (std::size_t at : index.first)
        if (at != eps::kNotFound) return true;
    return false;
}

}  // namespace

std::optional<EpsFacts> readEpsFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // Look before opening: opening a FIFO or a device could block or have effects.
    if (name.isEmpty() || ::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // O_NONBLOCK and the second look cover a file swapped for a FIFO meanwhile.
    const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    std::size_t size = 0;
    const std::optional<MarkerIndex> index = scanFile(fd.get(), size);
    if (!index) return std::nullopt;
    if (!hasAnyMarker(*index)) return EpsFacts{};
    // A file that shrank since the scan would fault beyond its end.
    if (::fstat(fd.get(), &info) != 0 || static_cast<std::uintmax_t>(info.st_size) != size) return std::nullopt;
    const Mapping mapping(fd.get(), size);
    if (!mapping.isValid()) return std::nullopt;
    return eps::parseComments(mapping.bytes(), *index);
}
