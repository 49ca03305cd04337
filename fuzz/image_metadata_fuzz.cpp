// Feeds arbitrary bytes, as a picture file, to the property reading and every
// metadata row reader: they must never crash, hang or read out of bounds, and
// without properties every property row must show "-". The bytes go through a
// file because pictures are read by path, as the info panel gives them.
#include "platform/metadata/ImageMetadataDesktop.h"
#include "platform/metadata/ImageMetadataReaders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

const QString& scratchPath() {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("lumora-image-metadata-fuzz-%1.jpg").arg(::getpid()));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace image_metadata;
    const QString& path = scratchPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        file.write(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    using PropertyReader = QString (*)(const ImageProperties*);
    static constexpr PropertyReader kPropertyReaders[] = {
        getImageICCProfile, creationDateString, cameraMakeString, cameraModelString, fNumberString,
        focalLengthString,  isoSpeedString,     exposureString,   apertureString,    latitudeString,
        longitudeString,    copyrightString,    softwareString,   keywordsString,    stateString,
        countryString,      instructionsString};
    using PathReader = QString (*)(const QString&);
    static constexpr PathReader kDesktopReaders[] = {titleString, headlineString,  descriptionString,
                                                     cityString,  whereFromString, finderCommentsString};
    const std::optional<ImageProperties> properties = readImageProperties(path);
    const ImageProperties* found = properties ? &*properties : nullptr;
    for (PropertyReader reader : kPropertyReaders) {
        // Without properties every row is the placeholder.
        if (reader(found) != QLatin1String("-") && !found) std::abort();
    }
    for (PathReader reader : kDesktopReaders) reader(path);
    return 0;
}
