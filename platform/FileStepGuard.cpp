#include "platform/FileStepGuard.h"

#include "platform/ProtectedPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

namespace platform {
namespace {

// The path with every link and "." or ".." resolved, or an empty text when
// it names nothing.
QString realPathOf(const QString& path) {
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!resolved) return QString();
    const QString real = QFile::decodeName(resolved);
    std::free(resolved);
    return real;
}

// Every way a path can be spelled here: as named and as resolved (for a
// path that names nothing, its folder resolved).
QStringList spellingsOf(const QString& path) {
    const QString named = QDir::cleanPath(path);
    QStringList spellings{named};
    QString real = realPathOf(named);
    if (real.isEmpty()) {
        const QFileInfo info(named);
        const QString folder = realPathOf(info.path());
        if (!folder.isEmpty()) real = QDir::cleanPath(folder + QLatin1Char('/') + info.fileName());
    }
    if (!real.isEmpty() && real != named) spellings << real;
    return spellings;
}

FileStepRefusal refusalOfPlace(ProtectedPlace place) {
    switch (place) {
        case ProtectedPlace::SystemFolder:
            return FileStepRefusal::InSystemFolder;
        case ProtectedPlace::HiddenHomeFolder:
            return FileStepRefusal::InHiddenFolder;
        case ProtectedPlace::None:
            break;
    }
    return FileStepRefusal::None;
}

// The first protected place any spelling of the path lies in, against the
// home as named and as resolved.
template <typename PlaceOf>
FileStepRefusal placeRefusal(const QStringList& spellings, PlaceOf placeOf) {
    const QString home = QDir::cleanPath(QDir::homePath());
    QStringList homes{home};
    if (const QString real = realPathOf(home); !real.isEmpty() && real != home) homes << real;
    for (const QString& spelling : spellings)
        for (const QString& h : homes)
            if (const ProtectedPlace place = placeOf(spelling, h); place != ProtectedPlace::None)
                return refusalOfPlace(place);
    return FileStepRefusal::None;
}

// Pictures by the system's file types: images, and the page descriptions a
// layout places (PDF, PostScript, EPS, Illustrator).
bool isPictureType(const QMimeType& type) {
    if (type.name().startsWith(QLatin1String("image/"))) return true;
    for (const char* page : {"application/pdf", "application/postscript", "application/illustrator", "image/x-eps"})
        if (type.inherits(QLatin1String(page))) return true;
    return false;
}

}  // namespace

FileStepRefusal FileStepRefusalFor(const QString& path) {
    // Links are absolute; anything else would be taken against the working folder.
    if (!path.startsWith(QLatin1Char('/'))) return FileStepRefusal::NotAPictureFile;
    const QStringList spellings = spellingsOf(path);
    if (const FileStepRefusal place = placeRefusal(spellings, ProtectedPlaceOfItem); place != FileStepRefusal::None)
        return place;
    struct stat info {};
    if (::stat(QFile::encodeName(spellings.first()).constData(), &info) != 0)
        return errno == ENOENT ? FileStepRefusal::None : FileStepRefusal::NotAPictureFile;
    // A FIFO or a device is never opened to read its type.
    if (!S_ISREG(info.st_mode)) return FileStepRefusal::NotAPictureFile;
    // A picture by the name or by the content of the file a step would take
    // (the resolved one), as the host tells one; the name first, as it costs
    // no reading.
    const QMimeDatabase types;
    const QString file = spellings.last();
    if (isPictureType(types.mimeTypeForFile(file, QMimeDatabase::MatchExtension))) return FileStepRefusal::None;
    if (isPictureType(types.mimeTypeForFile(file, QMimeDatabase::MatchContent))) return FileStepRefusal::None;
    return FileStepRefusal::NotAPictureFile;
}

FileStepRefusal DestinationRefusalFor(const QString& folder) {
    if (!folder.startsWith(QLatin1Char('/'))) return FileStepRefusal::None;
    return placeRefusal(spellingsOf(folder), ProtectedPlaceOfFolder);
}

QString FileStepRefusalText(FileStepRefusal refusal) {
    switch (refusal) {
        case FileStepRefusal::NotAPictureFile:
            return QStringLiteral("Not a picture file");
        case FileStepRefusal::InSystemFolder:
            return QStringLiteral("In a system folder");
        case FileStepRefusal::InHiddenFolder:
            return QStringLiteral("In a hidden folder");
        case FileStepRefusal::None:
            break;
    }
    return QString();
}

Result<void> CheckFileStep(const QString& path) {
    switch (FileStepRefusalFor(path)) {
        case FileStepRefusal::NotAPictureFile:
            return Failure{EPERM, QStringLiteral("Error: not a picture file; it was left as it is")};
        case FileStepRefusal::InSystemFolder:
            return Failure{EPERM, QStringLiteral("Error: the file is in a system folder; it was left as it is")};
        case FileStepRefusal::InHiddenFolder:
            return Failure{EPERM, QStringLiteral("Error: the file is in a hidden folder; it was left as it is")};
        case FileStepRefusal::None:
            break;
    }
    return Success();
}

Result<void> CheckDestinationFolder(const QString& folder) {
    if (DestinationRefusalFor(folder) == FileStepRefusal::None) return Success();
    return Failure{EPERM, QStringLiteral("Error: the destination is a system or hidden folder")};
}

}  // namespace platform
