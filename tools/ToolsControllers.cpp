#include "tools/ToolsControllers.h"

#include "core/InterfaceControllers.h"
#include "tools/ToolsTab.h"

#include <QDialog>

void InstallToolsControllers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    AddInterfaceController([](QDialog* window) { new ToolsTab(window); });
}
