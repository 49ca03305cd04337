// The plug-in object: the root of everything the plug-in keeps between host
// calls. The host's set-up, deactivate and language callbacks carry no
// context pointer, so this is the plug-in's one mutable static; everything
// else is owned here and handed on by reference.
//
//   activation    the host-facing object made at activation (MainXT)
//   host groups   the host's function groups and bound XTensions (HostGroups)
//   inventory     the session: picture lists, document status, filters,
//                 busy, cancel and thumbnail flags (PictureInventory)
//
// The file search engine's state joins here as a member of its own.
#pragma once

#include "core/HostGroups.h"
#include "core/PictureInventory.h"

#include <memory>

class MainXT;

class LumoraPlugin {
public:
    static LumoraPlugin& instance();

    // The object made at activation; null before and after deactivation.
    MainXT* activation() const { return activation_.get(); }
    void setActivation(std::unique_ptr<MainXT> activation);

    HostGroups& hostGroups() { return hostGroups_; }
    PictureInventory& inventory() { return inventory_; }

private:
    LumoraPlugin();
    ~LumoraPlugin();

    std::unique_ptr<MainXT> activation_;
    HostGroups hostGroups_;
    PictureInventory inventory_;
};

// The inventory of the plug-in object.
inline PictureInventory& Inventory() {
    return LumoraPlugin::instance().inventory();
}
