// The reset of the inventory session and the host queries that fill its
// record of the host's current layout and project (main thread). The
// settings are elsewhere: LumoraGlobals, PreferenceAccess.
#pragma once

#include "core/DocStatus.h"

#include <QString>

#include <cstdint>

class PictureInventory;
struct HostGroups;

// The session's state lives in the plug-in object's inventory
// (core/PictureInventory.h).

// Returns the session's state to its starting values
// (PictureInventory::resetSession).
void LoadApplicationCGlobals(PictureInventory& inventory);

// Host queries that fill the state (main thread).
long determineQuarkLayoutCount(const HostGroups& host);
void updateQuarkLayoutCount(PictureInventory& inventory, const HostGroups& host);
void storeDocumentInfo(PictureInventory& inventory, const HostGroups& host);
QString fullPathForProject(const HostGroups& host, int32_t projectId);
void storeDocumentsPaths(PictureInventory& inventory, const HostGroups& host);
