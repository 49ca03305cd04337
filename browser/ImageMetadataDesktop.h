#pragma once

// The desktop's description of a picture file, read afresh for each call:
// title, headline, description and city from the file's XMP (else its IPTC),
// where it was downloaded from and the user's comment from the freedesktop
// extended attributes user.xdg.origin.url and user.xdg.comment. Each gives
// "-" when the file or the value is not there. Main thread.

#include <QString>

#include <optional>

namespace image_metadata {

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
