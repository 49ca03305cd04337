/*
 * Adds one callback that creates, for the window it is handed, first the LumoraPanels and then the
 * info panel's controller.
 */
#include "browser/info/InfoPanelControllers.h"

#include "browser/info/InfoPanelController.h"
#include "browser/panels/LumoraPanels.h"
#include "plugin/InterfaceControllers.h"
#include "plugin/LumoraPlugin.h"

#include <QDialog>

void InstallInfoPanelControllers() {
    AddInterfaceController([](QDialog* window) {
        new LumoraPanels(window);
        new InfoPanelController(window, Inventory());
    });
}
