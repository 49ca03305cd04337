// The live settings of the plug-in object: the three collections of the
// user-defaults suite and the flag that the tool settings may no longer match
// the selected preset. LumoraGlobals loads, saves and hands them out; the
// plug-in object owns the one store and hands it down. The suite itself is read once, when
// first loaded, and kept here: every later load takes what that read found,
// and a save writes through it.
//
// The collections are plain Qt containers without a lock: main thread only.
// The preset flag is the one piece any thread may touch; it is atomic. Each
// raise of the flag is also signalled (presetChange).
#pragma once

#include "core/settings/PresetChangeSignal.h"
#include "platform/UserDefaults.h"

#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <optional>

struct SettingsStore {
    QVariantMap preferences;
    QVariantList openWithApps;
    QVariantList customPresets;
    std::atomic<bool> potentialPresetChanged{false};
    PresetChangeSignal presetChange;
    std::optional<platform::UserDefaults> suite;  // as read at the first load
};
