#include "core/PictureInventory.h"

#include "core/DisplayFilter.h"

#include <algorithm>

void PictureInventory::refreshDisplayList() {
    buildDisplayPictureList(*this);
    showDisplayList();
}

void PictureInventory::showDisplayList() {
    if (displayOrder_) displayOrder_(displayPicList, displayPicCount);
    emit rebuilt();
}

void PictureInventory::deselectAll() {
    const long n = std::clamp(displayPicCount, 0L, static_cast<long>(displayPicList.size()));
    for (long i = 0; i < n; ++i) displayPicList[size_t(i)].hilited = false;
    emit selectionChanged();
}

QList<PicInfo> PictureInventory::selectedDisplayRecords() const {
    QList<PicInfo> selected;
    const long n = std::clamp(displayPicCount, 0L, static_cast<long>(displayPicList.size()));
    for (long i = 0; i < n; ++i)
        if (displayPicList[size_t(i)].hilited) selected << displayPicList[size_t(i)];
    return selected;
}

void PictureInventory::resetSession() {
    layoutNameCount = 0;
    searchInProgress = false;
    swapScanInProgress = false;
    relinkingInProgress = false;
    selectedFindListRow = -1;
    fullPicCount = 0;
    displayPicCount = 0;
    toolsPicCount = 0;
    initializationFinished = false;
    layoutCount = 0;
    docStatus.horizontalUnit = 0;
    docStatus.verticalUnit = 0;
    docStatus.layoutName = QStringLiteral("[Layout]");
    docStatus.projectName = QStringLiteral("[Project]");
    // The project path is reset too: a stale path of an earlier project must
    // not become the next search or swap folder.
    docStatus.projectPath.clear();
    generatingPdfExport = false;
    // Emptied, not replaced: the views and rows that share it keep drawing from it.
    if (imageCache) imageCache->clear();
}
