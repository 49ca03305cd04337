// The inventory session: the three picture lists, the record of the host's
// layout and project, the filter state, the window's mode and the busy,
// cancel and thumbnail flags. The plug-in object owns the one session.
//
// It is also where the inventory's changes are announced. Whatever changes
// the display list (the walk, the filters, the sorter, the Select menu, a
// re-read record) says so here, and every view that exists listens; a view
// that does not exist is simply not connected.
//
// Main thread only, apart from the atomics, which background work may read.
#pragma once

#include "core/DisplayPictureList.h"
#include "core/DocStatus.h"
#include "core/PicInfo.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ImageCache;

inline constexpr int kMaxListedLayouts = 999;

// Which pictures of the full list the display list may show at all, as the
// list-content preferences say.
struct ListContent {
    bool showPasteboardPictures = true;
    bool showDuplicateEntries = true;
    bool showMasterPagePictures = true;
};

class PictureInventory : public QObject {
    Q_OBJECT
public:
    // How the browser orders the display list (its `count` leading entries).
    // Without one the list keeps full-list order.
    using DisplayOrder = std::function<void(DisplayPictureList& list, long count)>;
    void setDisplayOrder(DisplayOrder order) { displayOrder_ = std::move(order); }
    // Where the display filter reads the find-in-list text (the filter bar's
    // field); without one it finds everything.
    void setFindTextSource(std::function<QString()> source) { findTextSource_ = std::move(source); }
    QString findText() const { return findTextSource_ ? findTextSource_() : QString(); }
    // Where the display filter reads the list-content preferences; without
    // one every picture may show.
    void setListContentSource(std::function<ListContent()> source) { listContentSource_ = std::move(source); }
    ListContent listContent() const { return listContentSource_ ? listContentSource_() : ListContent(); }

    // Filters the full list into the display list again, orders it and tells
    // the views.
    void refreshDisplayList();
    // Orders the display list as it stands (the walk has just filtered it)
    // and tells the views.
    void showDisplayList();
    // Clears the hilited flag of every display entry and tells the views.
    void deselectAll();
    // Copies of the display entries in use whose hilited flag is set, in
    // display order.
    QList<PicInfo> selectedDisplayRecords() const;

    // The session's state back to its starting values (the window wakes, a
    // rebuild starts). The lists, the filters and the window's mode are left
    // to their owners' resets.
    void resetSession();

    // ---- the picture lists ----
    // Each list has a count of the leading entries in use; the full list may
    // hold more records than its count (see core/PictureLists.h).
    std::vector<PicInfo> fullPicList;  // one record per picture box, in walk order
    long fullPicCount = 0;
    DisplayPictureList displayPicList;  // the full list's records the browser shows, filtered and sorted
    long displayPicCount = 0;
    std::vector<PicInfo> toolsPicList;  // copies the tools table shows
    long toolsPicCount = 0;

    // ---- the host's current layout and project ----
    docstatus docStatus;
    long layoutCount = 0;
    std::array<QString, kMaxListedLayouts + 1> layoutNames;
    long layoutNameCount = 0;

    // ---- filters of the display list (StatusFilter, PageFilterType) ----
    long filterByStatusType = 1;
    long showPagesType = 0;
    long showFromPage = 0;  // 0-based index of the first page of the range
    long showToPage = 0;    // 0-based index of the last page of the range

    // ---- the window ----
    bool inBrowsingMode = true;  // false while the tools tab shows
    bool initializationFinished = false;
    long selectedFindListRow = -1;
    QString thumbnailFolder;           // host-rendered thumbnails; empty when it could not be made
    bool generatingPdfExport = false;  // the views draw their export colours

    // ---- flags background work reads ----
    std::atomic<bool> searchInProgress{false};
    std::atomic<bool> swapScanInProgress{false};
    std::atomic<bool> relinkingInProgress{false};

    // The one image cache of the views, the info panel and the tools rows
    // (core/ImageCache.h); emptied by the reset and by each walk.
    std::shared_ptr<ImageCache> imageCache;

    void announceRebuilt() { emit rebuilt(); }
    void announceRowsAppended(long first, long count) { emit rowsAppended(first, count); }
    void announceRecordChanged(long pictureID) { emit recordChanged(pictureID); }
    void announceSelectionChanged() { emit selectionChanged(); }

signals:
    // The display list was replaced or reordered as a whole.
    void rebuilt();
    // The walk appended `count` display entries from index `first` on.
    void rowsAppended(long first, long count);
    // The display entry of this picture holds a new copy of its record.
    void recordChanged(long pictureID);
    // Hilited flags of display entries changed.
    void selectionChanged();

private:
    DisplayOrder displayOrder_;
    std::function<QString()> findTextSource_;
    std::function<ListContent()> listContentSource_;
};
