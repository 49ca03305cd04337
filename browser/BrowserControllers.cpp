#include "browser/BrowserControllers.h"

#include "browser/BrowserViews.h"
#include "browser/BrowsingPanels.h"
#include "browser/InfoPanelControllers.h"
#include "browser/LumoraSorting.h"
#include "browser/PictureAttributes.h"
#include "browser/PictureListModel.h"
#include "core/InterfaceControllers.h"
#include "core/LumoraPlugin.h"

#include <QDialog>

void InstallBrowserControllers() {
    if (!LumoraPlugin::instance().markInstalled(QStringLiteral("browser"))) return;
    Inventory().setDisplayOrder(sortPictureListBySettings);
    AddInterfaceController([](QDialog* window) {
        auto* views = new BrowserViews(window, Inventory());
        auto* panels = new BrowsingPanels(window, views->model());
        views->attachPanels(*panels);
    });
    InstallInfoPanelControllers();
}
