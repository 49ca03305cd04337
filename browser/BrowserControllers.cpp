#include "browser/BrowserControllers.h"

#include "browser/BrowsingPanels.h"
#include "browser/LumoraSorting.h"
#include "browser/PictureAttributes.h"
#include "browser/PictureListModel.h"
#include "browser/PictureListTable.h"
#include "core/InterfaceControllers.h"
#include "core/LumoraPlugin.h"

#include <QDialog>

void InstallBrowserControllers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Inventory().setDisplayOrder(sortPictureListBySettings);
    AddInterfaceController([](QDialog* window) {
        auto* model = new PictureListModel(Inventory(),
                                           {PictureAttributeName, PictureAttributeStatus, PictureAttributePage,
                                            PictureAttributeFormat, PictureAttributePath},
                                           window);
        new PictureListTable(window, *model, Inventory());
        new BrowsingPanels(window, *model);
    });
}
