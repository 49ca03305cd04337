#include "PictureFiles.h"

#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>

#include <algorithm>

namespace xthost {

namespace {

struct TypeName {
    const char* name;  // MIME type or extension
    uint32_t code;
};

constexpr TypeName kMimeTypes[] = {
    {"image/jpeg", XT_FOURCC('J', 'P', 'E', 'G')},      {"image/tiff", XT_FOURCC('T', 'I', 'F', 'F')},
    {"image/png", XT_FOURCC('P', 'N', 'G', 'f')},       {"image/gif", XT_FOURCC('G', 'I', 'F', 'f')},
    {"application/pdf", XT_FOURCC('P', 'D', 'F', ' ')}, {"image/vnd.adobe.photoshop", XT_FOURCC('8', 'B', 'P', 'S')},
    {"image/x-eps", XT_FOURCC('E', 'P', 'S', 'F')},     {"application/postscript", XT_FOURCC('E', 'P', 'S', 'F')},
};

constexpr TypeName kExtensions[] = {
    {"jpg", XT_FOURCC('J', 'P', 'E', 'G')},  {"jpeg", XT_FOURCC('J', 'P', 'E', 'G')},
    {"jpe", XT_FOURCC('J', 'P', 'E', 'G')},  {"tif", XT_FOURCC('T', 'I', 'F', 'F')},
    {"tiff", XT_FOURCC('T', 'I', 'F', 'F')}, {"png", XT_FOURCC('P', 'N', 'G', 'f')},
    {"gif", XT_FOURCC('G', 'I', 'F', 'f')},  {"pdf", XT_FOURCC('P', 'D', 'F', ' ')},
    {"ai", XT_FOURCC('P', 'D', 'F', ' ')},   {"psd", XT_FOURCC('8', 'B', 'P', 'S')},
    {"eps", XT_FOURCC('E', 'P', 'S', 'F')},  {"epsf", XT_FOURCC('E', 'P', 'S', 'F')},
    {"ps", XT_FOURCC('E', 'P', 'S', 'F')},
};

bool guiAvailable() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QImage placeholder(const Box& box, int maxSide) {
    const double w = std::max(1.0, double(box.bounds.right - box.bounds.left) / 65536.0);
    const double h = std::max(1.0, double(box.bounds.bottom - box.bounds.top) / 65536.0);
    const int side = std::min(maxSide, 256);
    const double scale = side / std::max(w, h);
    const QSize size(std::max(16, int(w * scale)), std::max(16, int(h * scale)));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(200, 200, 200));
    QPainter painter(&image);
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    // Text needs a font database, which only a GUI application has.
    if (guiAvailable()) {
        QString label;
        if (box.picture && box.picture->source == PictureSource::NoDisk)
            label = QStringLiteral("No Disk File");
        else if (box.picture && !box.picture->path.isEmpty())
            label = QFileInfo(box.picture->path).fileName();
        else
            label = QStringLiteral("Embedded picture");
        painter.setPen(QColor(60, 60, 60));
        painter.drawText(image.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWrapAnywhere, label);
    }
    return image;
}

// Whole dots per inch of a resolution in dots per metre; 0 for none.
double dpiOf(int dotsPerMeter) {
    return dotsPerMeter > 0 ? double(qRound(dotsPerMeter * 0.0254)) : 0;
}

// The resolution a JPEG's JFIF segment gives (its first bytes in `head`), as
// the image decoder reads it (dots per inch or per centimetre); 0 when it
// gives none.
double jfifDpi(const QByteArray& head) {
    if (head.size() < 18 || !head.startsWith("\xFF\xD8\xFF\xE0") || head.mid(6, 5) != QByteArray("JFIF", 5)) return 0;
    const auto byte = [&head](int i) { return int(static_cast<unsigned char>(head[i])); };
    const int units = byte(13);
    const int density = byte(14) << 8 | byte(15);
    if (units == 1) return dpiOf(int(100. * density / 2.54));
    if (units == 2) return dpiOf(int(100. * density));
    return 0;
}

// Enough of a file's start for every signature below: a PDF's marker may
// come after up to a kilobyte of other bytes.
constexpr qint64 kHeadBytes = 1024;

QByteArray fileHead(const QString& path) {
    QFile file(path);
    // Unbuffered: a buffered read would take sixteen kilobytes.
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ? file.read(kHeadBytes) : QByteArray();
}

// The type the first bytes of a file announce, among the types a layout
// places, as the shared MIME database's magic tells them; 0 for anything
// else. An import reads a kilobyte instead of matching the whole database.
uint32_t typeFromSignature(const QByteArray& head) {
    const auto startsWith = [&head](const char* bytes, qsizetype size) {
        return head.startsWith(QByteArrayView(bytes, size));
    };
    if (startsWith("\xFF\xD8\xFF", 3)) return XT_FOURCC('J', 'P', 'E', 'G');
    if (startsWith("\x89PNG\r\n\x1A\n", 8)) return XT_FOURCC('P', 'N', 'G', 'f');
    if (startsWith("II*\0", 4) || startsWith("MM\0*", 4)) return XT_FOURCC('T', 'I', 'F', 'F');
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6)) return XT_FOURCC('G', 'I', 'F', 'f');
    if (startsWith("8BPS", 4)) return XT_FOURCC('8', 'B', 'P', 'S');
    // PostScript, plain or behind a DOS EPS binary header.
    if (startsWith("%!", 2) || startsWith("\x04%!", 3) || startsWith("\xC5\xD0\xD3\xC6", 4))
        return XT_FOURCC('E', 'P', 'S', 'F');
    if (head.indexOf("%PDF-") >= 0) return XT_FOURCC('P', 'D', 'F', ' ');
    return 0;
}

}  // namespace

uint32_t detectFileType(const QString& path) {
    if (fileFacts(path).exists) {
        if (const uint32_t type = typeFromSignature(fileHead(path))) return type;
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
        for (const TypeName& t : kMimeTypes)
            if (mime.inherits(QLatin1String(t.name))) return t.code;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const TypeName& t : kExtensions)
        if (suffix == QLatin1String(t.name)) return t.code;
    return 0;
}

ImageFacts readImageFacts(const QString& path) {
    ImageFacts facts;
    if (!fileFacts(path).exists) return facts;
    const QByteArray head = fileHead(path);
    // A JPEG tells all of it in its header: an import need not decode
    // megabytes of picture data it does not keep, nor ask every image
    // plug-in what the file is.
    if (typeFromSignature(head) == XT_FOURCC('J', 'P', 'E', 'G')) {
        QImageReader reader(path, "jpeg");
        const QSize header = reader.size();
        if (!header.isValid()) return facts;
        facts.readable = true;
        facts.pixels = header;
        if (reader.autoTransform() && (reader.transformation() & QImageIOHandler::TransformationRotate90))
            facts.pixels.transpose();
        facts.dpi = jfifDpi(head);
        facts.colorModel = reader.imageFormat() == QImage::Format_Grayscale8 ? XT_FOURCC('Y', 'R', 'G', 'Q')
                                                                             : XT_FOURCC('B', 'G', 'R', 'Q');
        return facts;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) return facts;
    facts.readable = true;
    facts.pixels = image.size();
    facts.dpi = dpiOf(image.dotsPerMeterX());
    facts.colorModel = image.isGrayscale() ? XT_FOURCC('Y', 'R', 'G', 'Q') : XT_FOURCC('B', 'G', 'R', 'Q');
    return facts;
}

QImage renderBoxPicture(const Box& box, int maxSide) {
    if (box.picture && box.picture->source == PictureSource::Disk && fileFacts(box.picture->path).exists) {
        QImageReader reader(box.picture->path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (size.isValid() && std::max(size.width(), size.height()) > maxSide)
            reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
        QImage image = reader.read();
        if (!image.isNull()) {
            if (std::max(image.width(), image.height()) > maxSide)
                image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            return image;
        }
    }
    return placeholder(box, maxSide);
}

}  // namespace xthost
