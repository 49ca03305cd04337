// The reset of the inventory session and the host queries that fill its
// record of the host's current layout and project (main thread). The
// settings are elsewhere: LumoraGlobals, PreferenceAccess.
#pragma once

#include "core/DocStatus.h"
#include "plugin/LumoraPlugin.h"

#include <QString>

#include <cstdint>

// The session's state lives in the plug-in object's inventory
// (core/PictureInventory.h).

// Returns the session's state to its starting values
// (PictureInventory::resetSession).
void LoadApplicationCGlobals();

// Host queries that fill the state (main thread).
long determineQuarkLayoutCount();
void updateQuarkLayoutCount();
void storeDocumentInfo();
QString fullPathForProject(int32_t projectId);
void storeDocumentsPaths();
