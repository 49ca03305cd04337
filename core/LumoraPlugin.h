// The plug-in object: the root of everything the plug-in keeps between host
// calls. The host's set-up, deactivate and language callbacks carry no
// context pointer, so this is the plug-in's one mutable static; everything
// else is owned here and handed on by reference.
//
//   activation    the host-facing object made at activation (MainXT)
//   host groups   the host's function groups and bound XTensions (HostGroups)
//   inventory     the session: picture lists, document status, filters,
//                 busy, cancel and thumbnail flags (PictureInventory)
//   window        the window controller, its filter controls and the walk
//                 (LumoraWindow, FilterControls, TableController), made when
//                 first asked for
//   controllers   the browser's and tools' wake functions; the bundle path
//
// The file search engine's state joins here as a member of its own.
#pragma once

#include "core/HostGroups.h"
#include "core/InterfaceControllers.h"
#include "core/PictureInventory.h"

#include <QString>

#include <memory>
#include <vector>

class FilterControls;
class LumoraWindow;
class MainXT;
class TableController;

class LumoraPlugin {
public:
    static LumoraPlugin& instance();

    // The object made at activation; null before and after deactivation.
    MainXT* activation() const { return activation_.get(); }
    void setActivation(std::unique_ptr<MainXT> activation);

    HostGroups& hostGroups() { return hostGroups_; }
    PictureInventory& inventory() { return inventory_; }
    LumoraWindow& window();
    FilterControls& filterControls();
    TableController& tableController();
    std::vector<InterfaceControllerWake>& interfaceControllers() { return interfaceControllers_; }
    // Set by tests and tools that run the plug-in code outside its bundle.
    QString& bundlePathOverride() { return bundlePathOverride_; }

private:
    LumoraPlugin();
    ~LumoraPlugin();

    std::unique_ptr<MainXT> activation_;
    HostGroups hostGroups_;
    PictureInventory inventory_;
    std::unique_ptr<LumoraWindow> window_;
    std::unique_ptr<FilterControls> filterControls_;
    std::unique_ptr<TableController> tableController_;
    std::vector<InterfaceControllerWake> interfaceControllers_;
    QString bundlePathOverride_;
};

// The inventory of the plug-in object.
inline PictureInventory& Inventory() {
    return LumoraPlugin::instance().inventory();
}
