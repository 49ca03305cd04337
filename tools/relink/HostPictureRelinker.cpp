/*
 * Relinks pictures by id. For the open layout each route ends in relinkPictureWithNewPath, which
 * imports the file, re-reads the picture and judges the outcome. relinkPicture adds the open
 * layout's other boxes on the same old path, and relinkMovedPicture adds those of the other
 * layouts. Two things are shared: the inventory's full list, whose records a re-read may refill,
 * and the cached links of other layouts, dropped when the inventory signals a rebuild. Hence
 * records are found by pictureID and copied before a step.
 */
#include "tools/relink/HostPictureRelinker.h"

#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/TableController.h"
#include "tools/relink/HostImport.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// Names a box for the user's notes: a record without a page number string and with box id 7 gives
// "box 7".
QString WhereTheBoxIs(const PicInfo& record) {
    if (!record.pageNumberString.isEmpty()) return QStringLiteral("page %1").arg(record.pageNumberString);
    return QStringLiteral("box %1").arg(record.theboxid);
}

}  // namespace

HostPictureRelinker::HostPictureRelinker(PictureInventory& inventory, const HostGroups& host,
                                         std::function<TableController&()> tables)
    : inventory_(inventory),
      host_(host),
      tables_(std::move(tables)),
      rebuilt_(QObject::connect(&inventory, &PictureInventory::rebuilt, [this] { otherLayouts_.reset(); })) {}

HostPictureRelinker::~HostPictureRelinker() {
    // The connected lambda captures this and has no context object to end it, so it would still be
    // called after this object is gone if the connection were not cut here.
    QObject::disconnect(rebuilt_);
}

// An empty path and a picture with no disk file are refused before the host is touched. After the
// import the answer is judged in a fixed order: empty string, result, status, then the re-read
// record. The first bad one decides the code, so a host result of -50 comes back as -50.
Result<> HostPictureRelinker::relinkPictureWithNewPath(const PicInfo& picture, const QString& newPath) {
    // The record may be refilled by the re-read below: keep what is needed.
    const QString fileName = picture.fileNameString;
    const long box = picture.theboxid;
    const long pictureID = picture.pictureID;
    if (newPath.isEmpty()) return Failure{kRelinkNoNewPath, RelinkTexts::noNewPath(fileName)};
    if (picture.pictureStatus == PictureStatusNoDiskFile)
        return Failure{kRelinkNoDiskFile, RelinkTexts::cannotRelink(fileName)};

    const HostImportAnswer answer = ImportFileIntoBox(host_, static_cast<xtboxid>(box), newPath);
    // Without a host string no import was tried, so there is nothing to re-read.
    if (!answer.madeString) return Failure{kRelinkNoHostString, RelinkTexts::cannotRelink(fileName)};

    // Whatever the import did, the lists show what the host links now.
    tables_().RereadPicture(pictureID);

    // Nothing was imported: telling the caller it worked would leave the box
    // on its old file while the row said relinked.
    if (answer.emptyString) return Failure{kRelinkNoHostString, RelinkTexts::cannotRelink(fileName)};
    // A file gone between the choice and the import is named as such, not
    // as the host's bare refusal.
    const bool newFileGone = !QFileInfo(newPath).isFile();
    if (answer.result != 0)
        return Failure{answer.result, newFileGone ? RelinkTexts::newFileGone(QFileInfo(newPath).fileName())
                                                  : RelinkTexts::importFailed()};
    if (answer.status != 0) return Failure{answer.status, RelinkTexts::importFailed()};
    // A host may accept a file that is gone by the time it looks: the re-read
    // record is the truth.
    const PicInfo* reread = FullListRecordOf(inventory_, pictureID);
    if (reread && reread->pictureStatus == PictureStatusMissing)
        return Failure{kRelinkNewFileMissing, RelinkTexts::newFileGone(QFileInfo(newPath).fileName())};
    return Success();
}

HostPictureRelinker::InstancesOutcome HostPictureRelinker::updateOccurrencies(const QString& oldPath,
                                                                              const QString& newPath,
                                                                              long exceptPictureID) {
    InstancesOutcome outcome;
    // An empty old path would match every record that has no path and import the new file into all
    // of them.
    if (oldPath.isEmpty()) return outcome;
    // Each step re-reads records of the full list: choose the boxes first.
    std::vector<long> others;
    // Both the count and the vector's size bound the index, so a count larger than the vector
    // cannot read past its end.
    for (long i = 0; i < inventory_.fullPicCount && i < static_cast<long>(inventory_.fullPicList.size()); ++i) {
        const PicInfo& record = inventory_.fullPicList[static_cast<size_t>(i)];
        if (record.pictureID != exceptPictureID && record.filePathString == oldPath) others.push_back(record.pictureID);
    }
    for (const long id : others) {
        // Looked up again for each id, as the step before may have changed the list. An id no
        // longer there is not counted, so attempted stays the sum of relinked and the entries of
        // stillOld.
        const PicInfo* record = FullListRecordOf(inventory_, id);
        if (!record) continue;
        ++outcome.attempted;
        const PicInfo before = *record;
        if (relinkPictureWithNewPath(before, newPath))
            ++outcome.relinked;
        else
            outcome.stillOld << WhereTheBoxIs(before);
    }
    return outcome;
}

// Fails only when the chosen picture itself does; other boxes that do not follow change just the
// note. With three others, one of them refused on page 4, the value is "2 of 3 instances relinked;
// still linked to the old file: page 4".
Result<QString> HostPictureRelinker::relinkPicture(long pictureID, const QString& newPath) {
    const PicInfo* record = FullListRecordOf(inventory_, pictureID);
    if (!record) return Failure{kRelinkNoDiskFile, RelinkTexts::cannotRelink(QFileInfo(newPath).fileName())};
    const PicInfo before = *record;

    const Result<> step = relinkPictureWithNewPath(before, newPath);
    if (!step) return step.failure();
    // Any box of a shared file may stand for it in the tools list (a filter
    // can hide the first): all of the file's boxes follow whichever it is.
    if (before.occurrenciesCount == 0) return QString();

    // The path comes from the copy made before the step, because the list's own record may already
    // show the new file.
    const InstancesOutcome others = updateOccurrencies(before.filePathString, newPath, pictureID);
    if (!others.stillOld.isEmpty())
        return RelinkTexts::someInstancesRelinked(others.relinked, others.attempted, others.stillOld.join(u", "));
    if (others.relinked > 0) return RelinkTexts::instancesAlsoRelinked(others.relinked);
    return QString();
}

Result<QString> HostPictureRelinker::relinkMovedPicture(long pictureID, const QString& newPath) {
    const PicInfo* record = FullListRecordOf(inventory_, pictureID);
    // Read before relinkPicture, which may refill the record; afterwards the old path could no
    // longer be found there.
    const QString oldPath = record ? record->filePathString : QString();
    const bool external = record && record->pictureInternalType == PictureInternalTypeExternalFile;
    Result<QString> relinked = relinkPicture(pictureID, newPath);
    // When the picture itself failed, or was not an external file, the other layouts keep their
    // links untouched.
    if (!relinked || !external) return relinked;

    if (!otherLayouts_) otherLayouts_ = ReadOtherLayoutLinks(host_);
    // This updates the cached paths too, so the next file of a batch is compared with links that
    // reflect this one.
    const OtherLayoutsRelink others = RelinkOtherLayoutBoxes(host_, *otherLayouts_, oldPath, newPath);
    QStringList notes;
    if (!relinked.value().isEmpty()) notes << relinked.value();
    if (!others.stillOld.isEmpty())
        notes << RelinkTexts::someOtherLayoutBoxesRelinked(others.relinked, others.attempted,
                                                           others.stillOld.join(u", "));
    else if (others.relinked > 0)
        notes << RelinkTexts::otherLayoutBoxesAlsoRelinked(others.relinked);
    if (!others.unreachable.isEmpty()) notes << RelinkTexts::layoutsNotReached(others.unreachable.join(u", "));
    return notes.join(QStringLiteral("; "));
}

// The id in each entry depends on its layout: a pictureID for the open one, a host box id for the
// others. The inOpenLayout flag tells relinkProjectBox which of the two it holds.
ProjectLinks HostPictureRelinker::projectLinks() {
    ProjectLinks links;
    const long count = std::min<long>(inventory_.fullPicCount, static_cast<long>(inventory_.fullPicList.size()));
    for (long i = 0; i < count; ++i) {
        const PicInfo& record = inventory_.fullPicList[static_cast<size_t>(i)];
        if (record.pictureInternalType != PictureInternalTypeExternalFile || record.filePathString.isEmpty()) continue;
        links.boxes.push_back(
            {inventory_.docStatus.layoutName, WhereTheBoxIs(record), record.pictureID, true, record.filePathString});
    }
    // Replaces any cached read, so relinkProjectBox works on the same boxes listed here until a
    // rebuild drops them.
    otherLayouts_ = ReadOtherLayoutLinks(host_);
    for (const OtherLayoutBox& box : otherLayouts_->boxes) {
        const QString where = box.pageLabel.isEmpty() ? QStringLiteral("box %1").arg(box.box)
                                                      : QStringLiteral("page %1").arg(box.pageLabel);
        links.boxes.push_back({box.layoutName, where, static_cast<long>(box.box), false, box.path});
    }
    links.unreachableLayouts = otherLayouts_->unreachableLayouts;
    return links;
}

Result<void> HostPictureRelinker::relinkProjectBox(const ProjectBoxLink& box, const QString& newPath) {
    if (box.inOpenLayout) {
        const PicInfo* record = FullListRecordOf(inventory_, box.box);
        if (!record) return Failure{kRelinkNoDiskFile, RelinkTexts::cannotRelink(QFileInfo(box.path).fileName())};
        const PicInfo before = *record;
        return relinkPictureWithNewPath(before, newPath);
    }
    if (!otherLayouts_) otherLayouts_ = ReadOtherLayoutLinks(host_);
    for (OtherLayoutBox& other : otherLayouts_->boxes) {
        // The box id alone is not taken as enough: the layout name must match as well.
        if (static_cast<long>(other.box) != box.box || other.layoutName != box.layout) continue;
        // The entry is passed by reference, so its cached path follows the import.
        if (RelinkOtherLayoutBox(host_, other, newPath)) return Success();
        return Failure{kRelinkNoHostString, RelinkTexts::importFailed()};
    }
    return Failure{kRelinkNoDiskFile, RelinkTexts::cannotRelink(QFileInfo(box.path).fileName())};
}
