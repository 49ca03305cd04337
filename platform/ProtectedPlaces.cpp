#include "platform/ProtectedPlaces.h"

#include <QStringList>

namespace platform {
namespace {

bool isSystemTopFolder(const QString& name) {
    static const QStringList kSystemFolders{QStringLiteral("etc"),  QStringLiteral("usr"),  QStringLiteral("bin"),
                                            QStringLiteral("sbin"), QStringLiteral("boot"), QStringLiteral("dev"),
                                            QStringLiteral("proc"), QStringLiteral("sys")};
    // lib, lib32, lib64, libx32, …
    return kSystemFolders.contains(name) || name.startsWith(QLatin1String("lib"));
}

// The first component of `path` below `folder`, or a null string when
// `path` is not `folder` itself or below it.
QString firstComponentBelow(const QString& path, const QString& folder) {
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (!path.startsWith(prefix)) return QString();
    const QString rest = path.mid(prefix.size());
    return rest.section(QLatin1Char('/'), 0, 0);
}

}  // namespace

ProtectedPlace ProtectedPlaceOfFolder(const QString& folder, const QString& home) {
    if (!folder.startsWith(QLatin1Char('/'))) return ProtectedPlace::None;
    // The shared-memory scratch space is everyone's, as /tmp is: no system file lies there.
    const QString shm = QStringLiteral("/dev/shm");
    const bool scratch = folder == shm || !firstComponentBelow(folder, shm).isNull();
    if (!scratch && isSystemTopFolder(firstComponentBelow(folder, QStringLiteral("/"))))
        return ProtectedPlace::SystemFolder;
    if (home.isEmpty() || home == QLatin1String("/")) return ProtectedPlace::None;
    const QString below = firstComponentBelow(folder, home);
    if (below.startsWith(QLatin1Char('.'))) return ProtectedPlace::HiddenHomeFolder;
    return ProtectedPlace::None;
}

ProtectedPlace ProtectedPlaceOfItem(const QString& path, const QString& home) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return ProtectedPlace::None;
    return ProtectedPlaceOfFolder(slash == 0 ? QStringLiteral("/") : path.left(slash), home);
}

}  // namespace platform
