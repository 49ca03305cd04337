/*
 * Binds the program's global picture lists, counts, busy flags and selected row into one
 * environment object by address, so code working through it meets the live globals.
 */
#include "tools/FileSearchEnvironment.h"

#include "core/Main.h"
#include "core/ProgramState.h"

FileSearchEnvironment ProgramFileSearchEnvironment(PictureRelinker* relinker) {
    FileSearchEnvironment environment;
    environment.toolsRows = &G_TOOLS_PICLIST;
    environment.toolsCount = &G_TOOLS_PICLIST_COUNT;
    environment.fullRows = &G_FULLPICLIST;
    environment.fullCount = &G_FULLPICCOUNT;
    // The function asks for a snapshot at each call instead of keeping one taken here.
    environment.settings = [] { return LumoraGlobals::preferencesSnapshot(); };
    environment.storeSetting = [](const QString& key, const QVariant& value) {
        LumoraGlobals::getPreferencesValue().insert(key, value);
    };
    environment.projectPath = [] { return G_DOCSTATUS.projectPath; };
    environment.searchInProgress = &gSearchInProgress;
    environment.relinkingInProgress = &gRelinkingInProgress;
    environment.selectedFindListRow = &G_SELECTEDFINDLISTROW;
    environment.relinker = relinker;
    return environment;
}
