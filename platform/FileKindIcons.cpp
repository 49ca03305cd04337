#include "platform/FileKindIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

// Installed themes that draw kinds of files, the richer first.
const QStringList kKindThemes = {QStringLiteral("breeze"), QStringLiteral("Adwaita")};

// The file of icon `name` among the kinds' folders of installed theme
// `theme`, the largest size first; empty when the theme has none.
QString themeIconFile(const QString& theme, const QString& name) {
    const QStringList themeFolders = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("icons/") + theme, QStandardPaths::LocateDirectory);
    for (const QString& themeFolder : themeFolders) {
        const QSettings index(QDir(themeFolder).filePath(QStringLiteral("index.theme")), QSettings::IniFormat);
        QStringList folders = index.value(QStringLiteral("Icon Theme/Directories")).toStringList();
        const auto size = [&index](const QString& folder) {
            return index.value(folder + QStringLiteral("/Size")).toInt();
        };
        std::stable_sort(folders.begin(), folders.end(),
                         [&](const QString& a, const QString& b) { return size(a) > size(b); });
        for (const QString& folder : folders) {
            if (index.value(folder + QStringLiteral("/Context")).toString() != QLatin1String("MimeTypes")) continue;
            for (const char* extension : {".svg", ".png"}) {
                const QString file =
                    QDir(themeFolder).filePath(folder + QLatin1Char('/') + name + QLatin1String(extension));
                if (QFileInfo(file).isFile()) return file;
            }
        }
    }
    return {};
}

QIcon installedKindIcon(const QMimeType& kind) {
    for (const QString& theme : kKindThemes)
        for (const QString& name : {kind.iconName(), kind.genericIconName()})
            if (const QString file = themeIconFile(theme, name); !file.isEmpty()) return QIcon(file);
    return {};
}

}  // namespace

QIcon fileKindIcon(const QString& path) {
    const QMimeType kind = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QIcon desktop = QIcon::fromTheme(kind.iconName(), QIcon::fromTheme(kind.genericIconName()));
    if (!desktop.isNull()) return desktop;
    // Read once per kind: the theme's folders do not change while we run.
    static QHash<QString, QIcon> installed;
    auto found = installed.find(kind.name());
    if (found == installed.end()) found = installed.insert(kind.name(), installedKindIcon(kind));
    return *found;
}

}  // namespace platform
