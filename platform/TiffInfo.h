#pragma once

// The compression and pixel size of a TIFF file, read from its first image
// directory with libtiff. The image data itself is not decoded.

#include <QString>

#include <optional>

namespace platform {

struct TiffDetails {
    enum class Compression { None, Lzw, Jpeg, Other };
    Compression compression = Compression::None;
    int width = 0;
    int height = 0;
};

// nullopt for anything that is not a whole, readable TIFF: a missing or
// unreadable file, a directory, FIFO or device (never opened), a corrupt
// header, or image data cut short. Safe to call from any thread.
std::optional<TiffDetails> readTiffDetails(const QString& path);

}  // namespace platform
