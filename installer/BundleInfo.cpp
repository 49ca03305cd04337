/*
 * Judges a bundle by its folder name and its Contents/Info.json, read from disk anew on each call;
 * whatever cannot be read counts as no version, which hostMajorVersion turns into 0.
 */
#include "BundleInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace installer {

namespace {
QString infoFile(const QString& bundlePath) {
    return bundlePath + QStringLiteral("/Contents/Info.json");
}
}  // namespace

bool isPackage(const QString& path) {
    const QFileInfo info(path);
    // isDir follows links, so a link to a package folder passes too.
    if (!info.isDir()) return false;
    const QString name = info.fileName();
    if (!name.endsWith(QLatin1String(".app")) && !name.endsWith(QLatin1String(".xnt"))) return false;
    return QFileInfo(infoFile(path)).isFile();
}

std::optional<QString> bundleVersion(const QString& bundlePath) {
    QFile file(infoFile(bundlePath));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // Text that is not valid JSON gives an empty object, so the lookup finds no string and the
    // result is none.
    const QJsonValue value = doc.object().value(QLatin1String("version"));
    if (!value.isString()) return std::nullopt;
    return value.toString();
}

int majorVersionOf(const QString& versionText) {
    // Single digits first, so "6".."9" win over nothing; "1".."5" are never
    // tried alone, which keeps "2" or "5.0" at 0 while "21.0" still gives 21.
    for (int major = 6; major <= 25; ++major) {
        // "18.0.0" fails 6 to 17 and matches 18; "26.1" matches nothing and gives 0.
        if (versionText.startsWith(QString::number(major))) return major;
    }
    return 0;
}

int hostMajorVersion(const QString& bundlePath) {
    const std::optional<QString> version = bundleVersion(bundlePath);
    return version ? majorVersionOf(*version) : 0;
}

}  // namespace installer
