/*
 * Reads a picture's embedded properties and desktop attributes into one record, then flattens that
 * record into display strings. The file's metadata is opened and parsed once, and the same image
 * serves both readers.
 */
#include "platform/metadata/ImageMetadataRecord.h"

#include "platform/metadata/ImageMetadataFile.h"
#include "platform/metadata/ImageMetadataReaders.h"

namespace image_metadata {

ImageMetadataRecord readImageMetadataRecord(const QString& path) {
    ImageMetadataRecord record;
    record.path = path;
    const std::unique_ptr<Exiv2::Image> image = openImageMetadata(path);
    if (image) record.properties = readImageProperties(*image);
    // Runs without an image too: a file exiv2 cannot read may still have a download origin or
    // comment.
    record.desktop = readDesktopAttributes(path, image.get());
    return record;
}

// The values carry no labels, so their order is the contract: whoever pairs them with row titles
// must change together with this list. Absent values stay in place as "-", keeping the length at
// 23.
QStringList metadataRowValues(const ImageMetadataRecord& record) {
    const ImageProperties* p = record.properties ? &*record.properties : nullptr;
    const DesktopAttributes& d = record.desktop;
    const QString none = QStringLiteral("-");
    return {
        getImageICCProfile(p),
        creationDateString(p),
        cameraMakeString(p),
        cameraModelString(p),
        fNumberString(p),
        focalLengthString(p),
        isoSpeedString(p),
        exposureString(p),
        apertureString(p),
        latitudeString(p),
        longitudeString(p),
        copyrightString(p),
        softwareString(p),
        keywordsString(p),
        d.title.value_or(none),
        d.headline.value_or(none),
        d.description.value_or(none),
        instructionsString(p),
        d.city.value_or(none),
        stateString(p),
        countryString(p),
        d.whereFrom.value_or(none),
        d.comment.value_or(none),
    };
}

}  // namespace image_metadata
