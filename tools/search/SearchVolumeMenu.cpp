/*
 * Builds the volume pop-up's items as plain values, checks a stored row against them and makes the
 * related texts. Rows are positions in the whole list, separators and header included: with two
 * volumes they are rows 3 and 4, and iCloud Drive is row 6.
 */
#include "tools/search/SearchVolumeMenu.h"

#include <QDir>

QList<VolumeMenuItem> BuildVolumeMenu(const QStringList& volumePaths, const QStringList& volumeNames,
                                      bool hasICloudDrive, const QString& iCloudPath, const QString& iCloudName) {
    using Kind = VolumeMenuItem::Kind;
    QList<VolumeMenuItem> items;
    items.append(
        {Kind::AllVolumes, QStringLiteral("All mounted volumes (%1 total)").arg(volumePaths.size()), {}, true});
    items.append({Kind::Separator, {}, {}, false});
    items.append({Kind::Header, QStringLiteral("Mounted Volumes:"), {}, false});
    for (qsizetype i = 0; i < volumePaths.size(); ++i) {
        // A volume without a name in the shorter list shows its path.
        const QString name = i < volumeNames.size() ? volumeNames[i] : volumePaths[i];
        items.append({Kind::Volume, QStringLiteral("  %1").arg(name), volumePaths[i], true});
    }
    if (hasICloudDrive) {
        items.append({Kind::Separator, {}, {}, false});
        items.append({Kind::ICloudDrive, iCloudName, iCloudPath, true});
    }
    return items;
}

long ValidVolumeRow(long storedRow, const QList<VolumeMenuItem>& items) {
    // The range is tested before the item is read. Rows 1 and 2, the separator and the header,
    // fall back to 0.
    if (storedRow >= 0 && storedRow < items.size() && items[storedRow].selectable()) return storedRow;
    return 0;
}

QString AllMountedVolumesString(const QStringList& volumeNames, long volumeCount) {
    // A negative length would make mid() return the whole list, so it is raised to 0, which gives
    // an empty text.
    return volumeNames.mid(0, std::max(0L, volumeCount)).join(QStringLiteral(", "));
}

QString ICloudDrivePath(const QString& homeFolder) {
    return QDir(homeFolder).filePath(QStringLiteral("Library/Mobile Documents/com~apple~CloudDocs"));
}
