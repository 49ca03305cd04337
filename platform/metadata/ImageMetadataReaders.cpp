/*
 * Turns the optional fields of an ImageProperties into display text, with "-" standing for a null
 * pointer, an absent field or a value that cannot be shown. Plain texts and numbers go through
 * small helpers that take a pointer to member, so each reader only names its field and, for
 * numbers, a printf format. Dates, exposure times, coordinates and keywords go on to the public
 * format functions, which can also be called without an ImageProperties.
 */
#include "platform/metadata/ImageMetadataReaders.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace image_metadata {
namespace {

const QString kNoValue = QStringLiteral("-");

QString textOrDash(const ImageProperties* p, std::optional<QString> ImageProperties::*field) {
    if (!p) return kNoValue;
    const std::optional<QString>& text = p->*field;
    return text ? *text : kNoValue;
}

// The numbers are shown as single-precision values, as the panel always has.
QString numberOrDash(const ImageProperties* p, std::optional<double> ImageProperties::*field, const char* format) {
    if (!p) return kNoValue;
    const std::optional<double>& number = p->*field;
    // The few digits in the formats hide the float's rounding: 2.8 becomes about 2.79999995 and
    // "%.4g" still prints "2.8".
    return number ? QString::asprintf(format, double(float(*number))) : kNoValue;
}

QString coordinateOrDash(const ImageProperties* p, std::optional<double> ImageProperties::*value,
                         std::optional<QString> ImageProperties::*reference) {
    if (!p) return kNoValue;
    const std::optional<double>& degrees = p->*value;
    // The coordinate decides alone: without it a stored reference is not shown, and without a
    // reference the coordinate still is.
    return degrees ? formatCoordinate(*degrees, p->*reference) : kNoValue;
}

}  // namespace

QString getImageICCProfile(const ImageProperties* p) {
    return textOrDash(p, &ImageProperties::profileName);
}
QString creationDateString(const ImageProperties* p) {
    if (!p || !p->dateTimeOriginal) return kNoValue;
    return formatOriginalDate(*p->dateTimeOriginal);
}
QString cameraMakeString(const ImageProperties* p) {
    // The camera's own make only: a lens's maker is no camera.
    return textOrDash(p, &ImageProperties::make);
}
QString cameraModelString(const ImageProperties* p) {
    return textOrDash(p, &ImageProperties::model);
}
QString fNumberString(const ImageProperties* p) {
    return numberOrDash(p, &ImageProperties::fNumber, "%.4g");
}
// Two decimals are kept even when they are zero, so 50 shows as "50.00mm", whereas "%.4g" shows an
// f-number of 8 as "8".
QString focalLengthString(const ImageProperties* p) {
    return numberOrDash(p, &ImageProperties::focalLength, "%.2fmm");
}
QString isoSpeedString(const ImageProperties* p) {
    // The list can be present yet empty, and front() on an empty vector is undefined.
    if (!p || !p->isoSpeedRatings || p->isoSpeedRatings->empty()) return kNoValue;
    return QString::asprintf("%li", p->isoSpeedRatings->front());
}
QString exposureString(const ImageProperties* p) {
    if (!p || !p->exposureTime) return kNoValue;
    return formatExposureTime(*p->exposureTime);
}
QString apertureString(const ImageProperties* p) {
    return numberOrDash(p, &ImageProperties::apertureValue, "%.4g");
}
QString latitudeString(const ImageProperties* p) {
    return coordinateOrDash(p, &ImageProperties::latitude, &ImageProperties::latitudeRef);
}
QString longitudeString(const ImageProperties* p) {
    return coordinateOrDash(p, &ImageProperties::longitude, &ImageProperties::longitudeRef);
}
QString copyrightString(const ImageProperties* p) {
    return textOrDash(p, &ImageProperties::copyrightNotice);
}
QString softwareString(const ImageProperties* p) {
    return textOrDash(p, &ImageProperties::software);
}
QString keywordsString(const ImageProperties* p) {
    if (!p || !p->keywords) return kNoValue;
    return joinKeywords(*p->keywords);
}
QString stateString(const ImageProperties* p) {
    return textOrDash(p, &ImageProperties::provinceState);
}
QString countryString(const ImageProperties* p) {
    return textOrDash(p, &ImageProperties::countryPrimaryLocationName);
}
QString instructionsString(const ImageProperties* p) {
    return textOrDash(p, &ImageProperties::specialInstructions);
}

QString formatOriginalDate(const QString& exifDate) {
    // The whole text must match the pattern and name a real date, so a camera's unset "0000:00:00
    // 00:00:00" ends as "-".
    const QDateTime date = QDateTime::fromString(exifDate, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!date.isValid()) return kNoValue;
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString formatExposureTime(double seconds) {
    const float time = float(seconds);
    if (!std::isfinite(time) || time <= 0) return kNoValue;  // "1/inf" helps nobody
    // A fraction only where it is one: the reciprocal of a long exposure
    // rounds to "1/0", and 0.8 s is no "1/1".
    const float reciprocal = 1.0f / time;
    // The reciprocal may be off a whole number by 5% of itself. For 0.8 s it is 1.25, which is
    // 0.25 from 1 with only 0.0625 allowed, so seconds are shown; for 0.0166 s it is about 60.24,
    // within 3 of 60, giving "1/60". From a reciprocal of 10 upwards rounding never moves it
    // further than allowed, so such short times print as fractions.
    if (time < 1 && std::fabs(reciprocal - std::round(reciprocal)) <= 0.05f * reciprocal)
        return QString::asprintf("1/%.0f", double(reciprocal));
    return QString::asprintf("%.3g s", double(time));
}

QString formatCoordinate(double degrees, const std::optional<QString>& reference) {
    const float product = float(degrees) * 3600.0f;
    // Truncating a value beyond 64 bits is undefined; no real coordinate is.
    if (!std::isfinite(product) || std::fabs(product) >= 9.0e18f) return kNoValue;
    // For 48.8583 the product is about 175889.88, cut to 175889: 48 degrees leave 3089 seconds,
    // which are 51 minutes and 29 seconds.
    const std::int64_t totalSeconds = std::int64_t(product);
    const std::int64_t wholeDegrees = std::llabs(totalSeconds / 3600);
    // The remainder takes the sign of the total, so it needs its own llabs: -3661 gives -1 and
    // -61, shown as 1° 1' 1".
    const std::int64_t rest = std::llabs(totalSeconds % 3600);
    const std::int64_t minutes = rest / 60;
    const std::int64_t seconds = rest - 60 * minutes;
    const QString text = QString::asprintf("%lld° %lld' %lld\"", static_cast<long long>(wholeDegrees),
                                           static_cast<long long>(minutes), static_cast<long long>(seconds));
    return reference ? text + QLatin1Char(' ') + *reference : text;
}

QString joinKeywords(const QStringList& keywords) {
    // mid() stops at the end of a shorter list, and an empty list joins to an empty text, hence
    // the "-" below.
    const QString joined = keywords.mid(0, 101).join(QStringLiteral(", "));
    return joined.isEmpty() ? kNoValue : joined;
}

}  // namespace image_metadata
