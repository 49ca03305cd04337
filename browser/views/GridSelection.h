// The grid's click rules on the display entries' hilited flags (the grid
// keeps no selection of its own). Ctrl stands for the Command key.
#pragma once

#include "core/DisplayPictureList.h"

// A click on display entry `index` of the first `count` entries:
// - past the last picture: nothing selected;
// - Ctrl (with or without Shift): that entry toggles;
// - Shift: from the first selected entry to the click, or from the click to
//   the last selected one when it lies before the first; the click alone
//   when nothing was selected;
// - no modifier: that entry alone.
void applyGridClick(DisplayPictureList& display, long count, long index, bool ctrl, bool shift);
