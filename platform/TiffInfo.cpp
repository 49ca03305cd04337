#include "platform/TiffInfo.h"

#include <QFile>

#include <tiffio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <memory>

namespace platform {
namespace {

// A bound on any one allocation libtiff makes for a hostile directory.
constexpr tmsize_t kMaxSingleAllocation = 64 * 1024 * 1024;

// Per-handle handlers keep libtiff off stderr without touching the global
// handlers other libtiff users in the process may rely on.
int ignoreMessage(TIFF*, void*, const char*, const char*, va_list) {
    return 1;  // handled: the global handler is not called
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

struct OptionsDeleter {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

TiffPtr openForReading(int fd, const QByteArray& name) {
    std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), ignoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreMessage, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kMaxSingleAllocation);
    // "m": no memory map, so a file cut short while we read gives an error
    // instead of SIGBUS.
    return TiffPtr(TIFFFdOpenExt(fd, name.constData(), "rm", options.get()));
}

// Every strip (or tile) must lie inside the file; a cut-off copy fails here.
bool imageDataIsWhole(TIFF* tiff, uint64_t fileSize) {
    const uint32_t count = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    if (count == 0) return false;
    for (uint32_t i = 0; i < count; ++i) {
        int error = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &error);
        const uint64_t length = TIFFGetStrileByteCountWithErr(tiff, i, &error);
        if (error || length > fileSize || offset > fileSize - length) return false;
    }
    return true;
}

TiffDetails::Compression compressionOf(uint16_t code) {
    switch (code) {
        case COMPRESSION_NONE:
            return TiffDetails::Compression::None;
        case COMPRESSION_LZW:
            return TiffDetails::Compression::Lzw;
        case COMPRESSION_OJPEG:  // old- and new-style JPEG both count as JPEG
        case COMPRESSION_JPEG:
            return TiffDetails::Compression::Jpeg;
        default:
            return TiffDetails::Compression::Other;
    }
}

std::optional<TiffDetails> readDetails(TIFF* tiff, uint64_t fileSize) {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t compression = COMPRESSION_NONE;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) ||
        !TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression))
        return std::nullopt;
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) return std::nullopt;
    if (!imageDataIsWhole(tiff, fileSize)) return std::nullopt;
    uint16_t photometric = 0;
    const int colorSpace = TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) ? photometric : -1;
    return TiffDetails{compressionOf(compression), static_cast<int>(width), static_cast<int>(height), colorSpace};
}

}  // namespace

std::optional<TiffDetails> readTiffDetails(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || name.contains('\0')) return std::nullopt;
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

    // Non-blocking and checked again: a FIFO swapped in after stat() must not hang us.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }

    TiffPtr tiff = openForReading(fd, name);
    if (!tiff) {
        ::close(fd);  // libtiff closes the descriptor only once it has opened
        return std::nullopt;
    }
    return readDetails(tiff.get(), static_cast<uint64_t>(info.st_size));
}

}  // namespace platform
