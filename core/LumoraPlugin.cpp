#include "core/LumoraPlugin.h"

#include "core/HostAccess.h"

LumoraPlugin& LumoraPlugin::instance() {
    // Never destroyed: host callbacks may still arrive while the process exits.
    static LumoraPlugin* root = new LumoraPlugin;
    return *root;
}

HostGroups& HostFunctions() {
    return LumoraPlugin::instance().hostGroups();
}
