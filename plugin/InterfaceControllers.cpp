/*
 * Keeps no list of its own: wake functions are appended to the plug-in object's vector and called
 * in the order they were added.
 */
#include "plugin/InterfaceControllers.h"

#include "plugin/LumoraPlugin.h"

namespace {
std::vector<InterfaceControllerWake>& Controllers() {
    return LumoraPlugin::instance().interfaceControllers();
}
}  // namespace

void AddInterfaceController(InterfaceControllerWake wake) {
    Controllers().push_back(std::move(wake));
}

void WakeInterfaceControllers(QDialog* window) {
    for (const auto& wake : Controllers()) wake(window);
}
