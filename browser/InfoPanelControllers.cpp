#include "browser/InfoPanelControllers.h"

#include "browser/InfoPanelController.h"
#include "browser/LumoraPanels.h"
#include "core/LumoraPlugin.h"
#include "core/entry/InterfaceControllers.h"

#include <QDialog>

void InstallInfoPanelControllers() {
    AddInterfaceController([](QDialog* window) {
        new LumoraPanels(window);
        new InfoPanelController(window, Inventory());
    });
}
