// The list controller's picture-inventory half: the rebuild that reads the
// host's current layout into the full list (the walk itself is
// core/DocumentWalk.h, the info pass core/PictureInfoPass.h), and the EPS
// reading of one record. It tells the views what changed through the inventory's notices.
// Main thread only.
#pragma once

#include "core/InfoPassCache.h"
#include "platform/Result.h"

#include <QString>

class PictureInventory;
struct HostGroups;
struct SettingsStore;

// Whether the views see the display list grow during a full walk.
enum class WalkRedraw { Progressive, None };

// The failure of a walk that could not have its lists.
inline constexpr long kWalkOutOfMemory = -108;

class TableController {
public:
    // Builds the full list of the current layout and leaves the display list
    // filtered (not yet ordered); every image cached for the old lists goes.
    // Fails only when the lists cannot be had; they are then empty.
    Result<> TraverseImages(WalkRedraw redraw = WalkRedraw::Progressive);
    // Re-reads the picture of box `pictureID` alone (after a relink or an
    // update) and copies it into the display and tools lists; the other
    // records and the images cached for them stay. A box no longer listed or
    // gone from the layout keeps its record as it was.
    void RereadPicture(long pictureID);
    // Accepted picture boxes on the master spreads and the spreads.
    int GetNumberOfDocPictures();
    // Reads an EPS file's comments into full-list record `index`.
    void parseEPS(const QString& path, long index);
    void buildDisplayPictureList();

private:
    friend class LumoraPlugin;
    TableController(PictureInventory& inventory, const HostGroups& host, SettingsStore& settings)
        : inventory_(inventory), host_(host), settings_(settings) {}
    // A cache for one pass, reading the details the settings ask for.
    InfoPassCache newInfoPassCache() const;

    PictureInventory& inventory_;
    const HostGroups& host_;
    SettingsStore& settings_;
};

// The view redraws after these many records during a walk: 5, 30, 80, 160, …
long WalkRedrawPeriod(long index);
