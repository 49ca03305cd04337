#include "browser/BrowserControllers.h"

#include "browser/PictureListTable.h"
#include "core/InterfaceControllers.h"

void InstallBrowserControllers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    AddInterfaceController([](QDialog* window) { PictureListTable::shared().attach(window); });
}
