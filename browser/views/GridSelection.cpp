/*
 * Rewrites the hilited flags of the first `count` entries for one click; entries beyond them keep
 * their flags.
 */
#include "browser/views/GridSelection.h"

#include <algorithm>

namespace {

void selectOnly(DisplayPictureList& display, long count, long first, long last) {
    for (long i = 0; i < count; ++i) display[size_t(i)].hilited = i >= first && i <= last;
}

}  // namespace

void applyGridClick(DisplayPictureList& display, long count, long index, bool ctrl, bool shift) {
    count = std::clamp<long>(count, 0, long(display.size()));
    if (index < 0 || index >= count) {
        // The range 0 to -1 holds no entry, so this clears them all.
        selectOnly(display, count, 0, -1);
        return;
    }
    if (ctrl) {
        display[size_t(index)].hilited = !display[size_t(index)].hilited;
        return;
    }
    if (shift) {
        long first = -1;
        long last = -1;
        for (long i = 0; i < count; ++i) {
            if (!display[size_t(i)].hilited) continue;
            if (first < 0) first = i;
            last = i;
        }
        // With 3 and 7 selected, a click on 5 leaves 3 to 5, a click on 1 gives 1 to 7, and a
        // click on 3 gives 3 to 7.
        if (first < 0)
            selectOnly(display, count, index, index);
        else if (first < index)
            selectOnly(display, count, first, index);
        else
            selectOnly(display, count, index, last);
        return;
    }
    selectOnly(display, count, index, index);
}
