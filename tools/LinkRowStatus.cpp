/*
 * Translates between link tool numbers and the management types 0 (move), 1 (copy) and 2
 * (collect). The two functions are inverses, and both answer -1 for other values, so callers must
 * check for it.
 */
#include "tools/LinkRowStatus.h"

long LinkManagementTypeForTool(long toolsType) {
    switch (toolsType) {
        case LinkToolMove:
            return 0;
        case LinkToolCopy:
            return 1;
        case LinkToolCollect:
            return 2;
        default:
            return -1;
    }
}

long LinkToolForManagementType(long linkManagementType) {
    switch (linkManagementType) {
        case 0:
            return LinkToolMove;
        case 1:
            return LinkToolCopy;
        case 2:
            return LinkToolCollect;
        default:
            return -1;
    }
}
