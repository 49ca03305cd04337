#include "tools/ToolsControllers.h"

#include "tools/ToolsTab.h"

#include <QDialog>

InterfaceControllerWake InstallToolsControllers(const PluginParts&) {
    return [](QDialog* window) { new ToolsTab(window); };
}
