#pragma once

// The colour model of a picture file that reads as a bitmap image, from its
// header alone: a TIFF's colour space tag, the components of a JPEG frame,
// otherwise the pixel format Qt's reader announces.

#include <QString>

#include <optional>

namespace platform {

// In the order the system numbers the models (0 to 5), then any other.
enum class BitmapColorModel { Gray, RGB, CMYK, LAB, DeviceN, Indexed, Other };

// nullopt for anything that does not read as a bitmap (a PDF, an EPS, a
// missing file, a directory, FIFO or device, which is never opened).
std::optional<BitmapColorModel> readBitmapColorModel(const QString& path);

}  // namespace platform
