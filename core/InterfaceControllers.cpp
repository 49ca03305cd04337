/*
 * Keeps a list of wake functions and calls each with the window, in the order they were added.
 */
#include "core/InterfaceControllers.h"

#include <vector>

namespace {
std::vector<InterfaceControllerWake>& Controllers() {
    static std::vector<InterfaceControllerWake> controllers;
    return controllers;
}
}  // namespace

void AddInterfaceController(InterfaceControllerWake wake) {
    Controllers().push_back(std::move(wake));
}

void WakeInterfaceControllers(QDialog* window) {
    // A wake function must not add or clear controllers, as that would invalidate this loop.
    for (const auto& wake : Controllers()) wake(window);
}

void ClearInterfaceControllers() {
    Controllers().clear();
}
