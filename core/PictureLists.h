#pragma once

// Helpers over the three picture lists of the inventory session
// (core/PictureInventory.h) and the selection helpers.
//
//   fullPicList     one record per picture box, in walk order
//   displayPicList  the full list's records shown by list, grid and gallery,
//                   filtered and sorted (core/DisplayPictureList.h)
//   toolsPicList    copies shown by the tools table
//
// Each list has a count of the leading entries in use; the full list may
// hold more records than its count. Every helper here reads at most
// min(count, size) entries, so a count out of step with its list can never
// index past the end.
//
// Main thread only: nothing here is locked. Background work gets a copy of
// the rows it works on, made on the main thread, and never reads the lists
// themselves.

#include "core/PicInfo.h"
#include "core/PictureInventory.h"
#include "platform/Result.h"

#include <vector>

// The full list becomes n empty records, the display and tools lists empty
// lists with room for n; the full and tools counts become 0, setting them is
// the caller's. Fails (EINVAL) when n is negative, or (ENOMEM) when the
// memory cannot be had; the lists are then empty.
Result<void> InitializePictureListsInMemory(PictureInventory& inventory, long n);
// Empties all three lists, keeping their storage for the next walk; the full
// and tools counts become 0 (the display count is reset by
// LoadApplicationCGlobals).
void DisposePictureListsInMemory(PictureInventory& inventory);
// Empties the three lists and gives their storage back.
void ReleasePictureListsMemory(PictureInventory& inventory);
// A new, empty tools list with room for n; the tools count is not touched.
void RecreateToolsPicList(PictureInventory& inventory, long n);

// Replace the first entry with this pictureID by a copy of `record` (its
// hilited flag included); nothing happens when no entry has the id. A
// display entry that is `record` itself (a re-read full-list record) stays.
void SyncronizeOneDisplayEntry(PictureInventory& inventory, long pictureID, const PicInfo& record);
void SyncronizeOneToolsListEntry(PictureInventory& inventory, long pictureID, const PicInfo& record);

// Index of the first full-list record with this pictureID, or -1 when there
// is none (so that "not found" never reads as the first record).
long GetIndexInFullPictureListByPictureID(const PictureInventory& inventory, long pictureID);
// The full list's record of the picture (after a relink it shows the new
// file), or null.
const PicInfo* FullListRecordOf(const PictureInventory& inventory, long pictureID);

// Selection of the browser: display entries whose hilited flag is set.
// Walk it with First, then Next with the last index, until -1.
long GetListFirstSelectionExtended(const PictureInventory& inventory);
long GetListNextSelectionExtended(const PictureInventory& inventory, long after);
bool IsMultipleSelection(const PictureInventory& inventory);

enum SelectionType : long {
    SelectionTypeNone = 0,
    SelectionTypeMultiple = 1,
    SelectionTypeSingle = 2,
};
SelectionType GetListSelectionType(const PictureInventory& inventory);
long CountSelectedRows(const PictureInventory& inventory);
