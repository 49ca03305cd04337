#include "core/TableController.h"

#include "core/DisplayFilter.h"
#include "core/DocumentWalk.h"
#include "core/ImageCache.h"
#include "core/PictureInfoPass.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"

long WalkRedrawPeriod(long index) {
    return index < 6 ? 5 : index < 31 ? 30 : 80;
}

int TableController::GetNumberOfDocPictures() {
    return CountDocumentPictures(host_);
}

void TableController::RereadPicture(long pictureID) {
    const long index = GetIndexInFullPictureListByPictureID(inventory_, pictureID);
    // A box deleted since the last rebuild still has its record; the host
    // has nothing to refill it with, so the record stays as it was.
    if (index < 0 || !HostHasBox(host_, pictureID)) return;
    InfoPassCache cache;
    RunInfoPass(inventory_, host_, index, false, cache);
    SyncronizeOneDisplayEntry(inventory_, pictureID, inventory_.fullPicList[index]);
    SyncronizeOneToolsListEntry(inventory_, pictureID, inventory_.fullPicList[index]);
    // The views drop what they cached of this picture's file as they hear it.
    inventory_.announceRecordChanged(pictureID);
}

Result<> TableController::TraverseImages(WalkRedraw redraw) {
    // Every walk starts with an empty image cache, so changed files are read anew.
    if (inventory_.imageCache) inventory_.imageCache->clear();

    const int counted = GetNumberOfDocPictures();
    inventory_.fullPicCount = counted;
    if (!InitializePictureListsInMemory(inventory_, counted)) {
        inventory_.displayPicCount = 0;
        inventory_.fullPicCount = 0;
        return Failure{kWalkOutOfMemory, QStringLiteral("Not enough memory to continue.")};
    }
    // A host without the groups the walk needs leaves an empty list; what the
    // host cannot give never reaches the user.
    const Result<long> placed = PlaceDocumentPictures(inventory_, host_);
    if (!placed) return Success();
    inventory_.fullPicCount = *placed;

    // The display list refers to each record as it is read, so the view can
    // redraw during a long walk; the filters then take out what they hide.
    inventory_.displayPicList.referTo(inventory_.fullPicList);
    inventory_.displayPicList.reserve(static_cast<size_t>(inventory_.fullPicCount));
    inventory_.displayPicCount = 0;
    inventory_.announceRebuilt();
    InfoPassCache cache;
    cache.firstRecordOfPath.reserve(static_cast<int>(inventory_.fullPicCount));
    long announced = 0;
    for (long i = 0; i < inventory_.fullPicCount; ++i) {
        RunInfoPass(inventory_, host_, i, true, cache);
        inventory_.displayPicList.appendReference(static_cast<size_t>(i));
        ++inventory_.displayPicCount;
        if ((i + 1) % WalkRedrawPeriod(i) == 0 && redraw == WalkRedraw::Progressive) {
            inventory_.announceRowsAppended(announced, inventory_.displayPicCount - announced);
            announced = inventory_.displayPicCount;
        }
    }
    if (inventory_.displayPicList.size() != static_cast<size_t>(inventory_.fullPicCount)) {
        // Something filtered the list while the walk let timers run.
        ::buildDisplayPictureList(inventory_);
        return Success();
    }
    FilterDisplayList(inventory_.displayPicList, CurrentDisplayFilterSettings(inventory_));
    inventory_.displayPicCount = static_cast<long>(inventory_.displayPicList.size());
    return Success();
}

void TableController::parseEPS(const QString& path, long index) {
    if (index < 0 || index >= static_cast<long>(inventory_.fullPicList.size())) return;
    ApplyEpsFile(inventory_.fullPicList[index], path);
}

void TableController::buildDisplayPictureList() {
    ::buildDisplayPictureList(inventory_);
}
