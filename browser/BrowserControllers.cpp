#include "browser/BrowserControllers.h"

#include "browser/info/InfoPanelControllers.h"
#include "browser/model/ListViewOptions.h"
#include "browser/model/LumoraSorting.h"
#include "browser/model/PictureAttributes.h"
#include "browser/model/PictureListModel.h"
#include "browser/panels/BrowsingPanels.h"
#include "browser/panels/FilterControls.h"
#include "browser/views/BrowserViews.h"
#include "plugin/InterfaceControllers.h"
#include "plugin/LumoraPlugin.h"
#include "ui/LumoraWindow.h"

#include <QDialog>

void InstallBrowserControllers() {
    if (!LumoraPlugin::instance().markInstalled(QStringLiteral("browser"))) return;
    Inventory().setDisplayOrder(sortPictureListBySettings);
    AddInterfaceController([](QDialog* window) {
        auto* filters = new FilterControls(window, Inventory(), window);
        LumoraWindow* controller = LumoraWindow::sharedWindowInstance();
        QObject::connect(controller, &LumoraWindow::rebuildStarted, filters, &FilterControls::resetFindInListField);
        QObject::connect(controller, &LumoraWindow::browsingModeChosen, filters, &FilterControls::resetFindInListField);
        QObject::connect(controller, &LumoraWindow::listsLoaded, filters, &FilterControls::loadFilterControls);
        auto* views = new BrowserViews(window, Inventory());
        auto* panels = new BrowsingPanels(window, views->model());
        views->attachPanels(*panels);
        QObject::connect(panels, &BrowsingPanels::listViewEffectsRequested, filters, [filters](unsigned effects, int) {
            if (effects & RefreshPageSummary) filters->setPagesShortSummaryField();
        });
    });
    InstallInfoPanelControllers();
}
