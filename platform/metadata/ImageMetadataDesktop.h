#pragma once

// The desktop's description of a picture file:
// title, headline, description and city from the file's XMP (else its IPTC),
// where it was downloaded from and the user's comment from the freedesktop
// extended attributes user.xdg.origin.url and user.xdg.comment. Each gives
// "-" when the file or the value is not there. The path readers read the
// file afresh for each call; readDesktopAttributes reads all six at once.

#include <QString>

#include <optional>

namespace Exiv2 {
class Image;
}

namespace image_metadata {

struct DesktopAttributes {
    std::optional<QString> title;
    std::optional<QString> headline;
    std::optional<QString> description;
    std::optional<QString> city;
    std::optional<QString> whereFrom;  // user.xdg.origin.url
    std::optional<QString> comment;    // user.xdg.comment
};

// The six of the file at path, its embedded ones from image (already read;
// nullptr when the file has no metadata to read). Any thread.
DesktopAttributes readDesktopAttributes(const QString& path, const Exiv2::Image* image);

QString titleString(const QString& path);
QString headlineString(const QString& path);
QString descriptionString(const QString& path);
QString cityString(const QString& path);
QString whereFromString(const QString& path);
QString finderCommentsString(const QString& path);

// A user extended attribute of a regular file as text; nullopt when it is
// missing, empty or not valid UTF-8.
std::optional<QString> extendedAttributeText(const QString& path, const char* name);

}  // namespace image_metadata
