/*
 * Finds plug-in bundles in a list of folders and starts them through the host. loadPlugins() works
 * in two passes: it gathers the bundles from the folders, then loads them in the order found, so
 * earlier folders take precedence. The other two functions work out folder paths and do not check
 * that they exist.
 */
#include "PluginStartup.h"

#include "Host.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <cstdio>

namespace xthost::shell {

namespace {

void warn(const QString& message) {
    std::fprintf(stderr, "xthost: %s\n", message.toUtf8().constData());
}

}  // namespace

QString userXTensionsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Quark/QuarkXPress 2027/XTensions");
}

QString bundleXTensionsFolder(const QString& programFolder) {
    // Cleaning drops a trailing slash, which would defeat the suffix test.
    // "/opt/X.app/Contents/Linux/" thus ends as "/opt/X.app/Contents/Plugins/XTensions".
    const QString folder = QDir::cleanPath(programFolder);
    if (!folder.endsWith(QLatin1String(".app/Contents/Linux"))) return {};
    return QDir::cleanPath(folder + QStringLiteral("/../Plugins/XTensions"));
}

int loadPlugins(const QStringList& xtensionsFolders) {
    std::vector<PluginBundle> bundles;
    QSet<QString> identifiers;
    for (int i = 0; i < xtensionsFolders.size(); ++i) {
        const QString& folder = xtensionsFolders[i];
        if (!QFileInfo(folder).isDir()) {
            // Only the first folder is required, so only its absence is reported.
            if (i == 0) warn(QStringLiteral("no XTensions folder at \"%1\"").arg(QDir::toNativeSeparators(folder)));
            continue;
        }
        QStringList problems;
        for (PluginBundle& bundle : Host::findPlugins(folder, &problems)) {
            // Also skips a repeated identifier within one folder.
            if (identifiers.contains(bundle.identifier)) continue;
            identifiers.insert(bundle.identifier);
            // The identifier must be stored before this move, which may empty the bundle.
            bundles.push_back(std::move(bundle));
        }
        for (const QString& problem : problems) warn(problem);
    }

    int started = 0;
    for (const PluginBundle& bundle : bundles) {
        QString error;
        const int32_t status = Host::instance().loadPlugin(bundle, &error);
        // Zero means started; any other status is reported and the loop goes on.
        if (status == 0) {
            ++started;
            continue;
        }
        QString message = QStringLiteral("plug-in \"%1\" did not start (status %2)")
                              .arg(QFileInfo(bundle.bundlePath).fileName())
                              .arg(status);
        if (!error.isEmpty()) message += QStringLiteral(": ") + error;
        warn(message);
    }
    return started;
}

}  // namespace xthost::shell
