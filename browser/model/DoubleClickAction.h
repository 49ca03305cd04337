// What a double click in the list, grid or gallery does, by the
// `doubleClickAction` setting and the number of pictures selected.
#pragma once

enum DoubleClickActionSetting : long {
    DoubleClickActionShowInDocument = 2,
    DoubleClickActionRevealInFolder = 3,
    DoubleClickActionOpenWithDefaultApplication = 4,
};

enum class DoubleClickOutcome {
    Nothing,
    Beep,  // the action needs a selection it does not have
    ShowInDocument,
    RevealInFolder,
    OpenWithDefaultApplication,
};

// Showing in the document takes exactly one picture, revealing and opening
// one or more; other settings do nothing.
DoubleClickOutcome doubleClickOutcome(long setting, long selectedCount);
