// Controllers outside the core (the browser's, the tools') wake with the
// window each time the interface definition loads. They register here once;
// the core never names them.
#pragma once

#include <functional>

class QDialog;

using InterfaceControllerWake = std::function<void(QDialog* window)>;

void AddInterfaceController(InterfaceControllerWake wake);
void WakeInterfaceControllers(QDialog* window);
