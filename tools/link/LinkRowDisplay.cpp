/*
 * Turns a row's link status into the texts, colors and found-file lines of the tools table. Both
 * entry points work in two layers on the display they are given: the first shows what the scan
 * found, the second writes over it when the batch has left the row done or failed. The second
 * layer relies on running last, as it hides or replaces parts that the first may have set. The
 * record is only read.
 */
#include "tools/link/LinkRowDisplay.h"

#include "tools/link/LinkRowStatus.h"

#include <QFileInfo>

namespace {

using Role = ToolsColorRole;

// States 0, 1 and 2 share one text here, although fillTransfer shows 1 and 2 as reasons against
// the row.
void fillSwap(const PicInfo& r, ToolsRowDisplay& d) {
    switch (r.link_relinkStatus) {
        case LinkRowStatusReady:
        case LinkRowStatusNoDiskFile:
        case LinkRowStatusMissing:
            d.toolStatus.text = QStringLiteral("Ready to scan");
            break;
        case LinkRowStatusSwapFound:
        case LinkRowStatusSwapSameFile: {
            // Both found states fill the same lines; only the heading and the color tell them
            // apart, so a found file that is the row's own is not offered as ready to swap.
            const bool same = r.link_relinkStatus == LinkRowStatusSwapSameFile;
            const Role color = same ? Role::Secondary : Role::Green;
            d.toolStatus = same ? ShownText(QStringLiteral("Found \u2013 Same file"), color, true)
                                : ShownText(QStringLiteral("%1 Found \u2013 Ready to swap with:").arg(kToolsFoundGlyph),
                                            color, true);
            d.pathButtonVisible = true;
            const QString& path = r.link_swapFilePath;
            // Without a path the heading and the button are still shown, while the name, folder
            // and path keep what the display held.
            if (path.isEmpty()) break;
            d.foundFileName = ShownText(ShownName(QFileInfo(path).fileName()), color);
            d.foundFolder = ParentFolderLine(path);
            d.foundPath = path;
            break;
        }
        case LinkRowStatusSwapNotFound:
            d.toolStatus = ShownText(QStringLiteral("\u274C Not Found"), Role::Red, true);
            break;
        case LinkRowStatusSwapScanning:
            d.toolStatus.text = QStringLiteral("Scanning\u2026");
            d.spinning = true;
            break;
        case LinkRowStatusNoSwapFolder:
            d.toolStatus = ShownText(QStringLiteral("No swap folder"), Role::Red);
            break;
        default:
            // The helper's answer is ignored here because no shared color follows the switch,
            // unlike in fillTransfer.
            ShowLeftAloneState(r.link_relinkStatus, LinkRowStatusNotAPictureFile, d);
            break;
    }
}

// The ready state returns at once and so keeps its color; the refusals break out of the switch to
// the single line that colors them red.
void fillTransfer(const PicInfo& r, const QString& readyText, ToolsRowDisplay& d) {
    switch (r.link_relinkStatus) {
        case LinkRowStatusReady:
            d.toolStatus.text = readyText;
            return;
        case LinkRowStatusNoDiskFile:
            d.toolStatus.text = QStringLiteral("No disk file");
            break;
        case LinkRowStatusMissing:
            d.toolStatus.text = QStringLiteral("Missing image");
            break;
        case LinkRowStatusNoDestination:
            d.toolStatus.text = QStringLiteral("No destination folder selected");
            break;
        case LinkRowStatusNoExclusionFolder:
            d.toolStatus.text = QStringLiteral("No exclusion folder selected");
            break;
        case LinkRowStatusDuplicate:
            d.toolStatus.text = QStringLiteral("Duplicate file would be created");
            break;
        case LinkRowStatusInsideExclusionFolder:
            d.toolStatus.text = QStringLiteral("Inside exclusion folder");
            break;
        case LinkRowStatusExcludedByExtension:
            d.toolStatus.text = QStringLiteral("Excluded by file extension");
            break;
        case LinkRowStatusProtectedDestination:
            d.toolStatus.text = QStringLiteral("Protected destination folder");
            break;
        default:
            // When the helper returns false, the function leaves before the red color is set.
            if (!ShowLeftAloneState(r.link_relinkStatus, LinkRowStatusNotAPictureFile, d)) return;
            break;
    }
    d.toolStatus.color = Role::Red;
}

// The batch's result, over whatever the tool showed.
void showBatchResult(const PicInfo& r, const QString& failed, const QString& done, bool swap, ToolsRowDisplay& d) {
    // States other than failed and done pass through here unchanged, so what the first layer
    // showed remains.
    if (r.link_relinkStatus == LinkRowStatusFailed) {
        d.toolStatus = ShownText(QStringLiteral("\u274C %1").arg(failed), Role::Red);
        ShowRowFailure(d, r.link_relinkErrorMessage);
        d.foundFileName.visible = false;
        d.foundFolder.visible = false;
        d.pathButtonVisible = false;
        // The failed state has replaced the found state, so fillSwap did not set the path for this
        // row; it is taken from the record again.
        if (swap) d.foundPath = r.link_swapFilePath;
    } else if (r.link_relinkStatus == LinkRowStatusDone) {
        d.toolStatus = ShownText(QStringLiteral("\u2705 %1").arg(done), Role::Green);
        d.foundFileName.visible = false;
        d.foundFolder.visible = false;
        // The note must be written before the test below, which reads whether the error line
        // became visible. With a note showing, the path and its button give way; without one they
        // stay as they were.
        ShowRowNote(d, r.link_relinkErrorMessage);
        if (d.error.visible) {
            d.foundPath.clear();
            d.pathButtonVisible = false;
        }
    }
}

}  // namespace

void ShowSwapRow(const PicInfo& record, ToolsRowDisplay& display) {
    display.tab = ToolsRowTab::Link;
    // The link status field is never hidden; only its text changes.
    display.toolStatus.visible = true;
    fillSwap(record, display);
    showBatchResult(record, QStringLiteral("Swap failed"), QStringLiteral("Swapped and relinked"), true, display);
}

void ShowTransferRow(const PicInfo& record, const LinkRowTexts& texts, ToolsRowDisplay& display) {
    display.tab = ToolsRowTab::Link;
    display.toolStatus.visible = true;
    fillTransfer(record, texts.ready, display);
    showBatchResult(record, texts.failed, texts.done, false, display);
}
