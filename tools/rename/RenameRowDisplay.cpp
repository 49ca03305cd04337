/*
 * Turns a tools row's rename fields into the text, colors and icon of the rename area.
 * ShowRenameRow picks the tab and makes the status visible, then fillRename draws the plan side
 * and showRenameResult the outcome. The run status decides first: the plan's verdict in
 * `renameType` counts only while the run status is RenameRunPlanned. Both steps write to the same
 * display, so the later one wins where they set the same field.
 */
#include "tools/rename/RenameRowDisplay.h"

#include "tools/rename/RenamePlan.h"

namespace {

using Role = ToolsColorRole;

void fillRenamePlan(const PicInfo& r, ToolsRowDisplay& d) {
    // The name starts dimmed and hidden; the ready and duplicate cases below make it visible.
    d.renamedName = ToolsText{ShownName(r.renamedName), Role::Disabled, false, false};
    // Replaces the whole status, while the "No change" and ready cases set just `text` and so keep
    // the visibility ShowRenameRow gave it.
    auto red = [&d](const char* text) { d.toolStatus = ShownText(QString::fromUtf8(text), Role::Red); };
    switch (r.renameType) {
        case RenameRowNoChange:
            d.toolStatus.text = QStringLiteral("No change");
            break;
        case RenameRowReady:
            d.toolStatus.text = QStringLiteral("Ready to rename as:");
            d.renamedName.visible = true;
            d.renamedName.color = Role::Green;
            d.renameIconVisible = true;
            break;
        case RenameRowNoDiskFile:
            red("No disk file");
            break;
        case RenameRowEmbeddedLink:
            red("Embedded link");
            break;
        case RenameRowMissingLink:
            red("Missing link");
            break;
        case RenameRowRuledOut:
            d.toolStatus = ShownText(QStringLiteral("Ruled out"), Role::Accent);
            break;
        case RenameRowFileReadError:
            red("File read error");
            break;
        case RenameRowEmptyName:
            red("Empty name");
            break;
        // The clashing name is shown as well, still dimmed, so the user can see which name is
        // taken.
        case RenameRowDuplicateName:
            red("Would create duplicate name in folder");
            d.renamedName.visible = true;
            break;
        case RenameRowStartsWithDot:
            red("Name cannot start with '.'");
            break;
        case RenameRowContainsColon:
            red("Illegal ':' character");
            break;
        case RenameRowSameName:
            red("Same name \u2013 no change");
            break;
        case RenameRowContainsSlash:
            red("Illegal '/' character");
            break;
        case RenameRowEndsWithDot:
            red("Name cannot end with '.'");
            break;
        case RenameRowControlCharacter:
            red("Illegal control character");
            break;
        case RenameRowNameTooLong:
            red("Name too long (over 255 bytes)");
            break;
        default:
            // The codes for files the tools leave alone come here. The first of them, 18, goes
            // along as the base, so 19 (RenameRowInSystemFolder) is one past it and 20 is two.
            ShowLeftAloneState(r.renameType, RenameRowNotAPictureFile, d);
            break;
    }
}

void fillRename(const PicInfo& r, ToolsRowDisplay& d) {
    switch (r.rename_relinkStatus) {
        case RenameRunNotPlanned:
            d.toolStatus.text = QStringLiteral("Ready to scan");
            break;
        case RenameRunPlanned:
            fillRenamePlan(r, d);
            break;
        case RenameRunNoDiskFile:
            d.toolStatus = ShownText(QStringLiteral("No disk file"), Role::Red);
            break;
        case RenameRunMissingImage:
            d.toolStatus = ShownText(QStringLiteral("Missing image"), Role::Red);
            break;
        // Renamed and failed rows land here and get their status from showRenameResult instead.
        default:
            break;
    }
}

// The batch's result, over the plan.
void showRenameResult(const PicInfo& r, ToolsRowDisplay& d) {
    if (r.rename_relinkStatus == RenameRunFailed) {
        d.toolStatus = ShownText(QStringLiteral("\u274C Rename failed"), Role::Red);
        // One message field serves both outcomes: the reason for a failure here, a note on a
        // renamed row below.
        ShowRowFailure(d, r.rename_relinkErrorMessage);
    } else if (r.rename_relinkStatus == RenameRunRenamed) {
        d.toolStatus = ShownText(QStringLiteral("\u2705 Renamed and relinked"), Role::Green);
        ShowRowNote(d, r.rename_relinkErrorMessage);
    }
}

}  // namespace

void ShowRenameRow(const PicInfo& record, const ToolsRowContext&, ToolsRowDisplay& display) {
    display.tab = ToolsRowTab::Rename;
    display.toolStatus.visible = true;
    fillRename(record, display);
    showRenameResult(record, display);
}
