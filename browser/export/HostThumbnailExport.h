// The host's renderings of picture boxes as PNG files in the thumbnail
// folder, and their outcome on the picture records. Main thread only (host
// calls and the lists).
#pragma once

#include "core/DisplayPictureList.h"
#include "core/PicInfo.h"
#include "platform/Result.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

struct HostGroups;

// "nodisk_N.png" for a picture without a disk file, else "thumbnail_N.png",
// with N the record's full-list index plus 1.
QString hostThumbnailFileName(long fullListIndex, long pictureStatus);

// Renders box `boxID` into the PNG file `pngPath`.
using BoxExporter = std::function<Result<void>(long boxID, const QString& pngPath)>;

// The three lists with their counts in use.
struct HostThumbnailLists {
    std::vector<PicInfo>& full;
    long fullCount;
    DisplayPictureList& display;
    long displayCount;
    std::vector<PicInfo>& tools;
    long toolsCount;
};

// The pictures of the display list marked for a host rendering, in list order.
QList<long> picturesWantingHostThumbnails(const DisplayPictureList& display, long displayCount);

// Marks the display entries of `pictureIDs` for a host rendering. Only an
// entry not yet marked, rendered or failed takes the mark: a mark asked by a
// paint before the pass reached the picture must not undo the outcome the
// pass recorded since, as the pass tries each picture once.
void markWantingHostThumbnails(DisplayPictureList& display, long displayCount, const QSet<long>& pictureIDs);

// Exports every full-list record with `pictureID` into `folder` and records
// each outcome (recordHostThumbnail). With no folder every export fails.
void exportHostThumbnailsForPicture(long pictureID, const HostThumbnailLists& lists, const QString& folder,
                                    const BoxExporter& exporter);

// Full-list record `fullIndex` gets the rendering `fileName` (ready), or with
// an empty name the failed state; the display and tools entries with its
// picture id take the same.
void recordHostThumbnail(const HostThumbnailLists& lists, long fullIndex, const QString& fileName);

// The host's PNG export of one picture box, with the host's system flag
// cleared around it. A failure when the host has no PNG filter, the box is no
// picture box, the folder of `pngPath` does not exist or the export fails.
Result<void> exportBoxThumbnail(const HostGroups& host, long boxID, const QString& pngPath);
