#include "tools/ToolsControllers.h"

#include "plugin/InterfaceControllers.h"
#include "plugin/LumoraPlugin.h"
#include "tools/ToolsTab.h"

#include <QDialog>

void InstallToolsControllers() {
    if (!LumoraPlugin::instance().markInstalled(QStringLiteral("tools"))) return;
    AddInterfaceController([](QDialog* window) { new ToolsTab(window); });
}
