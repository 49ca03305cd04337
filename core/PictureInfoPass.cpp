/*
 * Fills one inventory record from the host's box and picture calls, then from the picture file
 * itself. RunInfoPass resets the record, lets GetPictureInfo collect raw host facts, and turns
 * these into paths, texts and status fields through the shared InfoPassCache. TIFF and EPS files
 * are then opened for details that replace the host's values. Duplicate marks tie records of one
 * path together: a full rebuild builds them up record by record, while a single re-read works them
 * out again for the old and new path.
 */
#include "core/PictureInfoPass.h"

#include "core/LayerHelpers.h"
#include "core/PictureInventory.h"
#include "core/PictureTexts.h"
#include "core/eps/EpsReader.h"
#include "core/host/HostAccess.h"
#include "platform/TiffInfo.h"

#include <QTimeZone>

namespace {

// Host scales and angles are fixed-point numbers with 16 fraction bits, so 65536 stands for 1.
constexpr double kFixedOne = 65536.0;

// Widens to 64 bits before subtracting, then adds a half (0x8000) so that the shift rounds instead
// of cutting off. A span of 1.5 is 0x18000; plus 0x8000 it is 0x20000, which gives 2. A span of
// 1.25 gives 1.
long RoundedFixedSpan(XTFixed from, XTFixed to) {
    return static_cast<long>((static_cast<int64_t>(to) - from + 0x8000) >> 16);
}

void SetDimensionsFromBounds(PicInfo& record, const XTFixedRect& bounds) {
    record.width = RoundedFixedSpan(bounds.left, bounds.right);
    record.height = RoundedFixedSpan(bounds.top, bounds.bottom);
    record.hasDimensions = true;
}

// The picture's file facts through its picture and file references.
void ReadFileFacts(const HostGroups& host, PicInfo& record, InfoPassCache& cache) {
    XTPictRef* pict = nullptr;
    if (host.xtpict_funchndl->pictureRef(record.theboxid, &pict) != 0 || !pict) return;
    int16_t state = -1;
    // Goes on with state 0 alone. On an early return the record keeps its reset values, with no
    // dimensions and no date.
    if (host.xtpict_funchndl->state(pict, &state) != 0 || state != 0) return;

    XTFixedRect bounds{};
    // Read before the file reference is asked for, so a picture whose file reference fails still
    // has its dimensions.
    if (host.xtpict_funchndl->bounds(pict, &bounds) == 0) SetDimensionsFromBounds(record, bounds);

    XTFileRef* file = nullptr;
    if (host.xtpict_funchndl->fileRef(pict, &file) != 0 || !file) return;
    bool valid = false;
    if (host.xtfile_funchndl->isValid(file, &valid) == 0 && valid) {
        XTHostString* path = nullptr;
        const bool hasPath = host.xtfile_funchndl->path(file, &path) == 0 && path;
        record.fileHFSPathString = hasPath ? TakeHostString(host, path) : QStringLiteral("Path Error");
        double seconds = 0;
        if (host.xtpict_funchndl->modificationDate(pict, &seconds) == 0)
            record.modifiedDate = DateFromHostSeconds(seconds);

        uint32_t fileType = 0;
        if (host.xtpict_funchndl->fileType(pict, &fileType) == 0) {
            const FileTypeFormat format = formatForFileType(fileType);
            record.formatString = format.formatString;
            record.isEPSPicture = format.isEPSPicture;
            record.isTIFFPicture = format.isTIFFPicture;
        }
        uint32_t model = 0;
        if (host.xtpict_funchndl->colorModel(pict, &model) == 0) {
            // An unknown code leaves the dash from the reset and hasColorModel false, which also
            // keeps the resolution below from being taken.
            if (const auto name = colorModelForCode(model)) {
                record.colorModelString = *name;
                record.hasColorModel = true;
            }
        }
        double dpi = 0;
        // Depends on the colour model read just before, so the two steps cannot change places.
        // Zero or negative answers leave the resolution at 0, which RunInfoPass takes as none.
        if (host.xtpict_funchndl->resolution(pict, &dpi) == 0 && dpi > 0 && record.hasColorModel) {
            record.resolution = static_cast<float>(dpi);
        }
        // Every box of a file has its size; without a path there is no file to share it with.
        if (record.pictureStatus != PictureStatusMissing) {
            int64_t size = 0;
            if (hasPath) {
                if (const auto shared = cache.fileSize(host, file, record.fileHFSPathString))
                    record.fileSize = static_cast<long>(*shared);
            } else if (host.xtfile_funchndl->size(file, &size) == 0) {
                record.fileSize = static_cast<long>(size);
            }
        }
    }
    // Reached for valid and invalid references alike. A return added after fileRef succeeds would
    // skip this release.
    host.xtfile_funchndl->disposeRef(file);
}

// Puts back the defaults that the later steps rely on when they find nothing, mostly a dash for
// texts. It leaves theboxid and masterspread alone, because GetPictureInfo reads them as its
// input.
void ResetForInfoPass(PicInfo& r) {
    const QString dash = QStringLiteral("-");
    r.hasPostScriptFonts = r.hasCustomColors = r.hasEmbeddedFonts = false;
    r.postScriptFontsCount = r.customColorsCount = r.embeddedFontsCount = 0;
    r.hasImageDataInfo = r.isInMasterPage = r.isOnPasteBoard = false;
    r.pageNumber = 0;
    r.pageNumberString.clear();
    r.isEPSPicture = r.isTIFFPicture = r.hasDefaultApplication = false;
    r.defaultApplicationFullPath.clear();
    r.defaultApplicationString = r.defaultApplicationVersionString = dash;
    r.width = r.height = 0;
    r.hasDimensions = false;
    r.dimensionsString = dash;
    r.finderCommentsString = r.deviceMakeString = r.focalLengthString = r.isoSpeedString = dash;
    r.exposureString = r.finderKindString = r.finderLabelString = dash;
    r.finderLabel = 0;
    r.thumbnailType = ThumbnailStateNormalPreview;
    r.thumbnailFileNameString.clear();
    r.formatString.clear();
    r.colorModelString = dash;
    r.hasColorModel = false;
    r.resolution = 0;
    r.resolutionString = dash;
    r.effectiveResolution = 0;
    r.effectiveResolutionString = dash;
    r.angle = 0;
    r.angleString = dash;
    r.scalingString = dash;
    r.horizontalScale = r.verticalScale = 0;
    r.suppressPrinting = false;
    r.suppressPrintingString = suppressPrintingText(false);
    r.layerString.clear();
    r.colorProfileString = dash;
    r.hasEmbeddedColorProfile = false;
    r.modifiedDateString.clear();
    r.modifiedDate = QDateTime();
    r.occurrenciesCount = 0;
    r.search_FoundList.clear();
    r.search_foundStatus = 0;
    r.search_foundRelinkErrorMessage.clear();
    // The found list was just emptied, so no entry is shown; a new record's 0 would point at a
    // first entry.
    r.search_foundShownIndex = -1;
    r.link_relinkStatus = 0;
    r.link_relinkErrorMessage.clear();
    r.link_swapFilePath.clear();
    r.rename_relinkStatus = 0;
    r.rename_relinkErrorMessage.clear();
}

// Looks the application up by filePathString, so the path must be set first. When none is found,
// the dashes and the false flag from the reset stay.
void ApplyDefaultApplication(PicInfo& record, bool hostHasFile, InfoPassCache& cache) {
    const InfoPassCache::AppFacts app = cache.application(record.filePathString, hostHasFile);
    if (!app.found) return;
    record.defaultApplicationFullPath = app.path;
    record.defaultApplicationString = app.name;
    record.hasDefaultApplication = true;
    record.defaultApplicationVersionString = app.version;
}

// Replaces the host's format and dimensions with those in the file. If the file yields no details,
// the host's values remain.
void ApplyTiffDetails(PicInfo& record) {
    const auto details = platform::readTiffDetails(record.filePathString);
    if (!details) return;
    // Starts at Other, so a compression without a case of its own ends there too.
    TiffCompression compression = TiffCompression::Other;
    switch (details->compression) {
        case platform::TiffDetails::Compression::None:
            compression = TiffCompression::None;
            break;
        case platform::TiffDetails::Compression::Lzw:
            compression = TiffCompression::Lzw;
            break;
        case platform::TiffDetails::Compression::Jpeg:
            compression = TiffCompression::Jpeg;
            break;
        case platform::TiffDetails::Compression::Other:
            break;
    }
    record.formatString = formatForTiffCompression(compression);
    record.width = details->width;
    record.height = details->height;
    record.hasDimensions = true;
}

}  // namespace

// Leaves the record unchanged if the file cannot be read as EPS. The box scales must already be
// set, since the effective resolution is worked out from them.
void ApplyEpsFile(PicInfo& record, const QString& path) {
    const auto facts = readEpsFile(path);
    if (!facts) return;
    if (facts->hasDimensions) {
        record.width = facts->width;
        record.height = facts->height;
        record.hasDimensions = true;
    }
    if (facts->hasImageDataInfo) {
        record.hasImageDataInfo = true;
        if (facts->formatOverride) record.formatString = *facts->formatOverride;
        record.colorModelString = facts->colorModel;
        // The width counts only when some source supplied dimensions, either this file or an
        // earlier step; otherwise the calculation is told there is none instead of being given 0.
        const EpsResolution res =
            epsResolution(*facts, record.horizontalScale, record.verticalScale,
                          record.hasDimensions ? std::optional<long>(record.width) : std::nullopt);
        if (res.hasResolution) {
            record.resolution = res.resolution;
            record.resolutionString = resolutionText(res.resolution);
        }
        if (res.hasEffectiveResolution) {
            record.effectiveResolution = res.effectiveResolution;
            record.effectiveResolutionString = resolutionText(res.effectiveResolution);
        }
        return;  // an image-data EPS lists no fonts or colours
    }
    // A list that was found replaces the record's list even if it names nothing; the flag follows
    // hasNames, not found. The same holds for the colours and embedded fonts.
    if (facts->postScriptFonts.found) {
        record.postScriptFontsArray = facts->postScriptFonts.names;
        record.hasPostScriptFonts = facts->postScriptFonts.hasNames();
        record.postScriptFontsCount = facts->postScriptFonts.count();
    }
    if (facts->customColors.found) {
        record.customColorsArray = facts->customColors.names;
        record.hasCustomColors = facts->customColors.hasNames();
        record.customColorsCount = facts->customColors.count();
    }
    if (facts->embeddedFonts.found) {
        record.embeddedFontsArray = facts->embeddedFonts.names;
        record.hasEmbeddedFonts = facts->embeddedFonts.hasNames();
        record.embeddedFontsCount = facts->embeddedFonts.count();
    }
}

namespace {

bool IsExternal(const PicInfo& r) {
    return r.pictureInternalType == PictureInternalTypeExternalFile;
}

// Only an absolute path names a file. Without one ("Path Error", a bare
// name) the record must not open whatever the working folder holds under
// that name, nor count as a duplicate of another record without a file.
bool HasFilePath(const PicInfo& r) {
    return r.filePathString.startsWith(u'/');
}

// Marks record i against the first earlier external record of its path.
void MarkDuplicate(PictureInventory& inventory, long i, QHash<QString, long>& firstRecordOfPath) {
    // Needs the record's type and path to be final, as both decide whether it takes part.
    PicInfo& record = inventory.fullPicList[i];
    if (!IsExternal(record) || !HasFilePath(record)) return;
    auto it = firstRecordOfPath.find(record.filePathString);
    if (it == firstRecordOfPath.end()) {
        firstRecordOfPath.insert(record.filePathString, i);
        return;
    }
    // Counts the further boxes, not the total: with records 2, 5 and 9 on one path, record 2 ends
    // at 2 and the others at -1. It adds to the present value, so the marks must be 0 beforehand.
    inventory.fullPicList[*it].occurrenciesCount += 1;
    record.occurrenciesCount = -1;
}

// Works out again the duplicate marks of the records that link either path:
// a re-read moves one record from one file's boxes to another's, and no
// other file's marks change (a whole-list pass per re-read would make a
// batch's cost grow with the square of its size).
void RemarkDuplicatesOf(PictureInventory& inventory, const QString& oldPath, const QString& newPath) {
    const long count = std::min<long>(inventory.fullPicCount, static_cast<long>(inventory.fullPicList.size()));
    // The paths of one folder differ at their ends: compared from there.
    const auto same = [](const QString& a, const QString& b) {
        // The size test comes first because std::equal reads as many characters from b as a has.
        return a.size() == b.size() && std::equal(a.crbegin(), a.crend(), b.crbegin());
    };
    const auto linksEither = [&](const PicInfo& record) {
        return same(record.filePathString, oldPath) || same(record.filePathString, newPath);
    };
    // Clears the old marks in a loop of their own, since marking adds to the first record's count
    // and would otherwise build on stale numbers.
    for (long i = 0; i < count; ++i) {
        PicInfo& record = inventory.fullPicList[i];
        if (IsExternal(record) && linksEither(record)) record.occurrenciesCount = 0;
    }
    // A fresh table, not the cache's, which belongs to the full rebuild. Walking upwards makes the
    // lowest index the first record of its path.
    QHash<QString, long> firstRecordOfPath;
    for (long i = 0; i < count; ++i)
        if (linksEither(inventory.fullPicList[i])) MarkDuplicate(inventory, i, firstRecordOfPath);
}

}  // namespace

// Counts from the start of 1904 in UTC: 86400 gives 2 January 1904, and fractions are kept to the
// millisecond. A value of 0 is still a valid date, so a missing date has to be shown by not
// setting one.
QDateTime DateFromHostSeconds(double seconds) {
    static const QDateTime epoch1904(QDate(1904, 1, 1), QTime(0, 0), QTimeZone::utc());
    return epoch1904.addMSecs(static_cast<qint64>(seconds * 1000.0));
}

bool IsNoDiskPicture(const HostGroups& host, xtboxid box) {
    if (!host.xtboxinfo_funchndl || !host.xtpict_funchndl || !host.xtboxinfo_funchndl->isPictureBox(box)) return false;
    int16_t kind = 0;
    XTHostString* name = nullptr;
    const bool ok = host.xtpict_funchndl->source(box, &kind, &name) == 0;
    // The name is not used here, but it is released even when the call reports an error.
    if (name) host.xtstr_funchndl->release(name);
    return ok && kind == XT_SOURCE_NO_DISK_FILE;
}

// Expects theboxid and masterspread to be set. If a function group or the box record is not
// available, it returns with status 0 and size 0 and the rest as it was.
void GetPictureInfo(const HostGroups& host, PicInfo& record, InfoPassCache& cache) {
    record.pictureStatus = 0;
    record.fileSize = 0;
    record.refresh = false;
    if (!host.xtboxrec_funchndl || !host.xtpict_funchndl || !host.xtfile_funchndl) return;
    XTBoxRecord* box = nullptr;
    // The box record is a copy that is freed at the end; the code in between has no return, and a
    // new one would have to free it as well.
    if (host.xtboxrec_funchndl->copyRecord(record.theboxid, &box) != 0 || !box) return;

    if (record.masterspread != 0) {
        // Master spread 3 gives -997, so low spreads end up with negative page numbers.
        record.pageNumber = record.masterspread - 1000;
        record.isInMasterPage = true;
    } else {
        XTPageInfo page{};
        if (host.xtboxrec_funchndl->pageInfo(record.theboxid, &page) == 0) {
            // Numbers from XT_PASTEBOARD_PAGE up are not pages: the box lies on the pasteboard and
            // is listed under the page that owns it.
            if (page.pageNumber < XT_PASTEBOARD_PAGE) {
                record.pageNumber = page.pageNumber;
            } else {
                record.pageNumber = page.ownerPage;
                record.isOnPasteBoard = true;
            }
        }
        record.isInMasterPage = false;
    }
    XTHostString* label = nullptr;
    if (host.xtboxrec_funchndl->pageLabel(record.theboxid, &label) == 0 && label)
        record.pageNumberString = cache.shared(TakeHostString(host, label));

    record.pictureStatus = host.xtpict_funchndl->status(record.theboxid, 1);
    record.suppressPrinting = (box->outputFlags & XT_OUTPUT_SUPPRESS_PRINT) != 0;
    // Turns the fixed-point scale into percent: 32768 * 100 / 65536 is 50. The 100.0 makes the
    // product a double, so it cannot overflow an integer.
    record.horizontalScale = static_cast<float>(box->hScale * 100.0 / kFixedOne);
    record.verticalScale = static_cast<float>(box->vScale * 100.0 / kFixedOne);
    record.angle = static_cast<float>(box->angle / kFixedOne);
    record.layerString = cache.shared(GetLayerString(host, record));
    record.colorProfileString = cache.shared(GetColorProfileString(host, record));

    // Overrides the status the host gave above, and takes the size from the box record because
    // there is no file to ask.
    if (IsNoDiskPicture(host, record.theboxid)) {
        record.pictureStatus = PictureStatusNoDiskFile;
        SetDimensionsFromBounds(record, box->pictBounds);
    } else {
        ReadFileFacts(host, record, cache);
    }
    host.xtboxrec_funchndl->freeRecord(box);
}

// The index must lie within fullPicList. With fullRebuild set, marks gather in the cache's table
// across calls, so one cache has to serve the whole rebuild.
void RunInfoPass(PictureInventory& inventory, const HostGroups& host, long index, bool fullRebuild,
                 InfoPassCache& cache) {
    // A reference into the list, so nothing called during the pass may resize fullPicList.
    PicInfo& r = inventory.fullPicList[index];
    // Saved now because the path is overwritten below, and the boxes still linked to the old file
    // need their marks corrected at the end.
    const QString pathBefore = r.filePathString;
    ResetForInfoPass(r);
    GetPictureInfo(host, r, cache);
    const long s = r.pictureStatus;

    QString source;
    long size = 0;
    bool hasDate = false;
    if (s == PictureStatusNoDiskFile) {
        source = QStringLiteral("No Disk File");
        r.formatString = QStringLiteral("PICT");
    } else {
        source = r.fileHFSPathString;
        size = r.fileSize;
        hasDate = r.modifiedDate.isValid();
    }
    r.pictureID = r.theboxid;

    const InfoPassCache::PathTexts paths = cache.pathTexts(source);
    r.filePathString = paths.posixPath;
    r.fileHFSPathString = paths.colonPath;
    r.fileNameString = paths.fileName;

    r.pictureStatusString = pictureStatusText(s);
    if (s == PictureStatusMissing) {
        r.link_relinkStatus = 2;
        r.rename_relinkStatus = 3;
    }
    if (s == PictureStatusEmbedded || s == PictureStatusNoDiskFile) {
        r.link_relinkStatus = 1;
        r.rename_relinkStatus = 2;
        r.pictureInternalType = PictureInternalTypeNoExternalFile;
    } else {
        // Missing pictures come here too: they count as external and take part in the duplicate
        // marks through their path.
        r.pictureInternalType = PictureInternalTypeExternalFile;
        if (fullRebuild) MarkDuplicate(inventory, index, cache.firstRecordOfPath);
    }

    if (IsExternal(r)) {
        r.volumeString = paths.volume;
        r.folderString = paths.folder;
    } else {
        r.volumeString = r.folderString = QStringLiteral("-");
    }

    if (size > 0) {
        r.fileSize = size;
        r.fileSizeString = cache.sizeText(size);
    } else {
        r.fileSize = 0;
        r.fileSizeString = QStringLiteral("-");
    }

    // Runs before the file details are read, so a format found in the TIFF or EPS file is the one
    // that stays.
    r.formatString = fixedUpFormat(r.formatString, r.filePathString);

    // The file is opened only if it is not missing, is external and has an absolute path.
    const bool readableFile = s != PictureStatusMissing && IsExternal(r) && HasFilePath(r);
    if (r.isTIFFPicture && readableFile && cache.readsTiffDetails()) {
        ApplyTiffDetails(r);
    }

    r.scalingString = cache.scalingText(r.horizontalScale, r.verticalScale);
    // With a resolution of 0 both resolution texts keep the dash from the reset.
    if (r.resolution != 0) {
        r.resolutionString = cache.resolutionText(r.resolution);
        if (const auto effective = effectiveResolution(r.resolution, r.horizontalScale, r.verticalScale)) {
            r.effectiveResolution = *effective;
            r.effectiveResolutionString = cache.resolutionText(*effective);
        }
    }
    r.angleString = cache.angleText(r.angle);
    r.suppressPrintingString = suppressPrintingText(r.suppressPrinting);

    if (hasDate) {
        r.modifiedDateString = cache.dateText(r.modifiedDate);
    } else {
        r.modifiedDate = QDateTime();  // the distant past: no date
        r.modifiedDateString = QStringLiteral("-");
    }

    if (s == PictureStatusMissing) {
        r.defaultApplicationString = r.defaultApplicationVersionString = QStringLiteral("?");
    } else {
        // The host is not asked about a picture without a disk file. For others it is asked with
        // its own form of the path, while the application is looked up by the converted one.
        ApplyDefaultApplication(r, s != PictureStatusNoDiskFile && cache.hostHasFile(source), cache);
    }

    // Comes after the resolution step because values from an image-data EPS replace the ones
    // worked out there.
    if (r.isEPSPicture && readableFile && cache.readsEpsDetails()) {
        ApplyEpsFile(r, r.filePathString);
    }

    // Last, when the new path and type are final. If the path did not change, both arguments are
    // equal and one group of records is marked again.
    if (!fullRebuild) RemarkDuplicatesOf(inventory, pathBefore, r.filePathString);
}
