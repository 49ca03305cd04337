/*
 * Turns one picture record into the texts, colour roles and flags a tools row shows.
 * BuildToolsRowDisplay fills the part common to all tools first, then hands the same display to
 * the active mode's showRow, which can add to it or overwrite it. The remaining functions are
 * small builders for a tool's own area, and this code keeps no state between calls.
 */
#include "tools/table/ToolsRowDisplay.h"

#include "core/DirectionControls.h"
#include "platform/FileStepGuard.h"

#include <QFileInfo>

#include <iterator>

namespace {

using Role = ToolsColorRole;

const QString kFolder = QStringLiteral("\U00100216");
const QString kVolume = QStringLiteral("\U00100903");
const QString kInstances = QStringLiteral("\U001003ED");

void fillCommonPart(const PicInfo& r, ToolsRowDisplay& d) {
    d.fileName = ShownName(r.fileNameString);
    // Only the OK and missing states have a colour of their own; any other status comes out brown.
    const Role statusColor = r.pictureStatus == PictureStatusOK        ? Role::Green
                             : r.pictureStatus == PictureStatusMissing ? Role::Red
                                                                       : Role::Brown;
    d.status = ShownText(r.pictureStatusString, statusColor);
    d.revealEnabled = !(r.pictureStatus == PictureStatusMissing || r.pictureStatus == PictureStatusEmbedded ||
                        r.pictureStatus == 8 || r.pictureStatus == PictureStatusNoDiskFile);
    d.pageText = QStringLiteral("Page %1 | %2 | %3").arg(r.pageNumberString, r.formatString, r.colorModelString);
    // The several-argument arg() replaces all markers in one pass, so a folder named "%3" is shown
    // as it is and not filled in again.
    d.imageInfoText =
        QStringLiteral("%1 %2 | %3 %4").arg(kFolder, ShownName(r.folderString), kVolume, ShownName(r.volumeString));
    // A count of 3 gives "+3 instances"; zero or less leaves the text empty.
    if (r.occurrenciesCount == 1)
        d.occurrencesText = QStringLiteral("%1 +1 instance").arg(kInstances);
    else if (r.occurrenciesCount > 1)
        d.occurrencesText = QStringLiteral("%1 +%2 instances").arg(kInstances).arg(r.occurrenciesCount);
}

}  // namespace

// The last value is `visible`: a text made here is shown, while a default ToolsText stays hidden.
ToolsText ShownText(const QString& text, ToolsColorRole color, bool bold) {
    return {text, color, bold, true};
}

// Names and folders as shown: see core/DirectionControls.h.
QString ShownName(const QString& name) {
    return WithDirectionControlsShown(name);
}

// The inner path() drops the file name and the outer fileName() keeps the last part: "/a/b/c.tif"
// gives "/a/b", then "b".
ToolsText ParentFolderLine(const QString& path) {
    const QString folder = ShownName(QFileInfo(QFileInfo(path).path()).fileName());
    return ShownText(QStringLiteral("%1 %2").arg(kFolder, folder), Role::Secondary);
}

void ShowRowFailure(ToolsRowDisplay& display, const QString& message) {
    display.error = ShownText(message, Role::Red);
}

void ShowRowNote(ToolsRowDisplay& display, const QString& message) {
    if (!message.isEmpty()) display.error = ShownText(message, Role::Secondary);
}

bool ShowLeftAloneState(long state, long first, ToolsRowDisplay& display) {
    using platform::FileStepRefusal;
    static constexpr FileStepRefusal kReasons[] = {FileStepRefusal::NotAPictureFile, FileStepRefusal::InSystemFolder,
                                                   FileStepRefusal::InHiddenFolder};
    // Guards the array index. With `first` 5, states 5 to 7 pick reasons 0 to 2, and 8 returns
    // false with the display untouched.
    if (state < first || state >= first + static_cast<long>(std::size(kReasons))) return false;
    display.toolStatus = ShownText(platform::FileStepRefusalText(kReasons[state - first]), Role::Red);
    return true;
}

ToolsRowDisplay BuildToolsRowDisplay(const PicInfo& r, const ToolMode* mode, const ToolsRowContext& context) {
    ToolsRowDisplay d;
    fillCommonPart(r, d);
    if (mode && mode->showRow) mode->showRow(r, context, d);
    return d;
}
