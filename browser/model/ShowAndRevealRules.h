// The one rule for revealing picture files, whichever control asks: the
// list's, grid's and gallery's context menu and double click, the gallery's
// row button and the info panel's button. (Showing a box in the layout is
// one host step for all of them: ShowInLayout.h.)
#pragma once

#include "core/PicInfo.h"

#include <QList>
#include <QStringList>

struct RevealPlan {
    bool beep = false;  // nothing to reveal: the system beep instead
    QStringList paths;  // handed to the file manager together
};

// The selected pictures in display order. Nothing selected, or a first
// picture with no file to reveal (Missing, Embedded, no disk file), beeps;
// otherwise the files of every selected picture that has a path.
RevealPlan revealPlan(const QList<PicInfo>& selected);
