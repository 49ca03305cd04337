#include "core/DisplayFilter.h"

#include "core/GlobalSettingsAccess.h"
#include "core/Main.h"

#include <QSet>

#include <algorithm>

namespace {

// The status a status filter keeps, or -1 for a filter that keeps all.
long StatusKeptBy(long statusFilter) {
    switch (statusFilter) {
        case StatusFilterOKOnly:
            return PictureStatusOK;
        case StatusFilterMissingOnly:
            return PictureStatusMissing;
        case StatusFilterModifiedOnly:
            return PictureStatusModified;
        case StatusFilterEmbeddedOnly:
            return PictureStatusEmbedded;
        default:
            return -1;
    }
}

bool IsExternalFile(const PicInfo& record) {
    return record.pictureInternalType == PictureInternalTypeExternalFile;
}

// A pasteboard record carries the page it belongs to, so it is judged with it.
bool OutsidePageRange(const PicInfo& record, const DisplayFilterSettings& s) {
    if (s.showPagesType != PageFilterRange || record.isInMasterPage) return false;
    return record.pageNumber < s.fromPage + 1 || record.pageNumber > s.toPage + 1;
}

}  // namespace

std::vector<PicInfo> BuildDisplayList(const std::vector<PicInfo>& full, long fullCount,
                                      const DisplayFilterSettings& s) {
    const auto count = static_cast<size_t>(std::clamp<long>(fullCount, 0, static_cast<long>(full.size())));
    const long keptStatus = StatusKeptBy(s.statusFilter);

    std::vector<PicInfo> shown;
    shown.reserve(count);
    // Paths of the external files already kept: the duplicate filter asks
    // this once per record, so a scan of `shown` would be quadratic.
    QSet<QString> shownExternalPaths;

    for (size_t i = 0; i < count; ++i) {
        const PicInfo& record = full[i];
        if (!s.showPasteboardPictures && record.isOnPasteBoard) continue;
        if (!s.showDuplicateEntries && IsExternalFile(record) && shownExternalPaths.contains(record.filePathString))
            continue;
        if (keptStatus >= 0 && record.pictureStatus != keptStatus) continue;
        if (OutsidePageRange(record, s)) continue;
        if (!s.showMasterPagePictures && record.isInMasterPage) continue;
        if (!s.findText.isEmpty() && !record.fileNameString.contains(s.findText, Qt::CaseInsensitive)) continue;

        if (IsExternalFile(record)) shownExternalPaths.insert(record.filePathString);
        shown.push_back(record);
    }
    return shown;
}

bool fileExistsInDisplayPictureList(const QString& path) {
    const auto inUse = static_cast<size_t>(
        std::clamp<long>(Inventory().displayPicCount, 0, static_cast<long>(Inventory().displayPicList.size())));
    return std::any_of(Inventory().displayPicList.begin(), Inventory().displayPicList.begin() + inUse,
                       [&](const PicInfo& entry) { return IsExternalFile(entry) && entry.filePathString == path; });
}

void SetFindInListTextSource(std::function<QString()> source) {
    Inventory().setFindTextSource(std::move(source));
}

DisplayFilterSettings CurrentDisplayFilterSettings() {
    const GlobalSettingsAccess settings;
    DisplayFilterSettings s;
    s.showPasteboardPictures = settings.getGlobalBool(QStringLiteral("showPasteboardPictures"));
    s.showDuplicateEntries = settings.getGlobalBool(QStringLiteral("showDuplicateEntries"));
    s.showMasterPagePictures = settings.getGlobalBool(QStringLiteral("showMasterPagePictures"));
    s.statusFilter = Inventory().filterByStatusType;
    s.showPagesType = Inventory().showPagesType;
    s.fromPage = Inventory().showFromPage;
    s.toPage = Inventory().showToPage;
    s.findText = Inventory().findText();
    return s;
}

void buildDisplayPictureList() {
    Inventory().displayPicList =
        BuildDisplayList(Inventory().fullPicList, Inventory().fullPicCount, CurrentDisplayFilterSettings());
    Inventory().displayPicCount = static_cast<long>(Inventory().displayPicList.size());
}
