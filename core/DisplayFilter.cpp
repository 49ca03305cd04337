/*
 * Builds the list of shown pictures by passing the full list's records, in order, through one
 * stateful filter pass. The settings are first gathered from the inventory into a plain struct, so
 * the filtering itself reads no session state. The pass can fill a new list with references or
 * thin out an existing one. Rebuilding the inventory's list also renews its separate count, which
 * the path lookup uses as its limit.
 */
#include "core/DisplayFilter.h"

#include "core/PictureLists.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"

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
    // The settings are 0-based and pageNumber is compared 1-based: fromPage 2 and toPage 4 keep
    // pages 3 to 5, both ends included. Master-page records pass here and are left to their own
    // test in keeps().
    if (s.showPagesType != PageFilterRange || record.isInMasterPage) return false;
    return record.pageNumber < s.fromPage + 1 || record.pageNumber > s.toPage + 1;
}

// Judges records in list order; the duplicate filter remembers the paths
// of the external files already kept, as a scan of the kept records would be
// quadratic.
class DisplayFilterPass {
public:
    // The pass holds the settings by reference, so they must outlive it. Use a new pass for each
    // list, since remembered paths would otherwise hide files in the next one.
    explicit DisplayFilterPass(const DisplayFilterSettings& s) : s_(s), keptStatus_(StatusKeptBy(s.statusFilter)) {}

    bool keeps(const PicInfo& record) {
        if (!s_.showPasteboardPictures && record.isOnPasteBoard) return false;
        if (!s_.showDuplicateEntries && IsExternalFile(record) && keptExternalPaths_.contains(record.filePathString))
            return false;
        if (keptStatus_ >= 0 && record.pictureStatus != keptStatus_) return false;
        if (OutsidePageRange(record, s_)) return false;
        if (!s_.showMasterPagePictures && record.isInMasterPage) return false;
        if (!s_.findText.isEmpty() && !record.fileNameString.contains(s_.findText, Qt::CaseInsensitive)) return false;
        // Stored only after every test has passed. With duplicates hidden and pages 3 to 5 kept, a
        // file on pages 2, 3 and 4 shows once, for page 3: page 2 leaves no path behind, and page
        // 4 finds the one page 3 stored.
        if (IsExternalFile(record)) keptExternalPaths_.insert(record.filePathString);
        return true;
    }

private:
    const DisplayFilterSettings& s_;
    const long keptStatus_;
    QSet<QString> keptExternalPaths_;
};

}  // namespace

DisplayPictureList BuildDisplayList(std::vector<PicInfo>& full, long fullCount, const DisplayFilterSettings& s) {
    // The count in use may differ from the vector's size: with 10 records, a count of 12 gives 10
    // and -1 gives 0.
    const auto count = static_cast<size_t>(std::clamp<long>(fullCount, 0, static_cast<long>(full.size())));
    DisplayPictureList shown;
    // Must precede the appended indexes, which are looked up in this vector. The result is usable
    // only while `full` lives and its records keep their places.
    shown.referTo(full);
    shown.reserve(count);
    DisplayFilterPass pass(s);
    for (size_t i = 0; i < count; ++i) {
        if (pass.keeps(full[i])) shown.appendReference(i);
    }
    return shown;
}

void FilterDisplayList(DisplayPictureList& list, const DisplayFilterSettings& s) {
    // The entries are judged in order: the duplicate filter depends on what came before.
    DisplayFilterPass pass(s);
    list.keepIf([&pass](const PicInfo& record) { return pass.keeps(record); });
}

bool fileExistsInDisplayPictureList(const PictureInventory& inventory, const QString& path) {
    const auto inUse = static_cast<size_t>(
        std::clamp<long>(inventory.displayPicCount, 0, static_cast<long>(inventory.displayPicList.size())));
    // The comparison is case-sensitive, and a record of another internal type never matches, even
    // with the same path.
    return std::any_of(inventory.displayPicList.begin(), inventory.displayPicList.begin() + std::ptrdiff_t(inUse),
                       [&](const PicInfo& entry) { return IsExternalFile(entry) && entry.filePathString == path; });
}

ListContent ListContentOf(const PreferenceAccess& settings) {
    return {settings.get(SettingsKey::showPasteboardPictures), settings.get(SettingsKey::showDuplicateEntries),
            settings.get(SettingsKey::showMasterPagePictures)};
}

DisplayFilterSettings CurrentDisplayFilterSettings(const PictureInventory& inventory) {
    const ListContent content = inventory.listContent();
    DisplayFilterSettings s;
    s.showPasteboardPictures = content.showPasteboardPictures;
    s.showDuplicateEntries = content.showDuplicateEntries;
    s.showMasterPagePictures = content.showMasterPagePictures;
    s.statusFilter = inventory.filterByStatusType;
    s.showPagesType = inventory.showPagesType;
    s.fromPage = inventory.showFromPage;
    s.toPage = inventory.showToPage;
    s.findText = inventory.findText();
    return s;
}

void buildDisplayPictureList(PictureInventory& inventory) {
    // The temporary is moved in, so the entries still refer to the full list. Assigning from a
    // named list would copy each record, and changes to a shown record would no longer reach the
    // full list.
    inventory.displayPicList =
        BuildDisplayList(inventory.fullPicList, inventory.fullPicCount, CurrentDisplayFilterSettings(inventory));
    inventory.displayPicCount = static_cast<long>(inventory.displayPicList.size());
}
