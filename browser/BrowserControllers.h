// The browser's front end: the list, grid and gallery views, their panels and
// filters, and the information panel.
#pragma once

#include "ui/PluginParts.h"

InterfaceControllerWake InstallBrowserControllers(const PluginParts& parts);
