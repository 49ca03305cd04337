/*
 * Turns one picture's properties into the texts of the information panel. loadImageEXIFDictionary
 * fills a single shared record, and the path-taking readers draw on that record, so it has to be
 * loaded for the right picture first. Small helpers pick a field and supply "-" when the record or
 * the value is absent, while the format functions at the end work on plain values and need no
 * record.
 */
#include "browser/ImageMetadataReaders.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace image_metadata {
namespace {

std::optional<ImageProperties> gImageMetadataDict;

const QString kNoValue = QStringLiteral("-");

// The member pointer names the field to show, so one function serves all plain text rows. Text
// that is present but empty is returned as it is, not as "-".
QString textOrDash(std::optional<QString> ImageProperties::*field) {
    if (!gImageMetadataDict) return kNoValue;
    const std::optional<QString>& text = (*gImageMetadataDict).*field;
    return text ? *text : kNoValue;
}

// The numbers are shown as single-precision values, as the panel always has.
QString numberOrDash(std::optional<double> ImageProperties::*field, const char* format) {
    if (!gImageMetadataDict) return kNoValue;
    const std::optional<double>& number = (*gImageMetadataDict).*field;
    // Four significant digits turn 5.65685 into "5.657" under "%.4g"; "%.2fmm" shows 50 as
    // "50.00mm".
    return number ? QString::asprintf(format, double(float(*number))) : kNoValue;
}

// A missing reference still leaves the coordinate shown, but a reference without a value gives
// "-".
QString coordinateOrDash(std::optional<double> ImageProperties::*value,
                         std::optional<QString> ImageProperties::*reference) {
    if (!gImageMetadataDict) return kNoValue;
    const std::optional<double>& degrees = (*gImageMetadataDict).*value;
    return degrees ? formatCoordinate(*degrees, (*gImageMetadataDict).*reference) : kNoValue;
}

}  // namespace

void loadImageEXIFDictionary(const QString& path) {
    // Emptied before reading, so the old picture's values are released first and cannot linger if
    // the read does not complete.
    gImageMetadataDict.reset();
    gImageMetadataDict = readImageProperties(path);
}

const ImageProperties* loadedImageProperties() {
    // The pointer leads into the shared record, so it must not be kept across the next load.
    return gImageMetadataDict ? &*gImageMetadataDict : nullptr;
}

QString getImageICCProfile(const QString&) {
    return textOrDash(&ImageProperties::profileName);
}

QString creationDateString(const QString&) {
    if (!gImageMetadataDict || !gImageMetadataDict->dateTimeOriginal) return kNoValue;
    return formatOriginalDate(*gImageMetadataDict->dateTimeOriginal);
}

QString cameraMakeString(const QString&) {
    if (gImageMetadataDict && gImageMetadataDict->lensMake) return *gImageMetadataDict->lensMake;
    return textOrDash(&ImageProperties::make);
}

QString cameraModelString(const QString&) {
    if (gImageMetadataDict && gImageMetadataDict->lensModel) return *gImageMetadataDict->lensModel;
    return textOrDash(&ImageProperties::model);
}

QString fNumberString(const QString&) {
    return numberOrDash(&ImageProperties::fNumber, "%.4g");
}
QString focalLengthString(const QString&) {
    return numberOrDash(&ImageProperties::focalLength, "%.2fmm");
}
QString apertureString(const QString&) {
    return numberOrDash(&ImageProperties::apertureValue, "%.4g");
}

QString isoSpeedString(const QString&) {
    // The list may be present yet empty, and front() on an empty list is undefined. Of several
    // ratings the first is shown.
    if (!gImageMetadataDict || !gImageMetadataDict->isoSpeedRatings || gImageMetadataDict->isoSpeedRatings->empty())
        return kNoValue;
    return QString::asprintf("%li", gImageMetadataDict->isoSpeedRatings->front());
}

QString exposureString(const QString&) {
    if (!gImageMetadataDict || !gImageMetadataDict->exposureTime) return kNoValue;
    return formatExposureTime(*gImageMetadataDict->exposureTime);
}

QString latitudeString(const QString&) {
    return coordinateOrDash(&ImageProperties::latitude, &ImageProperties::latitudeRef);
}
QString longitudeString(const QString&) {
    return coordinateOrDash(&ImageProperties::longitude, &ImageProperties::longitudeRef);
}

QString copyrightString(const QString&) {
    return textOrDash(&ImageProperties::copyrightNotice);
}
QString softwareString(const QString&) {
    return textOrDash(&ImageProperties::software);
}
QString stateString(const QString&) {
    return textOrDash(&ImageProperties::provinceState);
}
QString countryString(const QString&) {
    return textOrDash(&ImageProperties::countryPrimaryLocationName);
}
QString instructionsString(const QString&) {
    return textOrDash(&ImageProperties::specialInstructions);
}

QString keywordsString(const QString&) {
    if (!gImageMetadataDict || !gImageMetadataDict->keywords) return kNoValue;
    return joinKeywords(*gImageMetadataDict->keywords);
}

QString formatOriginalDate(const QString& exifDate) {
    // The text must fit the pattern and be a real date: "0000:00:00 00:00:00" has no month 0 and
    // ends as "-".
    const QDateTime date = QDateTime::fromString(exifDate, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!date.isValid()) return kNoValue;
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString formatExposureTime(double seconds) {
    const float time = float(seconds);
    // NaN compares false with everything, so the sign test alone would let it through. An accepted
    // 0.004 goes on to become "1/250", and 6 becomes "6 s".
    if (!std::isfinite(time) || time <= 0) return kNoValue;  // "1/inf" helps nobody
    // The reciprocal of a long exposure would round to "1/0".
    if (time > 1) return QString::asprintf("%.4g s", double(time));
    return QString::asprintf("1/%.0f", double(1.0f / time));
}

QString formatCoordinate(double degrees, const std::optional<QString>& reference) {
    // Works in whole seconds of arc: 48.858 gives 175888, which splits into 48 degrees and a rest
    // of 3088, then 51 minutes and 28 seconds.
    const float product = float(degrees) * 3600.0f;
    // Truncating a value beyond 64 bits is undefined; no real coordinate is.
    if (!std::isfinite(product) || std::fabs(product) >= 9.0e18f) return kNoValue;
    const std::int64_t totalSeconds = std::int64_t(product);
    // Quotient and remainder both carry the sign of a negative value, so each is made positive:
    // -33.5 gives 33° 30' 0". Only the reference letter can then tell the side.
    const std::int64_t wholeDegrees = std::llabs(totalSeconds / 3600);
    const std::int64_t rest = std::llabs(totalSeconds % 3600);
    const std::int64_t minutes = rest / 60;
    const std::int64_t seconds = rest - 60 * minutes;
    const QString text = QString::asprintf("%lld° %lld' %lld\"", static_cast<long long>(wholeDegrees),
                                           static_cast<long long>(minutes), static_cast<long long>(seconds));
    return reference ? text + QLatin1Char(' ') + *reference : text;
}

QString joinKeywords(const QStringList& keywords) {
    // mid() stops at the end of a shorter list. A single empty keyword also joins to nothing and
    // so shows "-".
    const QString joined = keywords.mid(0, 101).join(QStringLiteral(", "));
    return joined.isEmpty() ? kNoValue : joined;
}

}  // namespace image_metadata
