/*
 * Gathers a picture's descriptive texts from two places: XMP and IPTC data embedded in the file,
 * looked up through exiv2, and user extended attributes kept by the file system. Both routes yield
 * an optional text; readDesktopAttributes hands the optionals on, while the readers that return a
 * plain string put "-" for an absent one.
 */
#include "platform/metadata/ImageMetadataDesktop.h"

#include "platform/metadata/ImageMetadataFile.h"

#include <QFile>
#include <QStringDecoder>

#include <sys/xattr.h>

#include <vector>

namespace image_metadata {
namespace {

const QString kNoDesktopValue = QStringLiteral("-");

// The XMP property a desktop search index takes, and the IPTC dataset that
// older writers put the same text in.
struct EmbeddedAttribute {
    const char* xmpKey;
    const char* iptcKey;
};

// A misspelt key fails quietly: exiv2 either throws on it or finds nothing, and embeddedText turns
// both into an absent value.
const EmbeddedAttribute kTitle{"Xmp.dc.title", "Iptc.Application2.ObjectName"};
const EmbeddedAttribute kHeadline{"Xmp.photoshop.Headline", "Iptc.Application2.Headline"};
const EmbeddedAttribute kDescription{"Xmp.dc.description", "Iptc.Application2.Caption"};
const EmbeddedAttribute kCity{"Xmp.photoshop.City", "Iptc.Application2.City"};

// XMP wins over IPTC, but only with text in it: an empty XMP title beside an IPTC ObjectName
// "Harbour" gives "Harbour".
std::optional<QString> embeddedText(const Exiv2::Image* image, EmbeddedAttribute attribute) {
    if (!image) return std::nullopt;
    try {
        for (const auto& text :
             {xmpText(image->xmpData(), attribute.xmpKey), iptcText(image->iptcData(), attribute.iptcKey)}) {
            if (text && !text->isEmpty()) return *text;
        }
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

QString embeddedText(const QString& path, EmbeddedAttribute attribute) {
    const std::unique_ptr<Exiv2::Image> image = openImageMetadata(path);
    return embeddedText(image.get(), attribute).value_or(kNoDesktopValue);
}

}  // namespace

// The extended attributes are read even when image is nullptr, since they don't depend on the
// picture's format.
DesktopAttributes readDesktopAttributes(const QString& path, const Exiv2::Image* image) {
    DesktopAttributes attributes;
    attributes.title = embeddedText(image, kTitle);
    attributes.headline = embeddedText(image, kHeadline);
    attributes.description = embeddedText(image, kDescription);
    attributes.city = embeddedText(image, kCity);
    attributes.whereFrom = extendedAttributeText(path, "user.xdg.origin.url");
    attributes.comment = extendedAttributeText(path, "user.xdg.comment");
    return attributes;
}

QString titleString(const QString& path) {
    return embeddedText(path, kTitle);
}

QString headlineString(const QString& path) {
    return embeddedText(path, kHeadline);
}

QString descriptionString(const QString& path) {
    return embeddedText(path, kDescription);
}

QString cityString(const QString& path) {
    return embeddedText(path, kCity);
}

QString whereFromString(const QString& path) {
    return extendedAttributeText(path, "user.xdg.origin.url").value_or(kNoDesktopValue);
}

QString finderCommentsString(const QString& path) {
    return extendedAttributeText(path, "user.xdg.comment").value_or(kNoDesktopValue);
}

std::optional<QString> extendedAttributeText(const QString& path, const char* name) {
    if (!isRegularFile(path)) return std::nullopt;
    const QByteArray encodedPath = QFile::encodeName(path);
    // Size first; the value may change in between, so the read is checked again.
    const ssize_t size = getxattr(encodedPath.constData(), name, nullptr, 0);
    constexpr ssize_t kLargestValue = 64 * 1024;  // the kernel's limit for one value
    // getxattr gives -1 on failure, a missing attribute included, and 0 for an empty value.
    if (size <= 0 || size > kLargestValue) return std::nullopt;
    std::vector<char> value(static_cast<std::size_t>(size));
    // A value that has grown since fails here with -1; one that has shrunk gives a smaller count,
    // so the view below is built from read, not size.
    const ssize_t read = getxattr(encodedPath.constData(), name, value.data(), value.size());
    if (read <= 0) return std::nullopt;
    QByteArrayView bytes(value.data(), qsizetype(read));
    // Some writers keep the C string's terminator.
    while (!bytes.isEmpty() && bytes.back() == '\0') bytes.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on conversion to QString, so hasError means something only after this line;
    // with auto it would be asked too early.
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || text.isEmpty()) return std::nullopt;
    return text;
}

}  // namespace image_metadata
