#pragma once

// The items of the search panel's volume pop-up and the choices around it,
// as plain data so the order and the fall-back of the stored row are
// checked without a widget.

#include <QList>
#include <QString>
#include <QStringList>

struct VolumeMenuItem {
    enum class Kind { AllVolumes, Separator, Header, Volume, ICloudDrive };
    Kind kind = Kind::Separator;
    QString title;
    QString path;  // Volume and ICloudDrive only
    bool enabled = true;

    bool selectable() const { return enabled && kind != Kind::Separator; }
};

// Item 0 all volumes, a separator, the disabled header, one item per volume,
// and, when the iCloud Drive folder exists, a separator and that folder last.
QList<VolumeMenuItem> BuildVolumeMenu(const QStringList& volumePaths, const QStringList& volumeNames,
                                      bool hasICloudDrive, const QString& iCloudPath, const QString& iCloudName);

// The stored row when it names a selectable item, otherwise 0 (all volumes).
long ValidVolumeRow(long storedRow, const QList<VolumeMenuItem>& items);

// The names of the first `volumeCount` volumes joined with ", ".
QString AllMountedVolumesString(const QStringList& volumeNames, long volumeCount);

// The iCloud Drive folder inside a home folder.
QString ICloudDrivePath(const QString& homeFolder);
