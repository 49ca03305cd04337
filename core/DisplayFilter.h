// The display list: the records of the full list the browser shows, chosen
// by the pasteboard, duplicate, status, page-range and master-page filters
// and by the text of the find field. Entries refer to the full list's
// records, in full-list order; sorting them is the sorter's business. Main
// thread only.
#pragma once

#include "core/DisplayPictureList.h"
#include "core/PicInfo.h"
#include "core/PictureInventory.h"

#include <QString>

#include <functional>
#include <vector>

class PreferenceAccess;

// Selected index of the status pop-up; any value not listed shows all.
enum StatusFilter : long {
    StatusFilterAll = 1,
    StatusFilterOKOnly = 3,
    StatusFilterMissingOnly = 4,
    StatusFilterModifiedOnly = 5,
    StatusFilterEmbeddedOnly = 6,
};

enum PageFilterType : long {
    PageFilterAllPages = 0,
    PageFilterRange = 1,
};

// The filter state is the inventory session's (filterByStatusType,
// showPagesType, showFromPage, showToPage); the rebuild returns it to all.

struct DisplayFilterSettings {
    bool showPasteboardPictures = true;
    bool showDuplicateEntries = true;
    bool showMasterPagePictures = true;
    long statusFilter = StatusFilterAll;
    long showPagesType = PageFilterAllPages;
    long fromPage = 0;  // 0-based, as the session's showFromPage
    long toPage = 0;    // 0-based, as the session's showToPage
    QString findText;   // empty: no name filter
};

// Entries referring to the records of the first fullCount entries of
// `full` (never more than it holds) that pass the filters. A record is
// dropped by the first filter that applies, in this order: pasteboard,
// duplicate, status, page range, master page, find text. The duplicate
// filter compares with what has already been kept, so a later box of a file
// shows when the first box was dropped by a later filter.
DisplayPictureList BuildDisplayList(std::vector<PicInfo>& full, long fullCount, const DisplayFilterSettings& settings);
// The same filters applied to a list holding every record in full-list
// order (as the walk leaves the display list): the entries they hide are
// removed from it.
void FilterDisplayList(DisplayPictureList& list, const DisplayFilterSettings& settings);

// An entry of the display list in use is an external file at exactly this path.
bool fileExistsInDisplayPictureList(const PictureInventory& inventory, const QString& path);

// What the list-content preferences let the display list show.
ListContent ListContentOf(const PreferenceAccess& settings);

// The filter settings in force: the inventory's list content (the
// preferences), its filter state and the find field's text.
DisplayFilterSettings CurrentDisplayFilterSettings(const PictureInventory& inventory);

// Replaces the session's display list and count by the filtered full list.
void buildDisplayPictureList(PictureInventory& inventory);
