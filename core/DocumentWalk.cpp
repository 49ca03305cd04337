#include "core/TableController.h"

#include "core/DisplayFilter.h"
#include "core/HostAccess.h"
#include "core/LayerHelpers.h"
#include "core/LumoraPlugin.h"
#include "core/Main.h"
#include "core/PictureInfo.h"
#include "core/ProgramState.h"

#include <vector>

namespace {

// The layout being walked and its view, whose master-page display state the
// walk changes and puts back.
struct WalkContext {
    XTLayoutRef layout = CurrentLayoutRef();
    XTViewRef view = 0;
    bool savedMasterDisplay = false;

    WalkContext() {
        xtdoc_funchndl->viewOfLayout(layout, &view);
        xtdisplay_funchndl->masterDisplay(view, &savedMasterDisplay);
    }
    ~WalkContext() { xtdisplay_funchndl->setMasterDisplay(view, savedMasterDisplay); }
    void showMasters(bool on) const { xtdisplay_funchndl->setMasterDisplay(view, on); }
    int16_t lastMasterSpread() const {
        int16_t last = 0;
        xtdisplay_funchndl->lastMasterSpread(layout, &last);
        return last;
    }
};

// A picture box holding a picture that is not a drop-shadow copy.
bool IsAcceptedBox(xtboxid box) {
    XTBoxRecord* record = nullptr;
    if (xtboxrec_funchndl->copyRecord(box, &record) != 0 || !record) return false;
    const XTFixedRect& b = record->pictBounds;
    const bool accepted = record->contentType == XT_CONTENT_PICTURE &&
                          !(b.top == 0 && b.left == 0 && b.bottom == 0 && b.right == 0) && !BoxIsShadowBox(box);
    xtboxrec_funchndl->freeRecord(record);
    return accepted;
}

template <typename Visit>
void ForEachBox(XTLayoutRef layout, int16_t spread, int16_t master, Visit visit) {
    for (xtboxid box = xtbox_funchndl->firstBox(layout, spread, master); box; box = xtbox_funchndl->nextBox(box)) {
        visit(box);
    }
}

// The layout still has the box: its record can be read.
bool HostHasBox(xtboxid box) {
    XTBoxRecord* record = nullptr;
    if (!xtboxrec_funchndl || xtboxrec_funchndl->copyRecord(box, &record) != 0 || !record) return false;
    xtboxrec_funchndl->freeRecord(record);
    return true;
}

bool HostReady() {
    return xtdoc_funchndl && xtdisplay_funchndl && xtbox_funchndl && xtboxrec_funchndl && xtpage_funchndl &&
           xtspread_funchndl;
}

void PlaceRecord(long& next, xtboxid box, long masterspread) {
    if (next >= static_cast<long>(G_FULLPICLIST.size())) G_FULLPICLIST.emplace_back();
    PicInfo& record = G_FULLPICLIST[next];
    record.theboxid = box;
    record.masterspread = masterspread;
    record.hilited = IsBoxSelected(box);
    ++next;
}

}  // namespace

TableController& TableController::shared() {
    static TableController instance;
    return instance;
}

long WalkRedrawPeriod(long index) {
    return index < 6 ? 5 : index < 31 ? 30 : 80;
}

int TableController::GetNumberOfDocPictures() {
    if (!HostReady()) return 0;
    WalkContext walk;
    int count = 0;
    walk.showMasters(true);
    const int16_t lastMaster = walk.lastMasterSpread();
    for (int16_t m = 3; m <= lastMaster; ++m) {
        ForEachBox(walk.layout, m, 0, [&](xtboxid box) { count += IsAcceptedBox(box); });
    }
    walk.showMasters(false);
    int16_t spreads = 0;
    xtspread_funchndl->spreadCount(walk.layout, &spreads);
    for (int16_t s = 1; s <= spreads; ++s) {
        ForEachBox(walk.layout, s, 0, [&](xtboxid box) { count += IsAcceptedBox(box); });
    }
    return count;
}

Result<> TableController::TraverseImages(long pictureID, long type, WalkRedraw redraw) {
    gThumbCreationCanceled = true;
    gImageCache.reset();  // a new, empty image cache for every walk

    if (type == kRereadOne) {
        const long index = GetIndexInFullPictureListByPictureID(pictureID);
        // A box deleted since the last rebuild still has its record; the host
        // has nothing to refill it with, so the record stays as it was.
        if (index < 0 || !HostHasBox(pictureID)) return Success();
        InfoPassCache cache;
        RunInfoPass(index, false, cache);
        SyncronizeOneDisplayEntry(pictureID, G_FULLPICLIST[index]);
        SyncronizeOneToolsListEntry(pictureID, G_FULLPICLIST[index]);
        Inventory().announceRecordChanged(pictureID);
        return Success();
    }

    const int counted = GetNumberOfDocPictures();
    G_FULLPICCOUNT = counted;
    if (InitializePictureListsInMemory(counted) != 0) {
        G_DISPLAYPICCOUNT = 0;
        G_FULLPICCOUNT = 0;
        return Failure{kWalkOutOfMemory, QStringLiteral("Not enough memory to continue.")};
    }
    if (!HostReady()) return Success();

    long next = 0;
    {
        WalkContext walk;
        walk.showMasters(true);
        const int16_t lastMaster = walk.lastMasterSpread();
        for (int16_t m = 3; m <= lastMaster; ++m) {
            ForEachBox(walk.layout, m, 1, [&](xtboxid box) {
                if (IsAcceptedBox(box)) PlaceRecord(next, box, m);
            });
        }
        walk.showMasters(false);
        int16_t pages = 0;
        xtpage_funchndl->pageCount(walk.layout, &pages);
        auto spreadOf = [&walk](int16_t page) {
            int16_t spread = 0;
            xtpage_funchndl->spreadOfPage(walk.layout, page, &spread);
            return spread;
        };
        // Pages in order, boxes of a page in layout order. Each spread is
        // walked once for the run of its pages, every box sorted to its page
        // (a pasteboard box to the page that owns it).
        std::vector<std::vector<xtboxid>> onPage;
        for (int16_t first = 1; first <= pages;) {
            const int16_t spread = spreadOf(first);
            int16_t last = first;
            while (last < pages && spreadOf(static_cast<int16_t>(last + 1)) == spread) ++last;
            onPage.assign(static_cast<size_t>(last - first + 1), {});
            ForEachBox(walk.layout, spread, 0, [&](xtboxid box) {
                XTPageInfo info{};
                xtboxrec_funchndl->pageInfo(box, &info);
                const long page = info.pageNumber >= XT_PASTEBOARD_PAGE ? info.ownerPage : info.pageNumber;
                if (page >= first && page <= last && IsAcceptedBox(box)) onPage[size_t(page - first)].push_back(box);
            });
            for (const std::vector<xtboxid>& boxes : onPage) {
                for (xtboxid box : boxes) PlaceRecord(next, box, 0);
            }
            first = static_cast<int16_t>(last + 1);
        }
        G_FULLPICCOUNT = next;
    }  // the view's master-page display is put back here

    // The display list briefly shows the records themselves while the view
    // redraws during a long walk; the filters replace them with copies after.
    G_DISPLAYPICLIST.clear();
    G_DISPLAYPICLIST.reserve(static_cast<size_t>(G_FULLPICCOUNT));
    G_DISPLAYPICCOUNT = 0;
    Inventory().announceRebuilt();
    InfoPassCache cache;
    cache.firstRecordOfPath.reserve(static_cast<int>(G_FULLPICCOUNT));
    long announced = 0;
    for (long i = 0; i < G_FULLPICCOUNT; ++i) {
        RunInfoPass(i, true, cache);
        G_DISPLAYPICLIST.push_back(G_FULLPICLIST[i]);
        ++G_DISPLAYPICCOUNT;
        if ((i + 1) % WalkRedrawPeriod(i) == 0 && redraw == WalkRedraw::Progressive) {
            Inventory().announceRowsAppended(announced, G_DISPLAYPICCOUNT - announced);
            announced = G_DISPLAYPICCOUNT;
        }
    }
    return Success();
}

void TableController::parseEPS(const QString& path, long index) {
    if (index < 0 || index >= static_cast<long>(G_FULLPICLIST.size())) return;
    ApplyEpsFile(G_FULLPICLIST[index], path);
}

void TableController::buildDisplayPictureList() {
    ::buildDisplayPictureList();
}
