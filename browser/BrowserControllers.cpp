#include "browser/BrowserControllers.h"

#include "browser/BrowserViews.h"
#include "browser/LumoraSorting.h"
#include "browser/PictureAttributes.h"
#include "browser/PictureListModel.h"
#include "core/InterfaceControllers.h"
#include "core/LumoraPlugin.h"

#include <QDialog>

void InstallBrowserControllers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Inventory().setDisplayOrder(sortPictureListBySettings);
    AddInterfaceController([](QDialog* window) { new BrowserViews(window, Inventory()); });
}
