#include "browser/InfoPanelControllers.h"

#include "browser/InfoPanelController.h"
#include "browser/LumoraPanels.h"
#include "core/InterfaceControllers.h"
#include "core/LumoraPlugin.h"

#include <QDialog>

void InstallInfoPanelControllers() {
    AddInterfaceController([](QDialog* window) {
        new LumoraPanels(window);
        new InfoPanelController(window, Inventory());
    });
}
