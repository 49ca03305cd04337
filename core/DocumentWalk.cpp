/*
 * Walks the current layout's boxes through the host's function tables, either to count the
 * accepted pictures or to write them into the inventory's full list. Both walks first check that
 * the tables are there, then create a context that remembers the view's master-page display and
 * restores it when destroyed. Master spreads are visited with that display on, then the layout
 * with it off, so master-page records come first in the full list. A separate lookup tells whether
 * a single box still exists.
 */
#include "core/DocumentWalk.h"

#include "core/LayerHelpers.h"
#include "core/PictureInventory.h"
#include "core/host/HostAccess.h"

#include <vector>

namespace {

// The layout being walked and its view, whose master-page display state the
// walk changes and puts back.
struct WalkContext {
    const HostGroups& host;
    // Its initialiser reads the member `host`, so it must stay declared after it.
    XTLayoutRef layout = CurrentLayoutRef(host);
    XTViewRef view = 0;
    bool savedMasterDisplay = false;

    explicit WalkContext(const HostGroups& host) : host(host) {
        // The view comes first, because the display state saved next is that view's. The host's
        // tables must already have been checked with HostReady().
        host.xtdoc_funchndl->viewOfLayout(layout, &view);
        host.xtdisplay_funchndl->masterDisplay(view, &savedMasterDisplay);
    }
    ~WalkContext() { host.xtdisplay_funchndl->setMasterDisplay(view, savedMasterDisplay); }
    void showMasters(bool on) const { host.xtdisplay_funchndl->setMasterDisplay(view, on); }
    int16_t lastMasterSpread() const {
        int16_t last = 0;
        host.xtdisplay_funchndl->lastMasterSpread(layout, &last);
        return last;
    }
};

// A picture box holding a picture that is not a drop-shadow copy.
bool IsAcceptedBox(const HostGroups& host, xtboxid box) {
    XTBoxRecord* record = nullptr;
    // A failed copy or a null record counts as not accepted, and there is nothing to free. After a
    // successful copy the record must be freed, so its fields are read before that.
    if (host.xtboxrec_funchndl->copyRecord(box, &record) != 0 || !record) return false;
    // Bounds that are zero on all four sides are taken to mean that the box holds no picture.
    const XTFixedRect& b = record->pictBounds;
    const bool accepted = record->contentType == XT_CONTENT_PICTURE &&
                          !(b.top == 0 && b.left == 0 && b.bottom == 0 && b.right == 0) && !BoxIsShadowBox(host, box);
    host.xtboxrec_funchndl->freeRecord(record);
    return accepted;
}

template <typename Visit>
void ForEachBox(const WalkContext& walk, int16_t spread, int16_t master, Visit visit) {
    // A box id of 0 ends the chain. The next box is asked for after the visit, so `visit` must
    // leave the current box in place.
    for (xtboxid box = walk.host.xtbox_funchndl->firstBox(walk.layout, spread, master); box;
         box = walk.host.xtbox_funchndl->nextBox(box)) {
        visit(box);
    }
}

bool HostReady(const HostGroups& host) {
    return host.xtdoc_funchndl && host.xtdisplay_funchndl && host.xtbox_funchndl && host.xtboxrec_funchndl &&
           host.xtpage_funchndl && host.xtspread_funchndl;
}

void PlaceRecord(PictureInventory& inventory, const HostGroups& host, long& next, xtboxid box, long masterspread) {
    // Reuses the record at `next` and grows the list only at its end. The reference is taken after
    // growing, which may move the storage. Only three fields are written, so a reused record keeps
    // its other values.
    if (next >= static_cast<long>(inventory.fullPicList.size())) inventory.fullPicList.emplace_back();
    PicInfo& record = inventory.fullPicList[next];
    record.theboxid = box;
    record.masterspread = masterspread;
    record.hilited = IsBoxSelected(host, box);
    ++next;
}

}  // namespace

int CountDocumentPictures(const HostGroups& host) {
    // A host that is not ready gives 0, the same answer as a layout without pictures.
    if (!HostReady(host)) return 0;
    WalkContext walk(host);
    int count = 0;
    walk.showMasters(true);
    const int16_t lastMaster = walk.lastMasterSpread();
    for (int16_t m = 3; m <= lastMaster; ++m) {
        ForEachBox(walk, m, 0, [&](xtboxid box) { count += IsAcceptedBox(host, box); });
    }
    walk.showMasters(false);
    int16_t spreads = 0;
    host.xtspread_funchndl->spreadCount(walk.layout, &spreads);
    for (int16_t s = 1; s <= spreads; ++s) {
        ForEachBox(walk, s, 0, [&](xtboxid box) { count += IsAcceptedBox(host, box); });
    }
    return count;
}

Result<long> PlaceDocumentPictures(PictureInventory& inventory, const HostGroups& host) {
    if (!HostReady(host))
        return Failure{kWalkHostNotReady, QStringLiteral("The host has not given the functions the walk needs.")};
    long next = 0;
    {
        WalkContext walk(host);
        walk.showMasters(true);
        const int16_t lastMaster = walk.lastMasterSpread();
        for (int16_t m = 3; m <= lastMaster; ++m) {
            ForEachBox(walk, m, 1, [&](xtboxid box) {
                if (IsAcceptedBox(host, box)) PlaceRecord(inventory, host, next, box, m);
            });
        }
        walk.showMasters(false);
        int16_t pages = 0;
        host.xtpage_funchndl->pageCount(walk.layout, &pages);
        auto spreadOf = [&walk](int16_t page) {
            int16_t spread = 0;
            walk.host.xtpage_funchndl->spreadOfPage(walk.layout, page, &spread);
            return spread;
        };
        // Pages in order, boxes of a page in layout order. Each spread is
        // walked once for the run of its pages, every box sorted to its page
        // (a pasteboard box to the page that owns it).
        std::vector<std::vector<xtboxid>> onPage;
        // Pages that follow each other on one spread form a run. If page 1 is alone and pages 2
        // and 3 share a spread, the runs are 1 to 1 and 2 to 3.
        for (int16_t first = 1; first <= pages;) {
            const int16_t spread = spreadOf(first);
            int16_t last = first;
            while (last < pages && spreadOf(static_cast<int16_t>(last + 1)) == spread) ++last;
            onPage.assign(static_cast<size_t>(last - first + 1), {});
            ForEachBox(walk, spread, 0, [&](xtboxid box) {
                // Zeroed first, so that if the call fills nothing in, the page is 0, which lies in
                // no run, and the box is left out.
                XTPageInfo info{};
                host.xtboxrec_funchndl->pageInfo(box, &info);
                const long page = info.pageNumber >= XT_PASTEBOARD_PAGE ? info.ownerPage : info.pageNumber;
                // The page test comes first, which spares copying the records of boxes outside the
                // run. In the run 2 to 3, a box on page 3 goes to index 1.
                if (page >= first && page <= last && IsAcceptedBox(host, box))
                    onPage[size_t(page - first)].push_back(box);
            });
            for (const std::vector<xtboxid>& boxes : onPage) {
                // Layout boxes carry masterspread 0, while master boxes carry their spread number,
                // 3 or higher.
                for (xtboxid box : boxes) PlaceRecord(inventory, host, next, box, 0);
            }
            first = static_cast<int16_t>(last + 1);
        }
    }  // the view's master-page display is put back here
    // The number of records placed. The list is not shortened and fullPicCount is not set here, so
    // the caller needs this value to know where the valid records end.
    return next;
}

// A box exists if the host can copy its record. Only the record table is needed, so this works
// without HostReady(), and a missing table gives false.
bool HostHasBox(const HostGroups& host, xtboxid box) {
    XTBoxRecord* record = nullptr;
    if (!host.xtboxrec_funchndl || host.xtboxrec_funchndl->copyRecord(box, &record) != 0 || !record) return false;
    host.xtboxrec_funchndl->freeRecord(record);
    return true;
}
