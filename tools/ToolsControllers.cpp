#include "tools/ToolsControllers.h"

#include "core/InterfaceControllers.h"
#include "core/LumoraPlugin.h"
#include "tools/ToolsTab.h"

#include <QDialog>

void InstallToolsControllers() {
    if (!LumoraPlugin::instance().markInstalled(QStringLiteral("tools"))) return;
    AddInterfaceController([](QDialog* window) { new ToolsTab(window); });
}
