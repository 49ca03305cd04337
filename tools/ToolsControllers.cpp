/*
 * Returns a callback that builds the tools tab for a loaded window, which owns the tab as its
 * parent.
 */
#include "tools/ToolsControllers.h"

#include "tools/ToolsTab.h"

#include <QDialog>

InterfaceControllerWake InstallToolsControllers(const PluginParts& parts) {
    return [parts](QDialog* window) {
        new ToolsTab(window, parts.inventory, parts.host, parts.settings, parts.services, parts.window(), parts.tables);
    };
}
