#pragma once

// Everything the "Image Metadata" group shows of one picture file, read in
// one pass: the file is opened once (within the metadata read budget) for its
// image properties and embedded desktop texts, and its extended attributes
// are read beside it. Plain data, made on any thread.

#include "platform/metadata/ImageMetadataDesktop.h"
#include "platform/metadata/ImageMetadataProperties.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace image_metadata {

struct ImageMetadataRecord {
    QString path;
    std::optional<ImageProperties> properties;  // nullopt: not readable as an image
    DesktopAttributes desktop;
};

ImageMetadataRecord readImageMetadataRecord(const QString& path);

// The 23 values of the group's rows in their order, "-" for each missing one.
QStringList metadataRowValues(const ImageMetadataRecord& record);

}  // namespace image_metadata
