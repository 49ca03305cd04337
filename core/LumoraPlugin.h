// The plug-in object: the root of everything the plug-in keeps between host
// calls. The host's set-up, deactivate and language callbacks carry no
// context pointer, so this is the plug-in's one mutable static; everything
// else is owned here and handed on by reference.
#pragma once

#include "core/PictureInventory.h"

class LumoraPlugin {
public:
    static LumoraPlugin& instance();

    PictureInventory& inventory() { return inventory_; }

private:
    LumoraPlugin() = default;

    PictureInventory inventory_;
};

// The inventory of the plug-in object.
inline PictureInventory& Inventory() {
    return LumoraPlugin::instance().inventory();
}
