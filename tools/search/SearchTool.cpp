/*
 * Describes the search segment as data for the tab. SearchToolDescription builds both modes on the
 * shared base from searchMode, then sets what differs: which status makes a row ready, how a row
 * is shown, and whether relinking everything or selecting several rows is offered. It adds the
 * setting keys a search preset covers and a factory that creates the SearchTools for a tab.
 */
#include "tools/search/SearchTool.h"

#include "core/settings/SettingsKeys.h"
#include "tools/search/FileSearchRecords.h"
#include "tools/search/SearchRowDisplay.h"
#include "tools/search/SearchTools.h"

namespace {

// A failed relink counts as a result too: this tells that a relink was tried, not that it worked.
bool relinkedOrFailed(const PicInfo& row) {
    return row.search_foundStatus == SearchRowStatusRelinked || row.search_foundStatus == SearchRowStatusRelinkFailed;
}

void noteInRow(PicInfo& row, const QString& note) {
    row.search_foundRelinkErrorMessage = note;
}

// `searchType` is the panel setting's value that picks the mode. It runs opposite to the tool type
// numbers: locate is tool type 0 but is chosen by 1, find-one is tool type 1 but is chosen by 0.
ToolMode searchMode(ToolType type, long searchType) {
    ToolMode mode;
    mode.type = type;
    mode.chosenBy = searchType;
    mode.relinkAllTitle = QStringLiteral("Relink All");
    mode.relinkSelectedTitle = QStringLiteral("Relink Selected");
    mode.countWord = QStringLiteral("relink");
    mode.hasResult = relinkedOrFailed;
    mode.noteInRow = noteInRow;
    return mode;
}

}  // namespace

ToolDescription SearchToolDescription() {
    ToolMode locate = searchMode(ToolTypeFindAllMissing, 1);
    locate.showsFoundLegends = true;
    locate.isReady = [](const PicInfo& row) { return row.search_foundStatus == SearchRowStatusFound; };
    locate.showRow = ShowLocateRow;

    // One picture relinked to the result chosen in the panel.
    ToolMode findOne = searchMode(ToolTypeFindOne, 0);
    findOne.hasRelinkAll = false;
    findOne.multipleSelection = false;
    // Find-one rows wait in their own status, Ready, where locate rows wait in Found, so a row
    // ready for one mode is not ready for the other.
    findOne.isReady = [](const PicInfo& row) { return row.search_foundStatus == SearchRowStatusReady; };
    findOne.showRow = ShowFindOneRow;

    ToolDescription search;
    search.segmentTitle = QStringLiteral("Search");
    search.segmentName = QStringLiteral("toolsSearchSegment");
    search.chooserKey = SettingsKey::searchType;
    search.modes = {locate, findOne};
    search.presets = {
        PresetTypeSearch, QStringLiteral("Presets \u2013 Search Panel"), SettingsKey::searchSelectedPreset,
        QStringList({SettingsKey::otherMissingImagesSearchSubfolders,
                     SettingsKey::searchIncludeSubfoldersInDocumentFolder, SettingsKey::searchMatchFileAndFolder,
                     SettingsKey::searchIgnoreFileExtensions, SettingsKey::searchMatchNameExactly,
                     SettingsKey::searchIgnoreCase, SettingsKey::searchIgnoreDiacriticals,
                     SettingsKey::searchOnlyImageFiles, SettingsKey::searchOnlyFilesModifiedAfter,
                     SettingsKey::searchFuzzyMatch, SettingsKey::searchFuzzyThreshold,
                     SettingsKey::searchOnlyFilesModifiedAfterDate, SettingsKey::searchWhereType,
                     SettingsKey::searchType, SettingsKey::searchFolderChosen, SettingsKey::searchFolderPath,
                     SettingsKey::selectedVolumeRow, SettingsKey::toolsType})};
    search.install = [](ToolsTabAccess& tab) -> ToolWiring* { return new SearchTools(tab); };
    return search;
}
