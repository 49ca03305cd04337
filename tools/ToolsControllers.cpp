#include "tools/ToolsControllers.h"

#include "core/LumoraPlugin.h"
#include "core/entry/InterfaceControllers.h"
#include "tools/ToolsTab.h"

#include <QDialog>

void InstallToolsControllers() {
    if (!LumoraPlugin::instance().markInstalled(QStringLiteral("tools"))) return;
    AddInterfaceController([](QDialog* window) { new ToolsTab(window); });
}
