/*
 * Reads and changes the print suppression of the boxes behind the selected pictures. The state is
 * judged from the display list's records alone, while a switch goes through the host: each box
 * record is copied, changed, stored and freed, and its picture is then read again. The selection
 * is remembered by picture ID, because the display list is rebuilt at the end and has to be marked
 * anew before the change of selection is announced.
 */
#include "browser/export/PrintoutSwitch.h"

#include "core/PictureInventory.h"
#include "core/host/HostGroups.h"

#include <algorithm>
#include <unordered_set>

PrintoutChoice printoutStateOfSelection(const DisplayPictureList& list, long count) {
    bool anyPrints = false;
    bool anySuppressed = false;
    const long n = std::clamp(count, 0L, long(list.size()));
    for (long i = 0; i < n; ++i) {
        const PicInfo& record = list[size_t(i)];
        if (!record.hilited) continue;
        (record.suppressPrinting ? anySuppressed : anyPrints) = true;
    }
    // Equal flags mean either that nothing is selected or that both kinds were found.
    if (anyPrints == anySuppressed) return PrintoutMixed;
    return anyPrints ? PrintoutPrint : PrintoutSuppress;
}

namespace {

void storeSuppressBit(const HostGroups& host, xtboxid box, bool suppress) {
    if (!host.xtboxrec_funchndl) return;
    XTBoxRecord* record = nullptr;
    if (host.xtboxrec_funchndl->copyRecord(box, &record) != 0 || !record) return;
    if (suppress)
        record->outputFlags |= XT_OUTPUT_SUPPRESS_PRINT;
    else
        record->outputFlags &= uint16_t(~XT_OUTPUT_SUPPRESS_PRINT);
    // The status is reported, not returned, so one failed store does not stop the remaining boxes.
    const XTError16 status = host.xtboxrec_funchndl->storeRecord(record);
    if (host.xterr_funchndl) host.xterr_funchndl->report(status);
    host.xtboxrec_funchndl->freeRecord(record);
}

}  // namespace

void switchPrintoutOfSelection(PictureInventory& inventory, const HostGroups& host,
                               const std::function<void(long pictureID)>& rereadPicture, PrintoutChoice choice) {
    // Mixed is only a state to show, not one to switch to.
    if (choice != PrintoutPrint && choice != PrintoutSuppress) return;
    std::vector<long> selected;
    const long n = std::clamp(inventory.displayPicCount, 0L, long(inventory.displayPicList.size()));
    for (long i = 0; i < n; ++i)
        if (inventory.displayPicList[size_t(i)].hilited)
            selected.push_back(inventory.displayPicList[size_t(i)].pictureID);
    // Leaves before an undo step is opened, so an empty selection adds none.
    if (selected.empty()) return;

    // One undo step for the whole selection: a user who switched thirty boxes
    // by mistake takes them back with one Undo.
    const bool undoOpen = host.xtundo_funchndl && host.xtundo_funchndl->begin(0, 0) == 0;
    for (long pictureID : selected) {
        // Zero stands for no box: the search ends at the picture's first entry that has one, and a
        // picture without any is skipped.
        long box = 0;
        for (long i = 0; i < inventory.displayPicCount && !box; ++i)
            if (inventory.displayPicList[size_t(i)].pictureID == pictureID)
                box = inventory.displayPicList[size_t(i)].theboxid;
        if (!box) continue;
        storeSuppressBit(host, xtboxid(box), choice == PrintoutSuppress);
        // A re-read never fails: a box gone since keeps the record it had.
        rereadPicture(pictureID);
    }
    // Closed only if begin succeeded; the boxes are switched even without an undo step.
    if (undoOpen) host.xtundo_funchndl->end();

    // The re-sort rebuilds the display list from the full one, which keeps no
    // selection of its own.
    inventory.refreshDisplayList();
    const std::unordered_set<long> keep(selected.begin(), selected.end());
    const long shown = std::clamp(inventory.displayPicCount, 0L, long(inventory.displayPicList.size()));
    for (long i = 0; i < shown; ++i) {
        PicInfo& record = inventory.displayPicList[size_t(i)];
        // Assigned both ways, so entries outside the old selection are cleared too.
        record.hilited = keep.count(record.pictureID) > 0;
    }
    inventory.announceSelectionChanged();
}
