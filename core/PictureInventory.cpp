#include "core/PictureInventory.h"

#include "core/DisplayFilter.h"
#include "core/Main.h"

#include <algorithm>

void PictureInventory::refreshDisplayList() {
    buildDisplayPictureList();
    if (displayOrder_) displayOrder_(G_DISPLAYPICLIST, G_DISPLAYPICCOUNT);
    emit rebuilt();
}

void PictureInventory::deselectAll() {
    const long n = std::clamp(G_DISPLAYPICCOUNT, 0L, static_cast<long>(G_DISPLAYPICLIST.size()));
    for (long i = 0; i < n; ++i) G_DISPLAYPICLIST[size_t(i)].hilited = false;
    emit selectionChanged();
}
