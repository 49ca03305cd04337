/*
 * Maps a stored setting and a selection count to an outcome, which the caller carries out.
 */
#include "browser/model/DoubleClickAction.h"

DoubleClickOutcome doubleClickOutcome(long setting, long selectedCount) {
    switch (setting) {
        case DoubleClickActionShowInDocument:
            // With three pictures selected this setting beeps, while the reveal and open settings
            // go ahead.
            return selectedCount == 1 ? DoubleClickOutcome::ShowInDocument : DoubleClickOutcome::Beep;
        case DoubleClickActionRevealInFolder:
            return selectedCount >= 1 ? DoubleClickOutcome::RevealInFolder : DoubleClickOutcome::Beep;
        case DoubleClickActionOpenWithDefaultApplication:
            return selectedCount >= 1 ? DoubleClickOutcome::OpenWithDefaultApplication : DoubleClickOutcome::Beep;
        default:
            return DoubleClickOutcome::Nothing;
    }
}
