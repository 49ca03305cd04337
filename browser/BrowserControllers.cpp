#include "browser/BrowserControllers.h"

#include "browser/BrowserViews.h"
#include "browser/BrowsingPanels.h"
#include "browser/FilterControls.h"
#include "browser/InfoPanelControllers.h"
#include "browser/ListViewOptions.h"
#include "browser/LumoraSorting.h"
#include "browser/PictureAttributes.h"
#include "browser/PictureListModel.h"
#include "core/LumoraPlugin.h"
#include "core/entry/InterfaceControllers.h"
#include "core/widgets/LumoraWindow.h"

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
