// Writers for the sample project's picture files. Each throws
// std::runtime_error naming the file when it cannot be written.
#pragma once

#include <QImage>
#include <QString>

namespace sample {

// A JPEG with only what Qt writes: no camera metadata.
void writePlainJpeg(const QString& path, const QImage& image, int dpi);

// A JPEG carrying camera EXIF, IPTC captioning and a GPS position.
void writeCameraJpeg(const QString& path, const QImage& image);

struct TiffLayout {
    bool cmyk = false;  // 4 samples, separated; otherwise RGB
    bool lzw = false;   // LZW with horizontal predictor; otherwise uncompressed
    int dpi = 300;
};
void writeTiff(const QString& path, const QImage& image, const TiffLayout& layout);

void writePng(const QString& path, const QImage& image, int dpi);

// Vector EPS with font and custom-colour comments (288 x 216 points).
void writeDiagramEps(const QString& path);
// EPS announcing 1200 x 900 RGB image data in the same 288 x 216 frame.
void writePhotoEps(const QString& path);

// A one-page 5 x 7 inch flyer.
void writeFlyerPdf(const QString& path);

}  // namespace sample
