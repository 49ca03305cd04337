#include "platform/BitmapColorModel.h"

#include "platform/RegularFile.h"
#include "platform/TiffInfo.h"

#include <QFile>
#include <QImageReader>

#include <limits>

namespace platform {
namespace {

// The PhotometricInterpretation values a TIFF writes.
BitmapColorModel colorModelOfTiff(int photometric) {
    switch (photometric) {
        case 0:  // white is zero
        case 1:  // black is zero
            return BitmapColorModel::Gray;
        case 2:  // RGB
        case 6:  // YCbCr
            return BitmapColorModel::RGB;
        case 3:
            return BitmapColorModel::Indexed;
        case 5:  // separated inks
            return BitmapColorModel::CMYK;
        case 8:  // CIE, ICC and ITU L*a*b*
        case 9:
        case 10:
            return BitmapColorModel::LAB;
        default:
            return BitmapColorModel::Other;
    }
}

// The component count of a JPEG's first frame header; nullopt when the
// markers before it are not whole.
std::optional<int> jpegFrameComponents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    if (file.read(2) != QByteArray("\xFF\xD8", 2)) return std::nullopt;
    // A frame header comes after a few segments of metadata; a file that
    // has none after this many is not worth reading further.
    for (int segment = 0; segment < 256; ++segment) {
        const QByteArray marker = file.read(4);
        if (marker.size() < 4 || static_cast<unsigned char>(marker[0]) != 0xFF) return std::nullopt;
        const int code = static_cast<unsigned char>(marker[1]);
        const int length = (static_cast<unsigned char>(marker[2]) << 8) | static_cast<unsigned char>(marker[3]);
        if (length < 2) return std::nullopt;
        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (frame) {
            const QByteArray header = file.read(6);  // precision, height, width, components
            if (header.size() < 6) return std::nullopt;
            return static_cast<unsigned char>(header[5]);
        }
        if (!file.seek(file.pos() + length - 2)) return std::nullopt;
    }
    return std::nullopt;
}

BitmapColorModel colorModelOfPixelFormat(QImage::Format format) {
    switch (format) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16:
        case QImage::Format_Alpha8:
            return BitmapColorModel::Gray;
        case QImage::Format_Indexed8:
            return BitmapColorModel::Indexed;
        case QImage::Format_Invalid:
            return BitmapColorModel::Other;
        default:
            return BitmapColorModel::RGB;
    }
}

}  // namespace

std::optional<BitmapColorModel> readBitmapColorModel(const QString& path) {
    if (!CheckRegularFile(path, std::numeric_limits<qint64>::max())) return std::nullopt;
    QImageReader reader(path);
    if (!reader.canRead()) return std::nullopt;
    const QByteArray format = reader.format();
    if (format == "tiff")
        if (const std::optional<TiffDetails> tiff = readTiffDetails(path)) return colorModelOfTiff(tiff->photometric);
    if (format == "jpeg")
        if (const std::optional<int> components = jpegFrameComponents(path))
            return *components == 1   ? BitmapColorModel::Gray
                   : *components == 4 ? BitmapColorModel::CMYK
                                      : BitmapColorModel::RGB;
    return colorModelOfPixelFormat(reader.imageFormat());
}

}  // namespace platform
