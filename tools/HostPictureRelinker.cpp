#include "tools/HostPictureRelinker.h"

#include "core/HostAccess.h"
#include "core/Main.h"
#include "core/TableController.h"

#include <QFileInfo>

#include <vector>

namespace {

// The 32-bit result of the URI step or the import, and the import's 16-bit
// status.
struct ImportAnswer {
    long result = 0;
    long status = 0;
};

ImportAnswer ImportIntoBox(xtboxid box, XTHostString* text) {
    const HostGroups& host = HostFunctions();
    ImportAnswer answer;
    if (!host.xturi_funchndl || !host.xtfilter_funchndl) return {XT_ERR_PARAM, 0};
    XTURI* uri = nullptr;
    answer.result = host.xturi_funchndl->make(text, &uri);
    if (answer.result == 0 && uri) {
        int16_t status = 0;
        answer.result = host.xtfilter_funchndl->importPicture(box, uri, 0, 0, &status);
        answer.status = status;
    }
    if (uri) host.xturi_funchndl->dispose(uri);
    return answer;
}

const PicInfo* FullRecord(long pictureID) {
    const long index = GetIndexInFullPictureListByPictureID(pictureID);
    return index < 0 ? nullptr : &Inventory().fullPicList[static_cast<size_t>(index)];
}

QString WhereTheBoxIs(const PicInfo& record) {
    if (!record.pageNumberString.isEmpty()) return QStringLiteral("page %1").arg(record.pageNumberString);
    return QStringLiteral("box %1").arg(record.theboxid);
}

}  // namespace

Result<> HostPictureRelinker::relinkPictureWithNewPath(const PicInfo& picture, const QString& newPath) {
    // The record may be refilled by the re-read below: keep what is needed.
    const QString fileName = picture.fileNameString;
    const long box = picture.theboxid;
    const long pictureID = picture.pictureID;
    if (newPath.isEmpty()) return Failure{kRelinkNoNewPath, RelinkTexts::noNewPath(fileName)};
    if (picture.pictureStatus == PictureStatusNoDiskFile)
        return Failure{kRelinkNoDiskFile, RelinkTexts::cannotRelink(fileName)};

    const HostGroups& host = HostFunctions();
    XTHostString* text = nullptr;
    if (!host.xtstr_funchndl || host.xtstr_funchndl->fromText(newPath.toUtf8().constData(), &text) != 0 || !text)
        return Failure{kRelinkNoHostString, RelinkTexts::cannotRelink(fileName)};

    bool empty = true;
    host.xtstr_funchndl->isEmpty(text, &empty);
    ImportAnswer answer;
    if (!empty) answer = ImportIntoBox(static_cast<xtboxid>(box), text);
    host.xtstr_funchndl->release(text);

    // Whatever the import did, the lists show what the host links now.
    (void)TableController::shared().TraverseImages(pictureID, TableController::kRereadOne);

    // Nothing was imported: telling the caller it worked would leave the box
    // on its old file while the row said relinked.
    if (empty) return Failure{kRelinkNoHostString, RelinkTexts::cannotRelink(fileName)};
    if (answer.result != 0) return Failure{answer.result, RelinkTexts::importFailed()};
    if (answer.status != 0) return Failure{answer.status, RelinkTexts::importFailed()};
    // A host may accept a file that is gone by the time it looks: the re-read
    // record is the truth.
    const PicInfo* reread = FullRecord(pictureID);
    if (reread && reread->pictureStatus == PictureStatusMissing)
        return Failure{kRelinkNewFileMissing, RelinkTexts::importFailed()};
    return Success();
}

HostPictureRelinker::InstancesOutcome HostPictureRelinker::updateOccurrencies(const QString& oldPath,
                                                                              const QString& newPath,
                                                                              long exceptPictureID) {
    InstancesOutcome outcome;
    if (oldPath.isEmpty()) return outcome;
    // Each step re-reads records of the full list: choose the boxes first.
    std::vector<long> others;
    for (long i = 0; i < Inventory().fullPicCount && i < static_cast<long>(Inventory().fullPicList.size()); ++i) {
        const PicInfo& record = Inventory().fullPicList[static_cast<size_t>(i)];
        if (record.pictureID != exceptPictureID && record.filePathString == oldPath) others.push_back(record.pictureID);
    }
    for (const long id : others) {
        const PicInfo* record = FullRecord(id);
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

Result<QString> HostPictureRelinker::relinkPicture(long pictureID, const QString& newPath) {
    const PicInfo* record = FullRecord(pictureID);
    if (!record) return Failure{kRelinkNoDiskFile, RelinkTexts::cannotRelink(QFileInfo(newPath).fileName())};
    Inventory().thumbCreationCanceled = true;
    const PicInfo before = *record;

    const Result<> step = relinkPictureWithNewPath(before, newPath);
    if (!step) return step.failure();
    if (before.occurrenciesCount <= 0) return QString();

    const InstancesOutcome others = updateOccurrencies(before.filePathString, newPath, pictureID);
    if (!others.stillOld.isEmpty())
        return RelinkTexts::someInstancesRelinked(others.relinked, others.attempted, others.stillOld.join(u", "));
    if (others.relinked > 0) return RelinkTexts::instancesAlsoRelinked(others.relinked);
    return QString();
}
