#include "core/TableController.h"

#include "core/DisplayFilter.h"
#include "core/DocumentWalk.h"
#include "core/PictureInfoPass.h"
#include "core/PictureLists.h"
#include "plugin/LumoraPlugin.h"

TableController& TableController::shared() {
    return LumoraPlugin::instance().tableController();
}

long WalkRedrawPeriod(long index) {
    return index < 6 ? 5 : index < 31 ? 30 : 80;
}

int TableController::GetNumberOfDocPictures() {
    return CountDocumentPictures();
}

void TableController::RereadPicture(long pictureID) {
    const long index = GetIndexInFullPictureListByPictureID(pictureID);
    // A box deleted since the last rebuild still has its record; the host
    // has nothing to refill it with, so the record stays as it was.
    if (index < 0 || !HostHasBox(pictureID)) return;
    InfoPassCache cache;
    RunInfoPass(index, false, cache);
    SyncronizeOneDisplayEntry(pictureID, Inventory().fullPicList[index]);
    SyncronizeOneToolsListEntry(pictureID, Inventory().fullPicList[index]);
    // The views drop what they cached of this picture's file as they hear it.
    Inventory().announceRecordChanged(pictureID);
}

Result<> TableController::TraverseImages(WalkRedraw redraw) {
    Inventory().imageCache.reset();  // a new, empty image cache for every walk

    const int counted = GetNumberOfDocPictures();
    Inventory().fullPicCount = counted;
    if (InitializePictureListsInMemory(counted) != 0) {
        Inventory().displayPicCount = 0;
        Inventory().fullPicCount = 0;
        return Failure{kWalkOutOfMemory, QStringLiteral("Not enough memory to continue.")};
    }
    const std::optional<long> placed = PlaceDocumentPictures();
    if (!placed) return Success();
    Inventory().fullPicCount = *placed;

    // The display list takes a copy of each record as it is read, so the view
    // can redraw during a long walk; the filters then take out what they hide.
    Inventory().displayPicList.clear();
    Inventory().displayPicList.reserve(static_cast<size_t>(Inventory().fullPicCount));
    Inventory().displayPicCount = 0;
    Inventory().announceRebuilt();
    InfoPassCache cache;
    cache.firstRecordOfPath.reserve(static_cast<int>(Inventory().fullPicCount));
    long announced = 0;
    for (long i = 0; i < Inventory().fullPicCount; ++i) {
        RunInfoPass(i, true, cache);
        Inventory().displayPicList.push_back(Inventory().fullPicList[i]);
        ++Inventory().displayPicCount;
        if ((i + 1) % WalkRedrawPeriod(i) == 0 && redraw == WalkRedraw::Progressive) {
            Inventory().announceRowsAppended(announced, Inventory().displayPicCount - announced);
            announced = Inventory().displayPicCount;
        }
    }
    if (Inventory().displayPicList.size() != static_cast<size_t>(Inventory().fullPicCount)) {
        // Something filtered the list while the walk let timers run.
        ::buildDisplayPictureList();
        return Success();
    }
    // A later box of a file raised the count of the file's first record
    // after that record was copied.
    for (const long first : std::as_const(cache.firstRecordOfPath)) {
        Inventory().displayPicList[size_t(first)].occurrenciesCount =
            Inventory().fullPicList[size_t(first)].occurrenciesCount;
    }
    FilterDisplayList(Inventory().displayPicList, CurrentDisplayFilterSettings());
    Inventory().displayPicCount = static_cast<long>(Inventory().displayPicList.size());
    return Success();
}

void TableController::parseEPS(const QString& path, long index) {
    if (index < 0 || index >= static_cast<long>(Inventory().fullPicList.size())) return;
    ApplyEpsFile(Inventory().fullPicList[index], path);
}

void TableController::buildDisplayPictureList() {
    ::buildDisplayPictureList();
}
