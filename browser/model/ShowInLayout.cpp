/*
 * Brings a picture's box into view through the host's function groups, where a result of 0 means
 * success. The document and box groups are required; without the display group the page switch is
 * skipped.
 */
#include "browser/model/ShowInLayout.h"

#include "core/LayerHelpers.h"
#include "core/PicInfo.h"
#include "core/host/HostGroups.h"

bool showPictureInLayout(const HostGroups& host, const PicInfo& picture) {
    if (!host.xtdoc_funchndl || !host.xtbox_funchndl || picture.theboxid <= 0) return false;
    XTLayoutRef layout = 0;
    XTViewRef view = 0;
    if (host.xtdoc_funchndl->layoutOfDoc(host.xtdoc_funchndl->currentDocId(), &layout) != 0 ||
        host.xtdoc_funchndl->viewOfLayout(layout, &view) != 0)
        return false;
    if (host.xtdisplay_funchndl) {
        // The host numbers master spreads as the records do (from 3).
        if (picture.masterspread > 0)
            host.xtdisplay_funchndl->showMasterPage(view, int16_t(picture.masterspread));
        else
            host.xtdisplay_funchndl->setMasterDisplay(view, false);
    }
    // Scrolls only after the page display is switched; the selection's result alone decides the
    // return value from here on.
    gotobox(host, xtboxid(picture.theboxid));
    return host.xtbox_funchndl->selectBox(xtboxid(picture.theboxid)) == 0;
}
