/*
 * Returns a function that builds the panels and the information panel's controller for each
 * window, holding its own copy of `parts` for those later calls.
 */
#include "browser/InfoPanelControllers.h"

#include "browser/info/InfoPanelController.h"
#include "browser/panels/LumoraPanels.h"

#include <QDialog>

InterfaceControllerWake InstallInfoPanelControllers(const PluginParts& parts) {
    return [parts](QDialog* window) {
        new LumoraPanels(window, parts.settings, parts.window);
        new InfoPanelController(window, parts.inventory, parts.host, parts.settings, parts.services, parts.window,
                                parts.tables);
    };
}
