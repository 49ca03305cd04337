#include "tools/search/FileSearchEnvironment.h"

#include "core/PictureLists.h"
#include "core/ProgramState.h"

FileSearchEnvironment ProgramFileSearchEnvironment() {
    FileSearchEnvironment environment;
    environment.toolsRows = &Inventory().toolsPicList;
    environment.toolsCount = &Inventory().toolsPicCount;
    environment.settings = [] { return LumoraGlobals::preferencesSnapshot(); };
    environment.storeSetting = [](const QString& key, const QVariant& value) {
        LumoraGlobals::getPreferencesValue().insert(key, value);
    };
    environment.projectPath = [] { return Inventory().docStatus.projectPath; };
    environment.searchInProgress = &Inventory().searchInProgress;
    environment.relinkingInProgress = &Inventory().relinkingInProgress;
    environment.selectedFindListRow = &Inventory().selectedFindListRow;
    return environment;
}
