/*
 * Provides access to one current set of services: the set last handed in, or a default built on
 * first use when there is none.
 */
#include "ui/PluginServices.h"

namespace {
PluginServices*& HandedServices() {
    static PluginServices* handed = nullptr;
    return handed;
}
}  // namespace

void UsePluginServices(PluginServices* services) {
    // Only the pointer is kept, so the set must outlive its use here; null returns to the default.
    HandedServices() = services;
}

PluginServices& CurrentPluginServices() {
    static PluginServices own;
    return HandedServices() ? *HandedServices() : own;
}
