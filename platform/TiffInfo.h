#pragma once

// The compression, pixel size and colour space of a TIFF file, read from
// its first image directory with libtiff. The image data is not decoded.

#include <QString>

#include <optional>

namespace platform {

struct TiffDetails {
    enum class Compression { None, Lzw, Jpeg, Other };
    Compression compression = Compression::None;
    int width = 0;
    int height = 0;
    // The PhotometricInterpretation tag (its colour space), -1 when absent.
    int photometric = -1;
};

// nullopt for anything that is not a whole, readable TIFF: a missing or
// unreadable file, a directory, FIFO or device (never opened), a corrupt
// header, or image data cut short. Safe to call from any thread.
std::optional<TiffDetails> readTiffDetails(const QString& path);

}  // namespace platform
