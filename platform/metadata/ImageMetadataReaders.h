#pragma once

// The image-property rows of the info panel's "Image Metadata" group: each
// reader turns one of a picture's properties (readImageProperties, nullptr
// when there are none) into its display text, "-" when the picture has no
// such value. Any thread: the readers keep nothing between calls.

#include "platform/metadata/ImageMetadataProperties.h"

#include <QString>

#include <optional>

namespace image_metadata {

QString getImageICCProfile(const ImageProperties* properties);
QString creationDateString(const ImageProperties* properties);
// TIFF Make/Model, else the lens's maker and name when the file has no camera.
QString cameraMakeString(const ImageProperties* properties);
QString cameraModelString(const ImageProperties* properties);
QString fNumberString(const ImageProperties* properties);
QString focalLengthString(const ImageProperties* properties);
QString isoSpeedString(const ImageProperties* properties);
QString exposureString(const ImageProperties* properties);
QString apertureString(const ImageProperties* properties);
QString latitudeString(const ImageProperties* properties);
QString longitudeString(const ImageProperties* properties);
QString copyrightString(const ImageProperties* properties);
QString softwareString(const ImageProperties* properties);
QString keywordsString(const ImageProperties* properties);
QString stateString(const ImageProperties* properties);
QString countryString(const ImageProperties* properties);
QString instructionsString(const ImageProperties* properties);

// The formats behind the readers.

// "yyyy:MM:dd HH:mm:ss" in the default locale's short date and short time;
// "-" when the text is no such date.
QString formatOriginalDate(const QString& exifDate);
// "1/250" for 0.004 s; a time that is no such fraction, and a second or
// longer, in seconds ("6 s", "1.5 s", "0.8 s"); "-" for a time that is not
// positive.
QString formatExposureTime(double seconds);
// Whole degrees, minutes and seconds of the magnitude (fractions of a second
// dropped), then the reference letter when there is one: 48° 51' 29" N.
QString formatCoordinate(double degrees, const std::optional<QString>& reference);
// The first 101 keywords joined by ", "; "-" when that is empty.
QString joinKeywords(const QStringList& keywords);

}  // namespace image_metadata
