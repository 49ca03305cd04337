#include "core/LumoraPlugin.h"

#include "core/HostAccess.h"
#include "core/MainXT.h"

LumoraPlugin& LumoraPlugin::instance() {
    // Never destroyed: host callbacks may still arrive while the process exits.
    static LumoraPlugin* root = new LumoraPlugin;
    return *root;
}

LumoraPlugin::LumoraPlugin() = default;
LumoraPlugin::~LumoraPlugin() = default;

void LumoraPlugin::setActivation(std::unique_ptr<MainXT> activation) {
    // The old object goes first: it unregisters its menu callbacks.
    activation_.reset();
    activation_ = std::move(activation);
}

HostGroups& HostFunctions() {
    return LumoraPlugin::instance().hostGroups();
}
