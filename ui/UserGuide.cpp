/*
 * Finds the guide in the host's resources folder and opens it, through the opener in the services
 * if one is set and through the desktop otherwise.
 */
#include "ui/UserGuide.h"

#include "core/host/HostAccess.h"
#include "ui/PluginServices.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

// A host without the function group or the function, a failed call, an empty folder and a missing
// file all give nullopt, so launchUserGuide reports them alike with code -10000. Code -10001 means
// the file was found but the opener returned false.
std::optional<QString> userGuidePath(const HostGroups& host) {
    if (!host.xtapp_funchndl || !host.xtapp_funchndl->resourcesFolder) return std::nullopt;
    XTHostString* folder = nullptr;
    const XTError error = host.xtapp_funchndl->resourcesFolder(&folder);
    const QString folderPath = TakeHostString(host, folder);  // released even when the call failed
    if (error != 0 || folderPath.isEmpty()) return std::nullopt;
    const QFileInfo guide(QDir(folderPath).filePath(QString::fromLatin1(kUserGuideFileName)));
    if (!guide.isFile()) return std::nullopt;
    return guide.absoluteFilePath();
}

Result<void> launchUserGuide(const HostGroups& host, const PluginServices& services) {
    const std::optional<QString> path = userGuidePath(host);
    if (!path)
        return Failure{-10000, QStringLiteral("The file \"%1\" is not among the application's resources.")
                                   .arg(QString::fromLatin1(kUserGuideFileName))};
    const QUrl url = QUrl::fromLocalFile(*path);
    const bool opened = services.userGuideOpener ? services.userGuideOpener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        return Failure{-10001,
                       QStringLiteral("No application could open \"%1\".").arg(QDir::toNativeSeparators(*path))};
    return {};
}
