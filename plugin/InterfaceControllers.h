// Controllers outside the core (the browser's, the tools') wake with the
// window each time the interface definition loads. They register here once;
// the core never names them.
#pragma once

#include "ui/PluginParts.h"

void AddInterfaceController(InterfaceControllerWake wake);
void WakeInterfaceControllers(QDialog* window);
