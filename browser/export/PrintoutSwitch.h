#pragma once

// Printing of the selected pictures' boxes switched on or off in the host's
// layout, as one step the user can undo there. Main thread.

#include "core/DisplayPictureList.h"
#include "core/PicInfo.h"

#include <functional>
#include <vector>

struct HostGroups;
class PictureInventory;

enum PrintoutChoice : int {
    PrintoutMixed = 0,  // the selected pictures differ, or none is selected
    PrintoutPrint = 1,
    PrintoutSuppress = 2,
};

// What the printout pull-down marks for the hilited entries of `list`.
PrintoutChoice printoutStateOfSelection(const DisplayPictureList& list, long count);

// Sets or clears the suppress-printout bit of every selected picture's box
// (each store's status goes to the host's error report), re-reads each
// picture with `rereadPicture`, then re-sorts the display list with the same
// pictures selected.
void switchPrintoutOfSelection(PictureInventory& inventory, const HostGroups& host,
                               const std::function<void(long pictureID)>& rereadPicture, PrintoutChoice choice);
