#pragma once

// Opening a picture file's embedded metadata with exiv2. Shared by the image
// property loader and the desktop attribute readers, which both must survive
// anything on disk: a missing, unreadable, corrupt or truncated file, a
// directory, a FIFO or a device all come back as "nothing to read".

#include <QString>

#include <exiv2/exiv2.hpp>

#include <memory>
#include <optional>
#include <string>

namespace image_metadata {

// True only for an existing regular file (symbolic links followed). Checked
// before anything opens the path, so a FIFO or device is never opened and
// cannot block.
bool isRegularFile(const QString& path);

// The file's metadata, already read; nullptr when there is none to read.
// Never throws, and keeps exiv2's own log quiet.
std::unique_ptr<Exiv2::Image> openImageMetadata(const QString& path);

// Embedded text as Unicode: UTF-8 when the bytes are valid UTF-8 (what XMP
// and the IPTC UTF-8 character set use), else Latin-1 as older writers meant.
QString textFromMetadataBytes(const std::string& bytes);

// The text of a metadata item, decoded as above; nullopt when absent. Exif
// text loses the trailing blanks and NULs cameras pad it with, and is absent
// when nothing else is left.
std::optional<QString> exifText(const Exiv2::ExifData& exif, const char* key);
std::optional<QString> iptcText(const Exiv2::IptcData& iptc, const char* key);
// XMP text; of a language alternative, the default language's entry, else
// the first.
std::optional<QString> xmpText(const Exiv2::XmpData& xmp, const char* key);

}  // namespace image_metadata
