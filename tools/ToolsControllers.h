// The tools' front end: the tools tab of each loaded window.
#pragma once

#include "ui/PluginParts.h"

InterfaceControllerWake InstallToolsControllers(const PluginParts& parts);
