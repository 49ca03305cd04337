/*
 * Holds the full, display and tools picture lists with their counts, and answers questions about
 * the selection. A list may be longer than the part in use, so readers go through entriesInUse,
 * which limits the count to the list's size. The display and tools lists hold copies of records,
 * which the two Syncronize functions bring up to date by pictureID. Selection queries walk the
 * display list's hilited flags.
 */
#include "core/Main.h"

#include <algorithm>
#include <new>
#include <stdexcept>

std::vector<PicInfo> G_FULLPICLIST;
long G_FULLPICCOUNT = 0;
std::vector<PicInfo> G_DISPLAYPICLIST;
long G_DISPLAYPICCOUNT = 0;
std::vector<PicInfo> G_TOOLS_PICLIST;
long G_TOOLS_PICLIST_COUNT = 0;

namespace {

long entriesInUse(const std::vector<PicInfo>& list, long count) {
    return std::clamp(count, 0L, long(list.size()));
}

// Replaces the whole record, hilited included, so the copy takes its selection flag from the
// record passed in. The first match ends the search; an unknown pictureID changes nothing.
void syncronizeEntry(std::vector<PicInfo>& list, long count, long pictureID, const PicInfo& record) {
    const long n = entriesInUse(list, count);
    for (long i = 0; i < n; ++i) {
        if (list[i].pictureID == pictureID) {
            list[i] = record;
            return;
        }
    }
}

bool isHilited(long index) {
    return G_DISPLAYPICLIST[size_t(index)].hilited;
}

}  // namespace

long InitializePictureListsInMemory(long n) {
    if (n < 0) return 1;
    try {
        // All three are built as locals first, since an allocation may throw halfway. The full
        // list gets n blank records, the other two just room for n.
        std::vector<PicInfo> full(static_cast<size_t>(n));
        std::vector<PicInfo> display;
        display.reserve(size_t(n));
        std::vector<PicInfo> tools;
        tools.reserve(size_t(n));
        G_FULLPICLIST = std::move(full);
        G_DISPLAYPICLIST = std::move(display);
        G_TOOLS_PICLIST = std::move(tools);
        return 0;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    DisposePictureListsInMemory();
    return 1;
}

void DisposePictureListsInMemory() {
    G_FULLPICLIST = {};
    G_DISPLAYPICLIST = {};
    G_TOOLS_PICLIST = {};
    G_FULLPICCOUNT = 0;
    G_TOOLS_PICLIST_COUNT = 0;
}

void RecreateToolsPicList(long n) {
    G_TOOLS_PICLIST = {};
    try {
        G_TOOLS_PICLIST.reserve(size_t(std::max(n, 0L)));
    } catch (const std::exception&) {
        // The room is only a hint; the list grows as it is filled.
    }
}

void SyncronizeOneDisplayEntry(long pictureID, const PicInfo& record) {
    syncronizeEntry(G_DISPLAYPICLIST, G_DISPLAYPICCOUNT, pictureID, record);
}

void SyncronizeOneToolsListEntry(long pictureID, const PicInfo& record) {
    syncronizeEntry(G_TOOLS_PICLIST, G_TOOLS_PICLIST_COUNT, pictureID, record);
}

long GetIndexInFullPictureListByPictureID(long pictureID) {
    const long n = entriesInUse(G_FULLPICLIST, G_FULLPICCOUNT);
    for (long i = 0; i < n; ++i) {
        if (G_FULLPICLIST[size_t(i)].pictureID == pictureID) return i;
    }
    return -1;
}

long GetListFirstSelectionExtended() {
    return GetListNextSelectionExtended(-1);
}

long GetListNextSelectionExtended(long after) {
    const long n = entriesInUse(G_DISPLAYPICLIST, G_DISPLAYPICCOUNT);
    // Tested before after + 1 is formed, so the largest long cannot overflow. A negative start
    // such as -1 begins at row 0.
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
    const long n = entriesInUse(G_DISPLAYPICLIST, G_DISPLAYPICCOUNT);
    return long(std::count_if(G_DISPLAYPICLIST.begin(), G_DISPLAYPICLIST.begin() + n,
                              [](const PicInfo& record) { return record.hilited; }));
}

// Copies the rows in use, so later edits to the tools list do not reach a holder of the snapshot.
std::shared_ptr<const std::vector<PicInfo>> SnapshotToolsPicList() {
    const long n = entriesInUse(G_TOOLS_PICLIST, G_TOOLS_PICLIST_COUNT);
    return std::make_shared<const std::vector<PicInfo>>(G_TOOLS_PICLIST.begin(), G_TOOLS_PICLIST.begin() + n);
}
