/*
 * Gets PNG renderings of picture boxes from the host and keeps their outcome on the picture
 * records. A thumbnail state moves from normal preview to wanted, then to ready or failed:
 * markWantingHostThumbnails sets the mark, picturesWantingHostThumbnails collects the marked ids,
 * and exportHostThumbnailsForPicture runs the exporter and hands each outcome to
 * recordHostThumbnail. That outcome goes to the full-list record first and is then copied to the
 * display and tools entries with the same id. exportBoxThumbnail does the host calls for one box
 * and touches no record.
 */
#include "browser/export/HostThumbnailExport.h"

#include "browser/thumbnails/Thumbnails.h"
#include "core/host/HostGroups.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr uint32_t kPngFileType = XT_FOURCC('P', 'N', 'G', 'f');

template <typename List>
long inUse(const List& list, long count) {
    // A count that disagrees with its list never leads past the end: with 5 entries, a count of 8
    // gives 5 and a count of -1 gives 0.
    return std::clamp<long>(count, 0, long(list.size()));
}

Failure hostFailure(const QString& what, XTError status = 0) {
    // Status 0 becomes -1, so a failure without a host error still carries a nonzero code.
    return {status ? long(status) : -1, what};
}

}  // namespace

QString hostThumbnailFileName(long fullListIndex, long pictureStatus) {
    const char* format = pictureStatus == PictureStatusNoDiskFile ? "nodisk_%1.png" : "thumbnail_%1.png";
    return QString::fromLatin1(format).arg(fullListIndex + 1);
}

QList<long> picturesWantingHostThumbnails(const DisplayPictureList& display, long displayCount) {
    QList<long> wanted;
    for (long i = 0; i < inUse(display, displayCount); ++i)
        if (display[size_t(i)].thumbnailType == ThumbnailStateHostRenderWanted)
            wanted.append(display[size_t(i)].pictureID);
    return wanted;
}

void markWantingHostThumbnails(DisplayPictureList& display, long displayCount, const QSet<long>& pictureIDs) {
    for (long i = 0; i < inUse(display, displayCount); ++i) {
        PicInfo& entry = display[size_t(i)];
        if (entry.thumbnailType == ThumbnailStateNormalPreview && pictureIDs.contains(entry.pictureID))
            entry.thumbnailType = ThumbnailStateHostRenderWanted;
    }
}

void exportHostThumbnailsForPicture(long pictureID, const HostThumbnailLists& lists, const QString& folder,
                                    const BoxExporter& exporter) {
    for (long j = 0; j < inUse(lists.full, lists.fullCount); ++j) {
        const PicInfo& record = lists.full[size_t(j)];
        if (record.pictureID != pictureID) continue;
        const QString fileName = hostThumbnailFileName(j, record.pictureStatus);
        const QString path = hostThumbnailPath(folder, fileName);
        // The order of the tests matters: an empty path or an empty exporter counts as a failed
        // export without a call, and calling an empty std::function would throw.
        const bool exported = !path.isEmpty() && exporter && exporter(record.theboxid, path).ok();
        recordHostThumbnail(lists, j, exported ? fileName : QString());
    }
}

void recordHostThumbnail(const HostThumbnailLists& lists, long fullIndex, const QString& fileName) {
    if (fullIndex < 0 || fullIndex >= inUse(lists.full, lists.fullCount)) return;
    PicInfo& record = lists.full[size_t(fullIndex)];
    // The empty name stands for failure. Only the state changes then; the record keeps the file
    // name it had, and the copies below take that name too.
    if (fileName.isEmpty()) {
        record.thumbnailType = ThumbnailStateHostRenderFailed;
    } else {
        record.thumbnailType = ThumbnailStateHostRenderReady;
        record.thumbnailFileNameString = fileName;
    }
    // A display entry may be the record itself.
    const auto copyTo = [&record](auto& list, long count) {
        for (long i = 0; i < inUse(list, count); ++i) {
            PicInfo& entry = list[size_t(i)];
            if (&entry == &record || entry.pictureID != record.pictureID) continue;
            entry.thumbnailType = record.thumbnailType;
            entry.thumbnailFileNameString = record.thumbnailFileNameString;
        }
    };
    copyTo(lists.display, lists.displayCount);
    copyTo(lists.tools, lists.toolsCount);
}

Result<void> exportBoxThumbnail(const HostGroups& host, long boxID, const QString& pngPath) {
    if (!host.xtfilter_funchndl || !host.xtboxinfo_funchndl || !host.xtstr_funchndl || !host.xtfile_funchndl)
        return hostFailure(QStringLiteral("The host offers no picture export."));
    int16_t previousFlag = 0;
    // True only when the flag could be read and was nonzero. Otherwise it is neither cleared here
    // nor restored below, and a host without xtsys_funchndl can still export.
    const bool flagWasSet = host.xtsys_funchndl && host.xtsys_funchndl->flag(&previousFlag) == 0 && previousFlag != 0;
    if (flagWasSet) host.xtsys_funchndl->setFlag(0);

    // The work sits in a lambda so that each early return inside it still passes the restoring of
    // the flag below.
    const Result<void> result = [&]() -> Result<void> {
        int32_t filterId = 0;
        if (host.xtfilter_funchndl->findExportFilter(kPngFileType, &filterId) != 0 || filterId == 0)
            return hostFailure(QStringLiteral("The host has no PNG export."));
        if (!host.xtboxinfo_funchndl->isPictureBox(boxID)) return hostFailure(QStringLiteral("Not a picture box."));
        if (!QFileInfo(pngPath).absoluteDir().exists())
            return hostFailure(QStringLiteral("The thumbnail folder does not exist."));
        XTHostString* path = nullptr;
        if (host.xtstr_funchndl->fromText(pngPath.toUtf8().constData(), &path) != 0 || !path)
            return hostFailure(QStringLiteral("The host could not take the path."));
        XTFileRef* ref = nullptr;
        const XTError made = host.xtfile_funchndl->refFromPath(path, 0, 0, 0, &ref);
        // Starts as the error of refFromPath, so exportBox runs only with a usable reference.
        XTError status = made;
        if (made == 0 && ref) status = host.xtfilter_funchndl->exportBox(boxID, ref, kPngFileType, filterId, 0, 0, 0);
        // Both host objects are given back before the outcome is examined, so no failure return
        // below can skip it.
        if (ref) host.xtfile_funchndl->disposeRef(ref);
        host.xtstr_funchndl->release(path);
        if (made != 0 || !ref) return hostFailure(QStringLiteral("The host could not refer to the file."), made);
        if (status != 0) return hostFailure(QStringLiteral("The host could not export the box."), status);
        return Success();
    }();

    // The flag is the host's: put it back as it was found.
    if (flagWasSet) host.xtsys_funchndl->setFlag(previousFlag);
    return result;
}
