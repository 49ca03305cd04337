/*
 * Walks the layouts of the current project other than the current one, collects the boxes that
 * link a disk file, and imports a new file into those that linked an old one. Reading goes from
 * layout to spread to box, with LinkedPath deciding what counts as a link. Relinking uses the same
 * LinkedPath before and after each import, so the host's present state decides and not the
 * collected copy. A layout that cannot be walked is reported by name instead of stopping the rest.
 */
#include "tools/relink/OtherLayoutLinks.h"

#include "core/LayerHelpers.h"
#include "core/host/HostAccess.h"
#include "platform/PathStyles.h"
#include "tools/relink/HostImport.h"
#include "ui/AlertPanel.h"

namespace {

// The URI and filter groups are not asked for here: reading needs neither, and ImportFileIntoBox
// tests them itself.
bool HostReady(const HostGroups& h) {
    return h.xtproj_funchndl && h.xtdoc_funchndl && h.xtdisplay_funchndl && h.xtspread_funchndl && h.xtbox_funchndl &&
           h.xtboxrec_funchndl && h.xtpict_funchndl && h.xtfile_funchndl && h.xtstr_funchndl;
}

// The file a disk picture links; empty for none (an embedded picture, no
// disk file, an empty box, a drop-shadow copy).
QString LinkedPath(const HostGroups& h, xtboxid box) {
    XTBoxRecord* record = nullptr;
    if (h.xtboxrec_funchndl->copyRecord(box, &record) != 0 || !record) return {};
    // Copied by value because the record is freed before the function is done. Bounds of all zeros
    // mean the picture box holds no picture.
    const XTFixedRect b = record->pictBounds;
    const bool picture =
        record->contentType == XT_CONTENT_PICTURE && !(b.top == 0 && b.left == 0 && b.bottom == 0 && b.right == 0);
    h.xtboxrec_funchndl->freeRecord(record);
    if (!picture || BoxIsShadowBox(h, box)) return {};

    int16_t kind = -1;
    XTHostString* name = nullptr;
    const bool sourced = h.xtpict_funchndl->source(box, &kind, &name) == 0;
    const QString source = TakeHostString(h, name);
    // As the inventory tells them: no disk file by the source kind, embedded
    // by the status.
    if (!sourced || kind == XT_SOURCE_NO_DISK_FILE || source.isEmpty()) return {};
    if (h.xtpict_funchndl->status(box, 1) == XT_PICT_EMBEDDED) return {};
    // Paths are compared as exact strings later, so a colon-style source is brought to POSIX form
    // first.
    return platform::isPosixPathSource(source) ? source : platform::colonToPosixPath(source);
}

QString PageLabel(const HostGroups& h, xtboxid box) {
    XTHostString* label = nullptr;
    if (h.xtboxrec_funchndl->pageLabel(box, &label) != 0 || !label) return {};
    return TakeHostString(h, label);
}

// Boxes without a linked file are skipped before their page label is asked for.
void CollectSpread(const HostGroups& h, XTLayoutRef layout, int16_t spread, int16_t master, const QString& layoutName,
                   std::vector<OtherLayoutBox>& boxes) {
    for (xtboxid box = h.xtbox_funchndl->firstBox(layout, spread, master); box; box = h.xtbox_funchndl->nextBox(box)) {
        QString path = LinkedPath(h, box);
        if (!path.isEmpty()) boxes.push_back({box, layoutName, PageLabel(h, box), std::move(path)});
    }
}

// One layout, master spreads and spreads; false when the host would not.
bool CollectLayout(const HostGroups& h, XTLayoutRef layout, const QString& layoutName,
                   std::vector<OtherLayoutBox>& boxes) {
    // Gets the view's master setting first, so that it can be put back after the walk.
    XTViewRef view = 0;
    bool masters = false;
    if (h.xtdoc_funchndl->viewOfLayout(layout, &view) != 0 || h.xtdisplay_funchndl->masterDisplay(view, &masters) != 0)
        return false;
    int16_t lastMaster = 0;
    int16_t spreads = 0;
    bool walked = h.xtdisplay_funchndl->lastMasterSpread(layout, &lastMaster) == 0 &&
                  h.xtspread_funchndl->spreadCount(layout, &spreads) == 0;
    if (walked) {
        // Both ends are included: a last master spread of 4 walks 3 and 4, and one of 2 walks
        // none.
        for (int16_t m = 3; m <= lastMaster; ++m) CollectSpread(h, layout, m, 1, layoutName, boxes);
        // Document spreads are numbered as such only while the view shows no
        // master page; the view is put back as it was.
        walked = h.xtdisplay_funchndl->setMasterDisplay(view, false) == 0;
        if (walked)
            for (int16_t s = 1; s <= spreads; ++s) CollectSpread(h, layout, s, 0, layoutName, boxes);
        // Runs even when the switch above failed. In that case the boxes found on master spreads
        // stay in the list although the layout is reported as not walked.
        h.xtdisplay_funchndl->setMasterDisplay(view, masters);
    }
    return walked;
}

}  // namespace

OtherLayoutLinks ReadOtherLayoutLinks(const HostGroups& h) {
    OtherLayoutLinks links;
    if (!HostReady(h)) return links;
    XTProjectId project = -1;
    int32_t count = 0;
    if (h.xtproj_funchndl->currentProject(&project) != 0 || project < 0 ||
        h.xtproj_funchndl->layoutCount(project, &count) != 0)
        return links;
    const XTLayoutRef current = CurrentLayoutRef(h);
    for (int32_t i = 0; i < count; ++i) {
        XTLayoutRef layout = 0;
        if (h.xtproj_funchndl->layoutAt(project, i, &layout) != 0 || !layout) {
            // No reference means no name to ask for, so the position stands in, counted from 1:
            // index 2 gives "layout 3".
            links.unreachableLayouts << QStringLiteral("layout %1").arg(i + 1);
            continue;
        }
        if (layout == current) continue;
        XTHostString* name = nullptr;
        h.xtproj_funchndl->layoutName(layout, &name);
        QString layoutName = TakeHostString(h, name);
        if (layoutName.isEmpty()) layoutName = QStringLiteral("%1").arg(i + 1);
        if (!CollectLayout(h, layout, layoutName, links.boxes)) links.unreachableLayouts << layoutName;
    }
    return links;
}

QString WhereTheOtherBoxIs(const OtherLayoutBox& box) {
    if (box.pageLabel.isEmpty()) return QStringLiteral("layout %1, box %2").arg(box.layoutName).arg(box.box);
    return QStringLiteral("layout %1, page %2").arg(box.layoutName, box.pageLabel);
}

// Needs newPath in the exact spelling LinkedPath gives back, since success takes string equality
// as well as a good import. The path in box is refreshed on failure too.
bool RelinkOtherLayoutBox(const HostGroups& host, OtherLayoutBox& box, const QString& newPath) {
    const bool imported = ImportFileIntoBox(host, box.box, newPath).imported();
    // The host's word is checked against what the box links now.
    box.path = LinkedPath(host, box.box);
    return imported && box.path == newPath;
}

// The boxes are tried one by one and a refusal does not stop the rest. If three cached boxes have
// the old path, but the host now links one elsewhere and refuses another, attempted is 2, relinked
// is 1 and stillOld has one entry.
OtherLayoutsRelink RelinkOtherLayoutBoxes(const HostGroups& host, OtherLayoutLinks& links, const QString& oldPath,
                                          const QString& newPath) {
    OtherLayoutsRelink outcome;
    if (oldPath.isEmpty() || newPath.isEmpty()) return outcome;
    outcome.unreachable = links.unreachableLayouts;
    for (OtherLayoutBox& box : links.boxes) {
        if (box.path != oldPath) continue;
        // The copy may be older than the box: the host's answer decides.
        box.path = LinkedPath(host, box.box);
        // A box that has since been given another picture must not be overwritten; its cached path
        // is already corrected.
        if (box.path != oldPath) continue;
        ++outcome.attempted;
        if (RelinkOtherLayoutBox(host, box, newPath))
            ++outcome.relinked;
        else
            outcome.stillOld << WhereTheOtherBoxIs(box);
    }
    return outcome;
}

// Makes its own read of the project and drops it, so a relinker's cached links are not affected.
// Any answer but the first button counts as a no.
bool ConfirmMovingWithUnreachableLayouts(const HostGroups& host, const PluginServices& services) {
    const OtherLayoutLinks links = ReadOtherLayoutLinks(host);
    if (links.unreachableLayouts.isEmpty()) return true;
    const int answer = RunAlertPanel(
        services, QStringLiteral("Some layouts of this project cannot be checked. Move the files anyway?"),
        QStringLiteral("The pictures in %1 may keep links to the old places and show as missing.")
            .arg(links.unreachableLayouts.join(QStringLiteral(", "))),
        QStringLiteral("Continue"), QStringLiteral("Cancel"));
    return answer == kAlertFirstButton;
}
