// The browser's front end: the list, grid and gallery views, their panels and
// filters, and the information panel.
#pragma once

#include "ui/PluginParts.h"

class BrowserViews;
class BrowsingPanels;

InterfaceControllerWake InstallBrowserControllers(const PluginParts& parts);

// The window's browsing panels with its views: their gallery goes on the
// gallery page, what their options change in the list shows at once, and
// the views' column choice goes through the options panel while it lives.
void ConnectBrowsingPanels(BrowserViews& views, BrowsingPanels& panels);
