#pragma once

// The image-property rows of the info panel's "Image Metadata" group. The
// loader reads one picture's properties; each reader then turns one of them
// into its display text, "-" when the picture has no such value. Main thread.
//
// Every reader takes the picture's path so that the panel can keep all its
// metadata rows, these and the desktop attributes alike, in one table of
// QString (*)(const QString&). The readers here use what the loader read and
// not the path.

#include "browser/ImageMetadataProperties.h"

#include <QString>

#include <optional>

namespace image_metadata {

// Replaces the properties the readers use with those of the file at path;
// afterwards there are none when it cannot be read as an image.
void loadImageEXIFDictionary(const QString& path);
// What the readers use: nullptr before any load and after a failed one.
const ImageProperties* loadedImageProperties();

QString getImageICCProfile(const QString& path);
QString creationDateString(const QString& path);
QString cameraMakeString(const QString& path);
QString cameraModelString(const QString& path);
QString fNumberString(const QString& path);
QString focalLengthString(const QString& path);
QString isoSpeedString(const QString& path);
QString exposureString(const QString& path);
QString apertureString(const QString& path);
QString latitudeString(const QString& path);
QString longitudeString(const QString& path);
QString copyrightString(const QString& path);
QString softwareString(const QString& path);
QString keywordsString(const QString& path);
QString stateString(const QString& path);
QString countryString(const QString& path);
QString instructionsString(const QString& path);

// The same readers over properties already read (nullptr: none), for a
// record read away from the main thread.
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
