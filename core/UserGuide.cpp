/*
 * Finds the user guide in the host's resources folder and opens it, through an installed opener if
 * there is one and otherwise through the desktop's default handler. When the host gives no folder,
 * or the guide is not a file in it, launching does nothing.
 */
#include "core/UserGuide.h"

#include "core/HostAccess.h"
#include "core/LumoraPlugin.h"
#include "core/PluginServices.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {
// Returns a reference to the plug-in's own slot, so assigning to the result installs the opener.
std::function<bool(const QUrl&)>& Opener() {
    return LumoraPlugin::instance().services().userGuideOpener;
}
}  // namespace

void setUserGuideOpener(std::function<bool(const QUrl&)> opener) {
    Opener() = std::move(opener);
}

std::optional<QString> userGuidePath() {
    if (!HostFunctions().xtapp_funchndl || !HostFunctions().xtapp_funchndl->resourcesFolder) return std::nullopt;
    XTHostString* folder = nullptr;
    const XTError error = HostFunctions().xtapp_funchndl->resourcesFolder(&folder);
    const QString folderPath = TakeHostString(folder);  // released even when the call failed
    if (error != 0 || folderPath.isEmpty()) return std::nullopt;
    const QFileInfo guide(QDir(folderPath).filePath(QString::fromLatin1(kUserGuideFileName)));
    if (!guide.isFile()) return std::nullopt;
    return guide.absoluteFilePath();
}

void launchUserGuide() {
    const std::optional<QString> path = userGuidePath();
    if (!path) return;
    const QUrl url = QUrl::fromLocalFile(*path);
    if (Opener())
        Opener()(url);
    else
        QDesktopServices::openUrl(url);
}
