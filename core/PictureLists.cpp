#include "core/PictureLists.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

long entriesInUse(const std::vector<PicInfo>& list, long count) {
    return std::clamp(count, 0L, long(list.size()));
}

void replaceFirstEntryWithId(std::vector<PicInfo>& list, long count, long pictureID, const PicInfo& record) {
    const long n = entriesInUse(list, count);
    for (long i = 0; i < n; ++i) {
        if (list[i].pictureID == pictureID) {
            list[i] = record;
            return;
        }
    }
}

bool isHilited(long index) {
    return Inventory().displayPicList[size_t(index)].hilited;
}

}  // namespace

long InitializePictureListsInMemory(long n) {
    if (n < 0) return 1;
    // The lists keep their storage from the last rebuild: a layout of
    // thousands of boxes is walked again without asking for (and touching)
    // tens of megabytes of fresh memory. Storage far larger than the new
    // layout needs is given back.
    if (Inventory().fullPicList.capacity() > 2 * size_t(n) + 1024)
        ReleasePictureListsMemory();
    else
        DisposePictureListsInMemory();
    try {
        Inventory().fullPicList.resize(size_t(n));
        Inventory().displayPicList.reserve(size_t(n));
        Inventory().toolsPicList.reserve(size_t(n));
        return 0;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    ReleasePictureListsMemory();
    return 1;
}

void DisposePictureListsInMemory() {
    Inventory().fullPicList.clear();
    Inventory().displayPicList.clear();
    Inventory().toolsPicList.clear();
    Inventory().fullPicCount = 0;
    Inventory().toolsPicCount = 0;
}

void ReleasePictureListsMemory() {
    DisposePictureListsInMemory();
    Inventory().fullPicList = {};
    Inventory().displayPicList = {};
    Inventory().toolsPicList = {};
}

void RecreateToolsPicList(long n) {
    Inventory().toolsPicList = {};
    try {
        Inventory().toolsPicList.reserve(size_t(std::max(n, 0L)));
    } catch (const std::exception&) {
        // The room is only a hint; the list grows as it is filled.
    }
}

void SyncronizeOneDisplayEntry(long pictureID, const PicInfo& record) {
    replaceFirstEntryWithId(Inventory().displayPicList, Inventory().displayPicCount, pictureID, record);
}

void SyncronizeOneToolsListEntry(long pictureID, const PicInfo& record) {
    replaceFirstEntryWithId(Inventory().toolsPicList, Inventory().toolsPicCount, pictureID, record);
}

long GetIndexInFullPictureListByPictureID(long pictureID) {
    const long n = entriesInUse(Inventory().fullPicList, Inventory().fullPicCount);
    for (long i = 0; i < n; ++i) {
        if (Inventory().fullPicList[size_t(i)].pictureID == pictureID) return i;
    }
    return -1;
}

long GetListFirstSelectionExtended() {
    return GetListNextSelectionExtended(-1);
}

long GetListNextSelectionExtended(long after) {
    const long n = entriesInUse(Inventory().displayPicList, Inventory().displayPicCount);
    if (after >= n) return -1;
    for (long i = std::max(after + 1, 0L); i < n; ++i) {
        if (isHilited(i)) return i;
    }
    return -1;
}

bool IsMultipleSelection() {
    const long first = GetListFirstSelectionExtended();
    return first >= 0 && GetListNextSelectionExtended(first) >= 0;
}

SelectionType GetListSelectionType() {
    const long first = GetListFirstSelectionExtended();
    if (first < 0) return SelectionTypeNone;
    return GetListNextSelectionExtended(first) >= 0 ? SelectionTypeMultiple : SelectionTypeSingle;
}

long CountSelectedRows() {
    const long n = entriesInUse(Inventory().displayPicList, Inventory().displayPicCount);
    return long(std::count_if(Inventory().displayPicList.begin(), Inventory().displayPicList.begin() + n,
                              [](const PicInfo& record) { return record.hilited; }));
}
