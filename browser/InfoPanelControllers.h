// The info panel and its show/hide controller, built into each loaded window.
#pragma once

#include "ui/PluginParts.h"

InterfaceControllerWake InstallInfoPanelControllers(const PluginParts& parts);
