// The picture-information pass: turns a placed record (a PicInfo with the box
// id and master spread the document walk set) into a full picture record from
// the host's facts and the file system. Main thread (host calls).
#pragma once

#include "core/PicInfo.h"

#include <xt/xtapi.h>

#include <QHash>
#include <QString>
#include <QTimeZone>

#include <optional>

class PictureInventory;
struct HostGroups;

// Reads the host's facts about the record's box into the record.
void GetPictureInfo(const HostGroups& host, PicInfo& record);
// The box is a picture box whose picture has no disk file.
bool IsNoDiskPicture(const HostGroups& host, xtboxid box);

// Caches that live for one walk: the default application and the file facts
// of a path are the same for every box that links the file.
struct InfoPassCache {
    struct AppFacts {
        bool found = false;
        QString path, name, version;
    };
    QHash<QString, AppFacts> applications;
    QHash<QString, long> firstRecordOfPath;  // duplicate marking in a full rebuild
    // The date format of the user's locale and the local time zone, worked
    // out once per walk rather than once per record.
    QString dateFormat;
    QTimeZone localZone = QTimeZone::systemTimeZone();
};

// The pass over full-list record i. In a full rebuild the duplicate marks
// are found against the earlier records; in a re-read of one picture the
// marks of the boxes that link its old or its new file are worked out again.
void RunInfoPass(PictureInventory& inventory, const HostGroups& host, long index, bool fullRebuild,
                 InfoPassCache& cache);

// Reads an EPS file's comments into the record (size, image data, fonts,
// colours); a file that cannot be read leaves the record as it is.
void ApplyEpsFile(PicInfo& record, const QString& path);

// Seconds since 1 January 1904 (UTC), as the host keeps dates.
QDateTime DateFromHostSeconds(double seconds);
