#pragma once

// What the file search object needs of the rest of the plug-in, handed to
// it by its owner: the tools list it fills, the settings it reads, the busy
// flags it sets. Everything here is touched on the
// main thread only (the busy flags are atomic because other code polls them).

#include "core/PicInfo.h"
#include "core/settings/LumoraGlobals.h"

#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <vector>

class PictureInventory;

struct FileSearchEnvironment {
    std::vector<PicInfo>* toolsRows = nullptr;
    long* toolsCount = nullptr;
    std::function<PreferencesSnapshot()> settings;
    std::function<void(const PreferenceChange& change)> storeSetting;
    std::function<QString()> projectPath;
    std::atomic<bool>* searchInProgress = nullptr;
    std::atomic<bool>* relinkingInProgress = nullptr;
    long* selectedFindListRow = nullptr;
};

// The environment over the inventory's lists and flags and the live settings.
FileSearchEnvironment ProgramFileSearchEnvironment(PictureInventory& inventory, SettingsStore& settings);
