#pragma once

// The image properties of a picture file's first image: camera and exposure
// facts (Exif), the baseline tags (TIFF), position (GPS), IPTC texts and the
// embedded colour profile's name. Every field is absent unless the file holds
// a usable value for it.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

namespace Exiv2 {
class Image;
}

namespace image_metadata {

struct ImageProperties {
    std::optional<QString> profileName;  // description of the embedded ICC profile

    // Exif
    std::optional<QString> dateTimeOriginal;  // as written, "yyyy:MM:dd HH:mm:ss"
    std::optional<double> fNumber;
    std::optional<double> focalLength;  // millimetres
    std::optional<std::vector<long>> isoSpeedRatings;
    std::optional<double> exposureTime;   // seconds
    std::optional<double> apertureValue;  // APEX

    // TIFF
    std::optional<QString> make;
    std::optional<QString> model;
    std::optional<QString> software;

    // GPS: coordinates as unsigned decimal degrees; the side is in the reference.
    std::optional<double> latitude;
    std::optional<QString> latitudeRef;  // "N" or "S"
    std::optional<double> longitude;
    std::optional<QString> longitudeRef;  // "E" or "W"

    // IPTC
    std::optional<QString> copyrightNotice;
    std::optional<QStringList> keywords;
    std::optional<QString> provinceState;
    std::optional<QString> countryPrimaryLocationName;
    std::optional<QString> specialInstructions;
};

// nullopt when the file cannot be read as an image at all (missing, not a
// regular file, unknown format, damaged beyond reading).
std::optional<ImageProperties> readImageProperties(const QString& path);
// The same of a file already opened and read (ImageMetadataFile.h).
std::optional<ImageProperties> readImageProperties(Exiv2::Image& image);

// The description of an ICC profile (its default-language entry); nullopt
// for bytes that are not a valid profile or a profile without one.
std::optional<QString> iccProfileDescription(const void* profile, std::size_t size);

}  // namespace image_metadata
