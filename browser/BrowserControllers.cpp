/*
 * Sets the picture list's sort order once, then returns a function that builds the browsing
 * interface for each window it is called with. That function creates the filters, the views and
 * the panels, joins them by signals and finally wakes the information panel. Views come before
 * panels, because the panels are given the views' model.
 */
#include "browser/BrowserControllers.h"

#include "browser/InfoPanelControllers.h"
#include "browser/model/ListViewOptions.h"
#include "browser/model/LumoraSorting.h"
#include "browser/model/PictureAttributes.h"
#include "browser/model/PictureListModel.h"
#include "browser/panels/BrowsingPanels.h"
#include "browser/panels/FilterControls.h"
#include "browser/views/BrowserViews.h"
#include "core/settings/PreferenceAccess.h"
#include "ui/LumoraWindow.h"

#include <QDialog>
#include <QPointer>

InterfaceControllerWake InstallBrowserControllers(const PluginParts& parts) {
    parts.inventory.setDisplayOrder(
        [settings = PreferenceAccess(parts.settings)](DisplayPictureList& list, long count) {
            sortPictureListBySettings(settings, list, count);
        });
    InterfaceControllerWake infoPanel = InstallInfoPanelControllers(parts);
    // Captured by value, so the returned function stays usable after the caller's `parts` is gone.
    return [parts, infoPanel](QDialog* window) {
        auto* filters = new FilterControls(window, parts.inventory, parts.host, window);
        LumoraWindow* controller = &parts.window();
        QObject::connect(controller, &LumoraWindow::rebuildStarted, filters, &FilterControls::resetFindInListField);
        QObject::connect(controller, &LumoraWindow::browsingModeChosen, filters, &FilterControls::resetFindInListField);
        QObject::connect(controller, &LumoraWindow::listsLoaded, filters, &FilterControls::loadFilterControls);
        auto* views = new BrowserViews(window, parts.inventory, parts.host, parts.settings, parts.window, parts.tables);
        auto* panels = new BrowsingPanels(window, views->model(), parts.inventory, parts.host, parts.settings,
                                          parts.services, parts.window);
        ConnectBrowsingPanels(*views, *panels);
        // The effects are a bit mask, so only a change that includes the page summary redoes that
        // field. The views were connected to this signal first and so have applied the effects by
        // then.
        QObject::connect(panels, &BrowsingPanels::listViewEffectsRequested, filters, [filters](unsigned effects, int) {
            if (effects & RefreshPageSummary) filters->setPagesShortSummaryField();
        });
        infoPanel(window);
    };
}

void ConnectBrowsingPanels(BrowserViews& views, BrowsingPanels& panels) {
    views.attachGallery(panels.galleryView());
    QObject::connect(&panels, &BrowsingPanels::listViewEffectsRequested, &views,
                     [views = &views](unsigned effects, int) { views->applyListViewEffects(effects); });
    QObject::connect(&panels, &BrowsingPanels::showInDocumentRequested, &views, &BrowserViews::showPictureInDocument);
    QObject::connect(&panels, &BrowsingPanels::revealRequested, &views, &BrowserViews::revealInFolder);
    // This callback is no signal connection that Qt would drop with the panels, so the weak
    // pointer notices their end; false then tells the caller that nobody took the choice.
    views.setColumnChooser([panels = QPointer<BrowsingPanels>(&panels)](int column, long code) {
        if (!panels) return false;
        panels->chooseColumnAttribute(column, code);
        return true;
    });
}
