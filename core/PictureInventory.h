// The picture inventory's change notices. Whatever changes the display list
// (the walk, the filters, the sorter, the Select menu, a re-read record) says
// so here, and every view that exists listens; a view that does not exist is
// simply not connected. Main thread only.
#pragma once

#include "core/PicInfo.h"

#include <QObject>

#include <functional>
#include <vector>

class PictureInventory : public QObject {
    Q_OBJECT
public:
    // How the browser orders the display list (its `count` leading entries).
    // Without one the list keeps full-list order.
    using DisplayOrder = std::function<void(std::vector<PicInfo>& list, long count)>;
    void setDisplayOrder(DisplayOrder order) { displayOrder_ = std::move(order); }

    // Filters the full list into the display list again, orders it and tells
    // the views.
    void refreshDisplayList();
    // Clears the hilited flag of every display entry and tells the views.
    void deselectAll();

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
};
