// The rules of the views' shared context menu: what a right click does to
// the list's selection and which items are enabled and checked.
#pragma once

// What a right click on list row `clickedRow` (-1 below the last row) does
// to the selection. The grid and gallery keep theirs.
enum class ContextClickSelection { DeselectAll, SelectClickedOnly, Keep };
ContextClickSelection contextClickSelection(long clickedRow, bool clickedRowSelected);

struct ContextMenuState {
    bool showInDocument = false;   // exactly one picture selected
    bool revealInFolder = false;   // one or more
    bool columnAttribute = false;  // the list view only
    bool moveToLayer = false;      // one or more
    bool readTiffChecked = false;
    bool readEpsChecked = false;
};

// `viewType` 0 list, 1 grid, 2 gallery.
ContextMenuState contextMenuState(long selectedCount, long viewType, bool readAdditionalTIFFInfo,
                                  bool readAdditionalEPSInfo);
