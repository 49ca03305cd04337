#include "tools/table/ToolsPictureList.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include "platform/NaturalOrder.h"

#include <algorithm>

namespace {

bool passesStatus(const PicInfo& r, long showWhat) {
    switch (showWhat) {
        case ToolsShowOK:
            return r.pictureStatus == PictureStatusOK;
        case ToolsShowMissing:
            return r.pictureStatus == PictureStatusMissing;
        case ToolsShowModified:
            return r.pictureStatus == PictureStatusModified;
        default:
            return true;
    }
}

// A pasteboard picture carries the number of its page and goes with it.
bool passesPages(const PicInfo& r, const ToolsListFilter& f) {
    if (f.showPages != ToolsShowPageRange || r.isInMasterPage) return true;
    return f.fromPage < r.pageNumber && r.pageNumber - 1 <= f.toPage;
}

// The info pass groups boxes by the exact path of an external file; the
// same rule decides here which boxes show one file.
bool sharesFiles(const PicInfo& r) {
    return r.pictureInternalType == PictureInternalTypeExternalFile && r.filePathString.startsWith(u'/');
}

const QString* textKey(const PicInfo& r, long sortingType) {
    switch (sortingType) {
        case 1:
            return &r.folderString;
        case 2:
            return &r.formatString;
        case 3:
            return &r.fileNameString;
        case 4:
            return &r.colorModelString;
        case 6:
            return &r.pictureStatusString;
        case 7:
            return &r.volumeString;
        default:
            return nullptr;
    }
}

constexpr long kSortByPage = 5;

}  // namespace

std::vector<PicInfo> BuildToolsPictureList(const std::vector<PicInfo>& full, const ToolsListFilter& filter) {
    // Other boxes per shared file, over the whole layout: the row stands for
    // every box of its file, shown or not.
    QHash<QString, long> boxesOfFile;
    for (const PicInfo& r : full)
        if (sharesFiles(r)) boxesOfFile[r.filePathString] += 1;

    std::vector<PicInfo> rows;
    QHash<QString, bool> listed;
    for (const PicInfo& r : full) {
        if (!passesStatus(r, filter.showWhat)) continue;
        if (!passesPages(r, filter)) continue;
        if (!filter.includeMasterPages && r.isInMasterPage) continue;
        // The repeat test comes last and looks only at the rows kept: the
        // first box of a file may be on another page or a master page, and
        // the file must still be listed through a box that is in range.
        if (sharesFiles(r)) {
            if (listed.contains(r.filePathString)) continue;
            listed.insert(r.filePathString, true);
        }
        rows.push_back(r);
        if (sharesFiles(r)) rows.back().occurrenciesCount = boxesOfFile.value(r.filePathString) - 1;
    }
    return rows;
}

PicInfo AsToolsRow(PicInfo record, const std::vector<PicInfo>& full, long fullCount) {
    if (!sharesFiles(record)) return record;
    const auto n = static_cast<size_t>(std::clamp<long>(fullCount, 0, static_cast<long>(full.size())));
    long others = 0;
    for (size_t i = 0; i < n; ++i)
        if (full[i].pictureID != record.pictureID && sharesFiles(full[i]) &&
            full[i].filePathString == record.filePathString)
            ++others;
    record.occurrenciesCount = others;
    return record;
}

void SortToolsPicList(std::vector<PicInfo>& rows, long sortingType, long sortingOrder) {
    if (rows.empty() || sortingType < 1 || sortingType > 7) return;
    const bool ascending = sortingOrder == 0;
    if (sortingType == kSortByPage) {
        std::stable_sort(rows.begin(), rows.end(), [ascending](const PicInfo& a, const PicInfo& b) {
            return ascending ? a.pageNumber < b.pageNumber : b.pageNumber < a.pageNumber;
        });
        return;
    }
    if (textKey(rows.front(), sortingType)->isNull()) return;
    const QCollator collator = NaturalCollator();
    std::stable_sort(rows.begin(), rows.end(), [&](const PicInfo& a, const PicInfo& b) {
        const int order = collator.compare(*textKey(a, sortingType), *textKey(b, sortingType));
        return ascending ? order < 0 : order > 0;
    });
}

QString ToolsListTotalsText(long rows, long selected) {
    if (rows <= 0) return QStringLiteral("No images to display");
    if (rows == 1) return QStringLiteral("1 image; %1 selected").arg(selected);
    return QStringLiteral("%1 images; %2 selected").arg(rows).arg(selected);
}

QString ShowPagesRangeButtonTitle(long fromPage, long toPage) {
    return QStringLiteral("%1 \u2014 %2").arg(fromPage + 1).arg(toPage + 1);
}

PageRange PageRangeAfterChoosingFrom(PageRange range, long chosen) {
    range.fromPage = chosen;
    if (range.toPage < chosen) range.toPage = chosen;
    return range;
}

PageRange PageRangeAfterChoosingTo(PageRange range, long chosen) {
    range.toPage = chosen;
    if (range.fromPage > chosen) range.fromPage = chosen;
    return range;
}
