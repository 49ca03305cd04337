// The plug-in object's live settings, as its front ends are handed them.
#pragma once

#include "core/settings/LumoraGlobals.h"
#include "plugin/LumoraPlugin.h"

namespace lumora_test {

inline SettingsStore& RootSettings() {
    return LumoraPlugin::instance().settings();
}

inline LumoraGlobals RootGlobals() {
    return LumoraGlobals(RootSettings());
}

}  // namespace lumora_test
