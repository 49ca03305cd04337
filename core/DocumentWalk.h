// The walk over the host's current layout: which boxes hold pictures the
// inventory lists, in what order. Main thread (host calls).
#pragma once

#include "platform/Result.h"

#include <xt/xtapi.h>

class PictureInventory;
struct HostGroups;

inline constexpr long kWalkHostNotReady = -109;

// Accepted picture boxes on the master spreads and the spreads.
int CountDocumentPictures(const HostGroups& host);

// Places a record for every accepted box into the full list from index 0 on,
// master spreads first, then the pages in order (a pasteboard box with the
// page that owns it), each record with its box, master spread and selection.
// Returns the number placed; fails (kWalkHostNotReady) when the host lacks a
// function group the walk needs.
Result<long> PlaceDocumentPictures(PictureInventory& inventory, const HostGroups& host);

// The layout still has the box: its record can be read.
bool HostHasBox(const HostGroups& host, xtboxid box);
