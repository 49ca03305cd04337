// The picture-information pass: turns a placed record (a PicInfo with the box
// id and master spread the document walk set) into a full picture record from
// the host's facts and the file system. Main thread (host calls).
#pragma once

#include "core/InfoPassCache.h"
#include "core/PicInfo.h"

#include <xt/xtapi.h>

#include <QString>

class PictureInventory;
struct HostGroups;

// Reads the host's facts about the record's box into the record; a file's
// size is asked for once per path of the walk.
void GetPictureInfo(const HostGroups& host, PicInfo& record, InfoPassCache& cache);
// The box is a picture box whose picture has no disk file.
bool IsNoDiskPicture(const HostGroups& host, xtboxid box);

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
