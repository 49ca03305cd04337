// The plug-in object: the root of everything the plug-in keeps between host
// calls. The host's set-up, deactivate and language callbacks carry no
// context pointer, so this is the plug-in's one mutable static; everything
// else is owned here and handed on by reference.
//
//   activation    the host-facing object made at activation (MainXT)
//   host groups   the host's function groups and bound XTensions (HostGroups)
//   inventory     the session: picture lists, document status, filters,
//                 busy, cancel and thumbnail flags (PictureInventory)
//   window        the window controller and the walk (LumoraWindow,
//                 TableController), made when first asked for
//   controllers   the browser's and tools' wake functions (the parts they
//                 build belong to the window's widgets)
//   settings      the live settings (SettingsStore)
//   services      alerts, file choosers, trash, update check and what
//                 replaces them (PluginServices)
//   host callback the plug-in's side of the host's callback object
#pragma once

#include "core/PictureInventory.h"
#include "core/host/HostAccess.h"
#include "core/host/HostGroups.h"
#include "core/settings/SettingsStore.h"
#include "ui/PluginParts.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class LumoraWindow;
class MainXT;
struct PluginServices;
class TableController;

class LumoraPlugin {
public:
    static LumoraPlugin& instance();
    // Replaces the plug-in object with a new one, as at load (tests: each
    // test starts from a fresh object instead of resetting its parts by
    // hand). Nothing may hold on to the old object's parts.
    static void renew();

    // The object made at activation; null before and after deactivation.
    MainXT* activation() const { return activation_.get(); }
    void setActivation(std::unique_ptr<MainXT> activation);

    HostGroups& hostGroups() { return hostGroups_; }
    PictureInventory& inventory() { return inventory_; }
    SettingsStore& settings() { return settings_; }
    PluginServices& services();
    LumoraWindow& window();
    TableController& tableController();
    QXPXTCallback& hostCallback() { return hostCallback_; }
    // What the front ends are handed when they install.
    PluginParts parts();
    // Installs a front end (browser, tools) into this plug-in object once:
    // its wake joins the interface controllers; a second call does nothing.
    void installFrontEnd(const QString& frontEnd, const FrontEndInstall& install);

private:
    static LumoraPlugin*& root();
    LumoraPlugin();
    ~LumoraPlugin();
    // Builds the installed front ends' controllers into a loaded window.
    void wakeInterfaceControllers(QDialog* window);

    std::unique_ptr<MainXT> activation_;
    HostGroups hostGroups_;
    // Made before and gone after everything that is handed them.
    SettingsStore settings_;
    std::unique_ptr<PluginServices> services_;
    PictureInventory inventory_;
    std::unique_ptr<LumoraWindow> window_;
    std::unique_ptr<TableController> tableController_;
    std::vector<InterfaceControllerWake> interfaceControllers_;
    QXPXTCallback hostCallback_;
    QStringList installedFrontEnds_;
};

// The host handles of the plug-in object.
inline HostGroups& HostFunctions() {
    return LumoraPlugin::instance().hostGroups();
}
