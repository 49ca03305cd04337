/*
 * Works out the bundle folder from a path set by hand or else from the library that contains this
 * code, and builds resource paths on it; an empty string means it was not found.
 */
#include "platform/PluginBundle.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {
// Set by tests and tools that run the plug-in code outside its bundle.
QString& OverriddenPath() {
    static QString path;
    return path;
}
}  // namespace

QString PluginBundlePath() {
    if (!OverriddenPath().isEmpty()) return OverriddenPath();
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&PluginBundlePath), &info) == 0 || !info.dli_fname) return {};
    QDir dir = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();  // Contents/Linux
    // /x/B/Contents/Linux becomes /x/B/Contents, then /x/B.
    if (!dir.cdUp() || !dir.cdUp()) return {};
    return dir.absolutePath();
}

void SetPluginBundlePath(const QString& path) {
    // An empty path brings back the dladdr lookup.
    OverriddenPath() = path;
}

QString PluginResourcePath(const QString& name) {
    const QString bundle = PluginBundlePath();
    return bundle.isEmpty() ? QString() : bundle + QStringLiteral("/Contents/Resources/") + name;
}
