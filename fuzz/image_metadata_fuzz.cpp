// Feeds arbitrary bytes, as a picture file, to the metadata loader and every
// metadata row reader: they must never crash, hang or read out of bounds, and
// without properties every property row must show "-". The bytes go through a
// file because the readers take paths, as the info panel gives them.
#include "browser/ImageMetadataDesktop.h"
#include "browser/ImageMetadataReaders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    using Reader = QString (*)(const QString&);
    static constexpr Reader kPropertyReaders[] = {
        getImageICCProfile, creationDateString, cameraMakeString, cameraModelString, fNumberString,
        focalLengthString,  isoSpeedString,     exposureString,   apertureString,    latitudeString,
        longitudeString,    copyrightString,    softwareString,   keywordsString,    stateString,
        countryString,      instructionsString};
    static constexpr Reader kDesktopReaders[] = {titleString, headlineString,  descriptionString,
                                                 cityString,  whereFromString, finderCommentsString};
    loadImageEXIFDictionary(path);
    const bool loaded = loadedImageProperties() != nullptr;
    for (Reader reader : kPropertyReaders) {
        // Without properties every row is the placeholder.
        if (!loaded && reader(path) != QLatin1String("-")) std::abort();
    }
    for (Reader reader : kDesktopReaders) reader(path);
    return 0;
}
