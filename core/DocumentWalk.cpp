#include "core/DocumentWalk.h"

#include "core/PictureLists.h"
#include "core/host/HostAccess.h"
#include "core/host/LayerHelpers.h"
#include "plugin/LumoraPlugin.h"

#include <vector>

namespace {

// The layout being walked and its view, whose master-page display state the
// walk changes and puts back.
struct WalkContext {
    XTLayoutRef layout = CurrentLayoutRef();
    XTViewRef view = 0;
    bool savedMasterDisplay = false;

    WalkContext() {
        HostFunctions().xtdoc_funchndl->viewOfLayout(layout, &view);
        HostFunctions().xtdisplay_funchndl->masterDisplay(view, &savedMasterDisplay);
    }
    ~WalkContext() { HostFunctions().xtdisplay_funchndl->setMasterDisplay(view, savedMasterDisplay); }
    void showMasters(bool on) const { HostFunctions().xtdisplay_funchndl->setMasterDisplay(view, on); }
    int16_t lastMasterSpread() const {
        int16_t last = 0;
        HostFunctions().xtdisplay_funchndl->lastMasterSpread(layout, &last);
        return last;
    }
};

// A picture box holding a picture that is not a drop-shadow copy.
bool IsAcceptedBox(xtboxid box) {
    XTBoxRecord* record = nullptr;
    if (HostFunctions().xtboxrec_funchndl->copyRecord(box, &record) != 0 || !record) return false;
    const XTFixedRect& b = record->pictBounds;
    const bool accepted = record->contentType == XT_CONTENT_PICTURE &&
                          !(b.top == 0 && b.left == 0 && b.bottom == 0 && b.right == 0) && !BoxIsShadowBox(box);
    HostFunctions().xtboxrec_funchndl->freeRecord(record);
    return accepted;
}

template <typename Visit>
void ForEachBox(XTLayoutRef layout, int16_t spread, int16_t master, Visit visit) {
    for (xtboxid box = HostFunctions().xtbox_funchndl->firstBox(layout, spread, master); box;
         box = HostFunctions().xtbox_funchndl->nextBox(box)) {
        visit(box);
    }
}

bool HostReady() {
    return HostFunctions().xtdoc_funchndl && HostFunctions().xtdisplay_funchndl && HostFunctions().xtbox_funchndl &&
           HostFunctions().xtboxrec_funchndl && HostFunctions().xtpage_funchndl && HostFunctions().xtspread_funchndl;
}

void PlaceRecord(long& next, xtboxid box, long masterspread) {
    if (next >= static_cast<long>(Inventory().fullPicList.size())) Inventory().fullPicList.emplace_back();
    PicInfo& record = Inventory().fullPicList[next];
    record.theboxid = box;
    record.masterspread = masterspread;
    record.hilited = IsBoxSelected(box);
    ++next;
}

}  // namespace

int CountDocumentPictures() {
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
    HostFunctions().xtspread_funchndl->spreadCount(walk.layout, &spreads);
    for (int16_t s = 1; s <= spreads; ++s) {
        ForEachBox(walk.layout, s, 0, [&](xtboxid box) { count += IsAcceptedBox(box); });
    }
    return count;
}

std::optional<long> PlaceDocumentPictures() {
    if (!HostReady()) return std::nullopt;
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
        HostFunctions().xtpage_funchndl->pageCount(walk.layout, &pages);
        auto spreadOf = [&walk](int16_t page) {
            int16_t spread = 0;
            HostFunctions().xtpage_funchndl->spreadOfPage(walk.layout, page, &spread);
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
                HostFunctions().xtboxrec_funchndl->pageInfo(box, &info);
                const long page = info.pageNumber >= XT_PASTEBOARD_PAGE ? info.ownerPage : info.pageNumber;
                if (page >= first && page <= last && IsAcceptedBox(box)) onPage[size_t(page - first)].push_back(box);
            });
            for (const std::vector<xtboxid>& boxes : onPage) {
                for (xtboxid box : boxes) PlaceRecord(next, box, 0);
            }
            first = static_cast<int16_t>(last + 1);
        }
    }  // the view's master-page display is put back here
    return next;
}

bool HostHasBox(xtboxid box) {
    XTBoxRecord* record = nullptr;
    if (!HostFunctions().xtboxrec_funchndl || HostFunctions().xtboxrec_funchndl->copyRecord(box, &record) != 0 ||
        !record)
        return false;
    HostFunctions().xtboxrec_funchndl->freeRecord(record);
    return true;
}
