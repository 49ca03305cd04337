/*
 * Pure decisions without access to any view: the caller passes in the counts and settings and
 * applies the answer itself.
 */
#include "browser/model/ContextMenuRules.h"

ContextClickSelection contextClickSelection(long clickedRow, bool clickedRowSelected) {
    // Tested first, so clickedRowSelected has no influence when the click hit no row.
    if (clickedRow < 0) return ContextClickSelection::DeselectAll;
    return clickedRowSelected ? ContextClickSelection::Keep : ContextClickSelection::SelectClickedOnly;
}

ContextMenuState contextMenuState(long selectedCount, long viewType, bool readAdditionalTIFFInfo,
                                  bool readAdditionalEPSInfo) {
    ContextMenuState state;
    state.showInDocument = selectedCount == 1;
    state.revealInFolder = selectedCount >= 1;
    state.moveToLayer = selectedCount >= 1;
    state.columnAttribute = viewType == 0;
    state.readTiffChecked = readAdditionalTIFFInfo;
    state.readEpsChecked = readAdditionalEPSInfo;
    return state;
}
