/*
 * Builds the descriptions from which a tools tab gets its Swap segment and its Move / Copy
 * segment, and converts between tool types and `linkManagementType`. Each mode starts in linkMode
 * with the titles, the count word and the result test, and then gets its ready test and row
 * display. These functions are stored and run later, so they capture by value or not at all. The
 * conversion rests on the order of kTransferTools: move is 0, copy 1 and collect 2.
 */
#include "tools/link/LinkTools.h"

#include "core/settings/SettingsKeys.h"
#include "tools/link/LinkRowDisplay.h"
#include "tools/link/LinkRowStatus.h"
#include "tools/link/MoveCopyCollectPanel.h"
#include "tools/link/MoveCopyCollectWiring.h"
#include "tools/link/SwapPanel.h"
#include "tools/link/SwapToolWiring.h"
#include "tools/tool/ToolsTabAccess.h"

#include <iterator>

namespace {

// Move, copy and collect in `linkManagementType` order.
constexpr ToolType kTransferTools[] = {ToolTypeMove, ToolTypeCopy, ToolTypeCollect};

// A failed row counts as having a result just as a done one does.
bool doneOrFailed(const PicInfo& row) {
    return row.link_relinkStatus == LinkRowStatusDone || row.link_relinkStatus == LinkRowStatusFailed;
}

// The note shares its field with the batch's message and replaces what was there.
void noteInRow(PicInfo& row, const QString& note) {
    row.link_relinkErrorMessage = note;
}

// One word gives all the texts: "Move" becomes "Move & Relink All", "Move & Relink Selected" and
// the count word "move". It is read as Latin-1, so other characters would come out wrong.
ToolMode linkMode(ToolType type, const char* verb) {
    ToolMode mode;
    mode.type = type;
    mode.relinkAllTitle = QStringLiteral("%1 & Relink All").arg(QLatin1String(verb));
    mode.relinkSelectedTitle = QStringLiteral("%1 & Relink Selected").arg(QLatin1String(verb));
    mode.countWord = QString::fromLatin1(verb).toLower();
    mode.hasResult = doneOrFailed;
    mode.noteInRow = noteInRow;
    return mode;
}

// Adds what the three transfer tools have in common. The texts are copied into the display
// function because the argument is gone by the time a row is drawn.
ToolMode transferMode(ToolType type, const char* verb, LinkRowTexts texts) {
    ToolMode mode = linkMode(type, verb);
    // The tool's place in kTransferTools, so copy gets 1; the chooser key of the description is
    // `linkManagementType`, which uses the same numbers.
    mode.chosenBy = LinkManagementTypeForTool(toolsTypeValue(type));
    mode.isReady = [](const PicInfo& row) { return row.link_relinkStatus == LinkRowStatusReady; };
    mode.showRow = [texts](const PicInfo& row, const ToolsRowContext&, ToolsRowDisplay& display) {
        ShowTransferRow(row, texts, display);
    };
    return mode;
}

}  // namespace

ToolDescription SwapToolDescription() {
    ToolMode swap = linkMode(ToolTypeSwap, "Swap");
    // A swap is ready at 8, not at 0: a row at 0 has yet to be scanned, and one at 9 has only
    // found its own file.
    swap.isReady = [](const PicInfo& row) { return row.link_relinkStatus == LinkRowStatusSwapFound; };
    swap.showRow = [](const PicInfo& row, const ToolsRowContext&, ToolsRowDisplay& display) {
        ShowSwapRow(row, display);
    };

    ToolDescription description;
    description.segmentTitle = QStringLiteral("Swap");
    description.segmentName = QStringLiteral("toolsSwapSegment");
    description.modes = {swap};
    // The switches are listed along with the texts and paths that belong to them, such as
    // `swapToNamePrefix` with `swapToNamePrefixText`; listing only one would leave the pair
    // incomplete.
    description.presets = {
        PresetTypeSwap, QStringLiteral("Presets \u2013 Swap Panel"), SettingsKey::swapSelectedPreset,
        QStringList({SettingsKey::swapFolderType, SettingsKey::swapIncludeSubfoldersInDocumentFolder,
                     SettingsKey::swapIncludeSubfoldersInCustomFolder, SettingsKey::swapCustomFolderPath,
                     SettingsKey::swapCustomFolderChosen, SettingsKey::swapIgnoreFileExtensions,
                     SettingsKey::swapIgnoreCase, SettingsKey::swapIgnoreDiacriticals, SettingsKey::swapToFileExtension,
                     SettingsKey::swapToFileExtensionText, SettingsKey::swapToNamePrefix,
                     SettingsKey::swapToNamePrefixText, SettingsKey::swapToNameInsteadOfPrefixText,
                     SettingsKey::swapToNameSuffix, SettingsKey::swapToNameSuffixText,
                     SettingsKey::swapToNameInsteadOfSuffixText})};
    // Nothing is captured: the panel and the wiring are built from the tab passed in, so one
    // description can serve several tabs.
    description.install = [](ToolsTabAccess& tab) -> ToolWiring* {
        return new SwapToolWiring(tab, new SwapPanel(tab.panelSettings(), tab.services()));
    };
    return description;
}

ToolDescription MoveCopyCollectToolDescription() {
    // Collect takes the ready test and row display of the other two, but the titles from linkMode
    // would promise a relink and are replaced.
    ToolMode collect = transferMode(
        ToolTypeCollect, "Collect",
        {QStringLiteral("Can be collected"), QStringLiteral("Collect failed"), QStringLiteral("Collected")});
    // A collection copies the files and relinks nothing.
    collect.relinkAllTitle = QStringLiteral("Collect All");
    collect.relinkSelectedTitle = QStringLiteral("Collect Selected");
    collect.relinksRows = false;

    ToolDescription description;
    description.segmentTitle = QStringLiteral("Move / Copy");
    description.segmentName = QStringLiteral("toolsLinkSegment");
    // The three modes share one segment, and each mode's `chosenBy` is its value for this key.
    description.chooserKey = SettingsKey::linkManagementType;
    description.modes = {transferMode(ToolTypeMove, "Move",
                                      {QStringLiteral("Can be moved"), QStringLiteral("Move failed"),
                                       QStringLiteral("Moved and relinked")}),
                         transferMode(ToolTypeCopy, "Copy",
                                      {QStringLiteral("Can be copied"), QStringLiteral("Copy failed"),
                                       QStringLiteral("Copied and relinked")}),
                         collect};
    // `linkManagementType` is among the keys, so the choice between move, copy and collect belongs
    // to the preset along with the folders and exclusions.
    description.presets = {
        PresetTypeLink, QStringLiteral("Presets \u2013 Link Panel"), SettingsKey::linkSelectedPreset,
        QStringList({SettingsKey::replaceFileChosen, SettingsKey::linkReplaceExistingFiles,
                     SettingsKey::relinkExcludeImagesInFolder, SettingsKey::relinkExcludeImagesWithExtension,
                     SettingsKey::relinkExcludeImagesWithExtensionText, SettingsKey::replaceFilePath,
                     SettingsKey::linkDestFolderChosen, SettingsKey::linkDestFolderPath,
                     SettingsKey::relinkExcludeImagesInFolderChosen, SettingsKey::relinkExcludeImagesInFolderPath,
                     SettingsKey::linkManagementType})};
    description.install = [](ToolsTabAccess& tab) -> ToolWiring* {
        return new MoveCopyCollectWiring(tab, new MoveCopyCollectPanel(tab.panelSettings(), tab.services()));
    };
    return description;
}

// The index found is the answer, so the tool type of collect gives 2. Swap is not in the table and
// gives -1, which the pre-scan takes as a sign to leave the rows alone.
long LinkManagementTypeForTool(long toolsType) {
    for (long type = 0; type < static_cast<long>(std::size(kTransferTools)); ++type)
        if (toolsTypeValue(kTransferTools[type]) == toolsType) return type;
    return -1;
}

// The reverse lookup. The range is tested before the array is read, so a stored value such as 3 or
// -5 gives -1.
long LinkToolForManagementType(long linkManagementType) {
    if (linkManagementType < 0 || linkManagementType >= static_cast<long>(std::size(kTransferTools))) return -1;
    return toolsTypeValue(kTransferTools[linkManagementType]);
}
