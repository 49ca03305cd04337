#include "platform/metadata/ImageMetadataProperties.h"

#include "platform/metadata/ImageMetadataFile.h"

#include <lcms2.h>

#include <cmath>

namespace image_metadata {
namespace {

// Degrees, minutes and seconds (as many as are written) as decimal degrees.
std::optional<double> gpsCoordinate(const Exiv2::ExifData& exif, const char* key) {
    const auto item = exif.findKey(Exiv2::ExifKey(key));
    if (item == exif.end() || item->count() == 0) return std::nullopt;
    double degrees = 0;
    double unit = 1;
    for (long i = 0; i < std::min(item->count(), 3L); ++i, unit *= 60) {
        const Exiv2::Rational part = item->value().toRational(i);
        if (!item->value().ok() || part.second == 0) return std::nullopt;
        degrees += double(part.first) / double(part.second) / unit;
    }
    return std::isfinite(degrees) ? std::optional(degrees) : std::nullopt;
}

std::optional<QStringList> iptcTexts(const Exiv2::IptcData& iptc, const char* key) {
    const Exiv2::IptcKey wanted(key);
    std::optional<QStringList> texts;
    for (const Exiv2::Iptcdatum& item : iptc) {
        if (item.record() != wanted.record() || item.tag() != wanted.tag()) continue;
        if (!texts) texts.emplace();
        texts->append(textFromMetadataBytes(item.toString()));
    }
    return texts;
}

std::optional<QString> embeddedProfileName(Exiv2::Image& image) {
    if (!image.iccProfileDefined()) return std::nullopt;
    const Exiv2::DataBuf* profile = image.iccProfile();
    if (profile->size_ <= 0) return std::nullopt;
    return iccProfileDescription(profile->pData_, std::size_t(profile->size_));
}

// The first value of a tag found by one of exiv2's easy-access readers, which
// look at the plain Exif tag first and then where cameras also keep it (maker
// notes, older tags), as a finite number; a zero denominator or a tag of the
// wrong type counts as absent.
using EasyAccessReader = Exiv2::ExifData::const_iterator (*)(const Exiv2::ExifData&);

std::optional<double> easyNumber(const Exiv2::ExifData& exif, EasyAccessReader reader) {
    const auto item = reader(exif);
    if (item == exif.end() || item->count() == 0) return std::nullopt;
    const Exiv2::Rational ratio = item->value().toRational(0);
    if (!item->value().ok() || ratio.second == 0) return std::nullopt;
    const double number = double(ratio.first) / double(ratio.second);
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// The ISO speed as the camera states it. exiv2's easy-access reader finds it
// in the plain tags or in a maker note, where some makers keep a coded value
// (Canon's shot info holds 160 for ISO 100): the value exiv2 interprets is
// the speed, the raw number only when exiv2 gives no number.
std::optional<std::vector<long>> isoSpeeds(const Exiv2::ExifData& exif) {
    const auto item = Exiv2::isoSpeed(exif);
    if (item == exif.end() || item->count() == 0) return std::nullopt;
    const QString shown = QString::fromStdString(item->print(&exif)).trimmed().section(QLatin1Char(' '), 0, 0);
    bool interpreted = false;
    const double value = shown.toDouble(&interpreted);
    if (interpreted && std::isfinite(value) && value >= 1 && value < 1e9) return std::vector<long>{std::lround(value)};
    const long speed = item->value().toLong(0);
    if (!item->value().ok() || speed <= 0) return std::nullopt;
    return std::vector<long>{speed};
}

ImageProperties propertiesOf(Exiv2::Image& image) {
    const Exiv2::ExifData& exif = image.exifData();
    const Exiv2::IptcData& iptc = image.iptcData();
    ImageProperties p;
    p.profileName = embeddedProfileName(image);

    p.dateTimeOriginal = exifText(exif, "Exif.Photo.DateTimeOriginal");
    p.fNumber = easyNumber(exif, Exiv2::fNumber);
    p.focalLength = easyNumber(exif, Exiv2::focalLength);
    p.isoSpeedRatings = isoSpeeds(exif);
    p.exposureTime = easyNumber(exif, Exiv2::exposureTime);
    p.apertureValue = easyNumber(exif, Exiv2::apertureValue);

    p.make = exifText(exif, "Exif.Image.Make");
    p.model = exifText(exif, "Exif.Image.Model");
    p.software = exifText(exif, "Exif.Image.Software");

    p.latitude = gpsCoordinate(exif, "Exif.GPSInfo.GPSLatitude");
    p.latitudeRef = exifText(exif, "Exif.GPSInfo.GPSLatitudeRef");
    p.longitude = gpsCoordinate(exif, "Exif.GPSInfo.GPSLongitude");
    p.longitudeRef = exifText(exif, "Exif.GPSInfo.GPSLongitudeRef");

    p.copyrightNotice = iptcText(iptc, "Iptc.Application2.Copyright");
    p.keywords = iptcTexts(iptc, "Iptc.Application2.Keywords");
    p.provinceState = iptcText(iptc, "Iptc.Application2.ProvinceState");
    p.countryPrimaryLocationName = iptcText(iptc, "Iptc.Application2.CountryName");
    p.specialInstructions = iptcText(iptc, "Iptc.Application2.SpecialInstructions");
    return p;
}

}  // namespace

std::optional<ImageProperties> readImageProperties(Exiv2::Image& image) {
    try {
        return propertiesOf(image);
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    }
    return std::nullopt;
}
std::optional<ImageProperties> readImageProperties(const QString& path) {
    const std::unique_ptr<Exiv2::Image> image = openImageMetadata(path);
    if (!image) return std::nullopt;
    return readImageProperties(*image);
}

std::optional<QString> iccProfileDescription(const void* profile, std::size_t size) {
    if (!profile || size == 0 || size > std::size_t(UINT32_MAX)) return std::nullopt;
    cmsHPROFILE handle = cmsOpenProfileFromMem(profile, cmsUInt32Number(size));
    if (!handle) return std::nullopt;
    std::optional<QString> description;
    const cmsUInt32Number bytes = cmsGetProfileInfo(handle, cmsInfoDescription, "en", "US", nullptr, 0);
    if (bytes > 0) {
        std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
        cmsGetProfileInfo(handle, cmsInfoDescription, "en", "US", text.data(),
                          cmsUInt32Number(text.size() * sizeof(wchar_t)));
        const QString name = QString::fromWCharArray(text.data()).trimmed();
        if (!name.isEmpty()) description = name;
    }
    cmsCloseProfile(handle);
    return description;
}

}  // namespace image_metadata
