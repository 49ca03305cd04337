/*
 * Connects the file search to the picture inventory and the settings store by plain pointers and
 * by lambdas that capture references, so both must outlive the environment and any copy of it.
 */
#include "tools/search/FileSearchEnvironment.h"

#include "core/PictureInventory.h"
#include "core/settings/PreferenceAccess.h"

FileSearchEnvironment ProgramFileSearchEnvironment(PictureInventory& inventory, SettingsStore& settings) {
    FileSearchEnvironment environment;
    environment.toolsRows = &inventory.toolsPicList;
    environment.toolsCount = &inventory.toolsPicCount;
    // Takes the snapshot at each call rather than once here, so later changes are seen.
    environment.settings = [&settings] { return LumoraGlobals(settings).preferencesSnapshot(); };
    environment.storeSetting = [&settings](const PreferenceChange& change) {
        PreferenceAccess(settings).apply(change);
    };
    environment.projectPath = [&inventory] { return inventory.docStatus.projectPath; };
    environment.searchInProgress = &inventory.searchInProgress;
    environment.relinkingInProgress = &inventory.relinkingInProgress;
    environment.selectedFindListRow = &inventory.selectedFindListRow;
    return environment;
}
