/*
 * Prepares the session's full, display and tools lists for a new walk, copies changed records into
 * the last two, and answers questions about ids and selection. A walk starts with
 * InitializePictureListsInMemory, which leaves empty records that the caller fills and then
 * counts. Lookups and selection helpers clamp the stored count to the list's size before they
 * index. The selection helpers share one forward scan over the hilited flags of the display list.
 */
#include "core/PictureLists.h"

#include "platform/LargePages.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>

namespace {

// A template because the display list is a type of its own while the other two are vectors; it
// needs only size(). A count of 12 over 10 entries gives 10, and a negative count gives 0.
template <typename List>
long entriesInUse(const List& list, long count) {
    return std::clamp(count, 0L, long(list.size()));
}

template <typename List>
long firstEntryWithId(const List& list, long count, long pictureID) {
    const long n = entriesInUse(list, count);
    for (long i = 0; i < n; ++i) {
        if (list[size_t(i)].pictureID == pictureID) return i;
    }
    return -1;
}

}  // namespace

Result<void> InitializePictureListsInMemory(PictureInventory& inventory, long n) {
    // Checked first because size_t(n) would turn a negative n into a huge size.
    if (n < 0) return Failure{EINVAL, QStringLiteral("A picture list cannot hold %1 records.").arg(n)};
    // The lists keep their storage from the last rebuild: a layout of
    // thousands of boxes is walked again without asking for (and touching)
    // tens of megabytes of fresh memory. Storage far larger than the new
    // layout needs is given back.
    if (inventory.fullPicList.capacity() > 2 * size_t(n) + 1024)
        ReleasePictureListsMemory(inventory);
    else
        DisposePictureListsInMemory(inventory);
    try {
        // Reserving first gives the block its final address, so the large-page advice reaches it
        // before resize writes the records; resize then stays within that capacity and does not
        // move them.
        inventory.fullPicList.reserve(size_t(n));
        // Thousands of records fill megabytes the moment they are made.
        platform::adviseLargePages(inventory.fullPicList.data(), inventory.fullPicList.capacity() * sizeof(PicInfo));
        inventory.fullPicList.resize(size_t(n));
        inventory.displayPicList.reserve(size_t(n));
        inventory.toolsPicList.reserve(size_t(n));
        return Success();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // The exception may come after some lists already have their records or room, so all three are
    // emptied and the caller never sees a half-prepared set.
    ReleasePictureListsMemory(inventory);
    return Failure{ENOMEM, QStringLiteral("Not enough memory for %1 picture records.").arg(n)};
}

void DisposePictureListsInMemory(PictureInventory& inventory) {
    inventory.fullPicList.clear();
    inventory.displayPicList.clear();
    inventory.toolsPicList.clear();
    inventory.fullPicCount = 0;
    inventory.toolsPicCount = 0;
}

void ReleasePictureListsMemory(PictureInventory& inventory) {
    DisposePictureListsInMemory(inventory);
    inventory.fullPicList = {};
    inventory.displayPicList = DisplayPictureList();
    inventory.toolsPicList = {};
}

void RecreateToolsPicList(PictureInventory& inventory, long n) {
    inventory.toolsPicList = {};
    try {
        // A negative n counts as 0 here, unlike in InitializePictureListsInMemory, which refuses
        // it.
        inventory.toolsPicList.reserve(size_t(std::max(n, 0L)));
    } catch (const std::exception&) {
        // The room is only a hint; the list grows as it is filled.
    }
}

void SyncronizeOneDisplayEntry(PictureInventory& inventory, long pictureID, const PicInfo& record) {
    const long i = firstEntryWithId(inventory.displayPicList, inventory.displayPicCount, pictureID);
    if (i >= 0) inventory.displayPicList.replace(size_t(i), record);
}

void SyncronizeOneToolsListEntry(PictureInventory& inventory, long pictureID, const PicInfo& record) {
    const long i = firstEntryWithId(inventory.toolsPicList, inventory.toolsPicCount, pictureID);
    if (i >= 0) inventory.toolsPicList[size_t(i)] = record;
}

// A linear search that returns the first match. After InitializePictureListsInMemory it finds
// nothing until the caller raises fullPicCount, even though the empty records are there.
long GetIndexInFullPictureListByPictureID(const PictureInventory& inventory, long pictureID) {
    const long n = entriesInUse(inventory.fullPicList, inventory.fullPicCount);
    for (long i = 0; i < n; ++i) {
        if (inventory.fullPicList[size_t(i)].pictureID == pictureID) return i;
    }
    return -1;
}

// The pointer leads into the vector itself, so it must not be kept across a call that resizes,
// empties or refills the full list.
const PicInfo* FullListRecordOf(const PictureInventory& inventory, long pictureID) {
    const long index = GetIndexInFullPictureListByPictureID(inventory, pictureID);
    return index < 0 ? nullptr : &inventory.fullPicList[size_t(index)];
}

long GetListFirstSelectionExtended(const PictureInventory& inventory) {
    return GetListNextSelectionExtended(inventory, -1);
}

long GetListNextSelectionExtended(const PictureInventory& inventory, long after) {
    const long n = entriesInUse(inventory.displayPicList, inventory.displayPicCount);
    // Leaving here also keeps after + 1 below from overflowing for a very large index.
    if (after >= n) return -1;
    // Passing -1 starts at entry 0, which is how GetListFirstSelectionExtended uses this; lower
    // values are raised to 0 as well.
    for (long i = std::max(after + 1, 0L); i < n; ++i) {
        if (inventory.displayPicList[size_t(i)].hilited) return i;
    }
    return -1;
}

bool IsMultipleSelection(const PictureInventory& inventory) {
    const long first = GetListFirstSelectionExtended(inventory);
    // Stops at the second hilited entry, so it is cheaper than comparing CountSelectedRows with 1.
    return first >= 0 && GetListNextSelectionExtended(inventory, first) >= 0;
}

SelectionType GetListSelectionType(const PictureInventory& inventory) {
    const long first = GetListFirstSelectionExtended(inventory);
    if (first < 0) return SelectionTypeNone;
    // Multiple is 1 and Single is 2 in the enum, so the result must not be read as a number of
    // rows.
    return GetListNextSelectionExtended(inventory, first) >= 0 ? SelectionTypeMultiple : SelectionTypeSingle;
}

long CountSelectedRows(const PictureInventory& inventory) {
    const long n = entriesInUse(inventory.displayPicList, inventory.displayPicCount);
    return long(std::count_if(inventory.displayPicList.begin(), inventory.displayPicList.begin() + std::ptrdiff_t(n),
                              [](const PicInfo& record) { return record.hilited; }));
}
