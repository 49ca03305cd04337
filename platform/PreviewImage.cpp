#include "platform/PreviewImage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#if __has_include(<poppler/qt6/poppler-qt6.h>)
#include <poppler/qt6/poppler-qt6.h>
#define LUMORA_HAS_POPPLER 1
#else
#define LUMORA_HAS_POPPLER 0
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// The size that fits `full` into `box` keeping proportions, never larger
// than `full` and never empty.
QSize fittedSize(const QSize& full, const QSize& box) {
    if (full.width() <= box.width() && full.height() <= box.height()) return full;
    const QSize fitted = full.scaled(box, Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(1, 1));
}

QImage decodeScaled(QIODevice* device, const QSize& maxSize, const QByteArray& format) {
    QImageReader reader(device, format);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty()) return {};
    const qint64 pixels = qint64(full.width()) * full.height();
    if (pixels > kMaxPreviewPixels) return {};
    // Only JPEG decodes at a reduced size (down to an eighth per side); the
    // other readers decode the whole image before scaling it.
    const qint64 decodedPixels = reader.format() == "jpeg" ? pixels / 64 : pixels;
    if (decodedPixels * 4 > kMaxFullDecodeBytes) return {};

    // The scaled size applies before the orientation is applied.
    QSize box = maxSize;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) box.transpose();
    reader.setScaledSize(fittedSize(full, box));
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (image.width() > maxSize.width() || image.height() > maxSize.height())
        image = image.scaled(maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Opens a regular file for reading without ever blocking on a FIFO or
// device: the type is checked on the open descriptor itself.
bool openRegularFile(const QString& path, QFile& file) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The descriptor stays non-blocking; for a regular file that changes nothing.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QImage dosEpsPreview(QFile& file, const QByteArray& header, const QSize& maxSize) {
    const auto section = dosEpsTiffSection(header, file.size());
    if (!section || section->length > kMaxEpsPreviewBytes || !file.seek(section->offset)) return {};
    const QByteArray tiff = file.read(section->length);
    if (tiff.size() != section->length) return {};
    return previewImageFromData(tiff, maxSize, "tiff");
}

QImage pdfPreview([[maybe_unused]] QFile& file, [[maybe_unused]] const QSize& maxSize) {
#if LUMORA_HAS_POPPLER
    if (!file.seek(0)) return {};
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
    if (!document || document->isLocked() || document->numPages() < 1) return {};
    std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page) return {};
    const QSizeF points = page->pageSizeF();
    if (!(points.width() > 0) || !(points.height() > 0)) return {};
    // Render so that the page just fills the box.
    const double scale = std::min(maxSize.width() / points.width(), maxSize.height() / points.height());
    const double dpi = 72.0 * scale;
    if (!std::isfinite(dpi) || dpi <= 0) return {};
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull()) return {};
    if (image.width() > maxSize.width() || image.height() > maxSize.height())
        image = image.scaled(maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
#else
    return {};
#endif
}

}  // namespace

bool canPreviewPdf() {
    return LUMORA_HAS_POPPLER;
}

std::optional<DosEpsSection> dosEpsTiffSection(const QByteArray& header, qint64 fileSize) {
    static const char kMagic[4] = {'\xC5', '\xD0', '\xD3', '\xC6'};
    if (header.size() < kDosEpsHeaderSize || std::memcmp(header.constData(), kMagic, 4) != 0) return std::nullopt;
    const auto field = [&](int at) { return qint64(qFromLittleEndian<quint32>(header.constData() + at)); };
    const DosEpsSection section{field(20), field(24)};
    if (section.length <= 0 || section.offset < kDosEpsHeaderSize) return std::nullopt;
    // Both fields are at most 2^32 - 1, so the sum cannot overflow.
    if (fileSize < 0 || section.offset + section.length > fileSize) return std::nullopt;
    return section;
}

QImage previewImageFromData(const QByteArray& data, const QSize& maxSize, const QByteArray& format) {
    if (data.isEmpty() || maxSize.isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return decodeScaled(&buffer, maxSize, format);
}

QImage previewImageForFile(const QString& path, const QSize& maxSize) {
    if (path.isEmpty() || maxSize.isEmpty()) return {};
    QFile file;
    if (!openRegularFile(path, file)) return {};
    const QByteArray head = file.peek(kDosEpsHeaderSize);
    if (head.startsWith("\xC5\xD0\xD3\xC6")) return dosEpsPreview(file, head, maxSize);
    if (head.startsWith("%PDF-")) return pdfPreview(file, maxSize);
    return decodeScaled(&file, maxSize, {});
}

}  // namespace platform
