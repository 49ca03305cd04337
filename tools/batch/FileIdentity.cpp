/*
 * Answers whether two paths are one file, by handing them to PathsAreTheSame, and whether two
 * extensions mean one kind, by normalising both and comparing their groups in a fixed table.
 */
#include "tools/batch/FileIdentity.h"

#include "tools/batch/RenamePaths.h"

#include <QHash>

bool FilesAreSame(const QString& a, const QString& b) {
    return PathsAreTheSame(a, b);
}

namespace {

QString normalisedExtension(const QString& extension) {
    QString text = extension.toLower().trimmed();
    // Trimming comes first, so " .JPG" becomes "jpg"; a second dot would stay.
    if (text.startsWith(QLatin1Char('.'))) text.remove(0, 1);
    return text;
}

// Each spelling → the first member of its group.
const QHash<QString, QString>& equivalenceGroups() {
    static const QHash<QString, QString> groups = {
        {QStringLiteral("tif"), QStringLiteral("tif")},  {QStringLiteral("tiff"), QStringLiteral("tif")},
        {QStringLiteral("jpg"), QStringLiteral("jpg")},  {QStringLiteral("jpeg"), QStringLiteral("jpg")},
        {QStringLiteral("htm"), QStringLiteral("htm")},  {QStringLiteral("html"), QStringLiteral("htm")},
        {QStringLiteral("aif"), QStringLiteral("aiff")}, {QStringLiteral("aiff"), QStringLiteral("aiff")},
        {QStringLiteral("mpg"), QStringLiteral("mpg")},  {QStringLiteral("mpeg"), QStringLiteral("mpg")},
    };
    return groups;
}

}  // namespace

bool ExtensionsAreEquivalent(const QString& a, const QString& b) {
    // Tested before normalising, since null and empty strings compare equal in Qt; an empty
    // non-null extension still matches ".".
    if (a.isNull() || b.isNull()) return false;
    const QString left = normalisedExtension(a);
    const QString right = normalisedExtension(b);
    // Settles extensions outside the table, such as "png" with "PNG".
    if (left == right) return true;
    const auto& groups = equivalenceGroups();
    const auto leftGroup = groups.constFind(left);
    // An unlisted right side yields an empty string, which equals no group: "jpeg" and "jpg" both
    // give "jpg", but "tif" against "png" fails.
    return leftGroup != groups.constEnd() && leftGroup.value() == groups.value(right);
}
