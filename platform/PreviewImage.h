#pragma once

// A small preview of a picture file's content, the way a file manager makes
// its thumbnails: images through Qt's image readers (decoded at the reduced
// size wherever the format allows), the first page of a PDF through poppler
// when it is available, and the TIFF preview kept inside a DOS-header EPS.
// Anything else gives no preview.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace platform {

// Beyond these an image is not decoded at all: a picture whose decode would
// need more than kMaxFullDecodeBytes (JPEG decodes at a reduced size, the
// other formats at full size), or that has more than kMaxPreviewPixels pixels.
inline constexpr qint64 kMaxFullDecodeBytes = qint64(256) << 20;
inline constexpr qint64 kMaxPreviewPixels = qint64(1) << 30;
// The largest TIFF preview read out of a DOS EPS file.
inline constexpr qint64 kMaxEpsPreviewBytes = qint64(64) << 20;

// A preview no larger than maxSize with the content's proportions (never
// enlarged), or a null image: for a missing file, a directory, FIFO or
// device (never opened), an unknown, corrupt or cut-short file, an image too
// large to decode safely. Reads only the file; safe to call from any thread.
QImage previewImageForFile(const QString& path, const QSize& maxSize);

// The same for image data in memory (`format` as QImageReader names it, or
// empty to decide from the content).
QImage previewImageFromData(const QByteArray& data, const QSize& maxSize, const QByteArray& format = {});

// Where the TIFF preview of a DOS EPS file lies.
struct DosEpsSection {
    qint64 offset = 0;
    qint64 length = 0;
};
inline constexpr int kDosEpsHeaderSize = 30;

// The TIFF section named by a DOS EPS header (the file's first 30 bytes), or
// nullopt when the header is not one, names no TIFF preview, or names one
// that does not lie wholly inside a file of `fileSize` bytes after the header.
std::optional<DosEpsSection> dosEpsTiffSection(const QByteArray& header, qint64 fileSize);

// Whether PDF previews can be made in this build.
bool canPreviewPdf();

}  // namespace platform
