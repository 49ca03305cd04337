// Sorting of the display list and the Select menu's selections. The sort
// attribute and direction live in the settings `sortAttribute` and
// `sortOrder`. Main thread only, like the lists.
#pragma once

#include "core/DisplayPictureList.h"
#include "core/PicInfo.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class PictureInventory;
class PreferenceAccess;

enum SortOrder : long {
    SortOrderAscending = 0,
    SortOrderDescending = 1,
};

// One picture's value of one attribute; exactly one field is set.
struct sortRecord {
    std::optional<QString> stringValue;
    std::optional<double> numberValue;
    std::optional<QDateTime> dateValue;
};

// The value of `record` for attribute `code`; codes without a value of their
// own (None, separator, Thumb, unknown) give the file name.
sortRecord sortRecordFor(const PicInfo& record, long code);
// The same for display-list entry `displayIndex`; the file name of an empty
// record when the index is not in use.
sortRecord GetSortRecord(const PictureInventory& inventory, long displayIndex, long code);

// Equality of the Select menu: text ignores case, an empty or missing text
// equals only another one, numbers and dates compare by value.
bool sortRecordsMatch(const sortRecord& a, const sortRecord& b);

// Whether the list can be sorted by `code` (2..23; Thumb sorts by name).
bool propertyKeyForColumn(long code);

// Sorts the first `count` entries (never more than the list holds) by
// attribute `code`. Texts in natural order ("Pic 2" before "Pic 10"),
// numbers and dates by value, an empty text or missing date first when
// ascending. Stable: equal values keep their order, in either direction.
void sortPictureList(DisplayPictureList& list, long count, long code, bool ascending);
// sortPictureList over the display list.
void sortDisplayListByColumn(PictureInventory& inventory, long code, bool ascending);
// Sorts the first `count` entries of `list` by the settings `sortAttribute`
// and `sortOrder`; an empty list, attribute 0 or an order other than 0 and 1
// leaves it as it is. The display order the browser gives the inventory.
void sortPictureListBySettings(const PreferenceAccess& settings, DisplayPictureList& list, long count);
// Sorts the display list by the settings; an empty list, attribute 0 or an
// order other than 0 and 1 leaves it as it is.
void SortFileList(const PreferenceAccess& settings, PictureInventory& inventory);
// Filters the full list into the display list again, then sorts it.
void ForceResortOfPictureList(const PreferenceAccess& settings, PictureInventory& inventory);

// ---- Sort choices -------------------------------------------------------------

// Attribute code of a sort pull-down item (1..20 → 2..21, 21 → Volume), or
// none for an item without a code.
std::optional<long> sortAttributeForPopUpItem(long item);
// The pull-down item that shows `code` checked, or none.
std::optional<long> popUpItemForSortAttribute(long code);

struct SortChoice {
    long attribute = 0;
    long order = SortOrderAscending;
};
// A click on a column header showing `clickedAttribute`: the sorted column
// flips the direction, any other becomes the sorted one in the same direction.
SortChoice sortChoiceAfterHeaderClick(const SortChoice& current, long clickedAttribute);
// The sort-order button: descending after ascending, else ascending.
long toggledSortOrder(long order);

// ---- Select menu ------------------------------------------------------------------

enum SelectMenuItem : long {
    SelectMenuItemAll = 0,
    SelectMenuItemNone = 1,
    SelectMenuItemInvert = 2,
    SelectMenuItemFirstAttribute = 5,  // codes 2..21 at items 5..24
    SelectMenuItemVolume = 25,
};

// Attribute code of a "same as" item of the Select submenu, or none.
std::optional<long> selectAttributeForMenuItem(long item);

// The selection operations on the hilited flags of the first `count` entries.
void selectAllPictures(DisplayPictureList& list, long count);
void selectNoPictures(DisplayPictureList& list, long count);
void invertPictureSelection(DisplayPictureList& list, long count);
// Adds every entry whose value of `code` matches that of the first selected
// entry; the rest of the selection stays. False when nothing was selected.
bool selectPicturesMatchingFirstSelected(DisplayPictureList& list, long count, long code);

// Applies Select submenu item `item` to the display list, then lets the views
// show the new selection.
void selectPopUpAction(PictureInventory& inventory, long item);
