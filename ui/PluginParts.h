// What the plug-in object hands to the front ends it installs (the browser,
// the tools): the session, the host's handles, the live settings, the
// services (alerts, file choosers, user guide, update check), and the window
// controller and the rebuild, which it makes when first asked for. A front
// end keeps what it needs of these and never asks the plug-in object itself.
#pragma once

#include <functional>

struct HostGroups;
class LumoraWindow;
class PictureInventory;
struct PluginServices;
class QDialog;
struct SettingsStore;
class TableController;

struct PluginParts {
    PictureInventory& inventory;
    HostGroups& host;
    SettingsStore& settings;
    PluginServices& services;
    std::function<LumoraWindow&()> window;
    std::function<TableController&()> tables;
};

// A front end's controllers, made each time the window's interface loads.
using InterfaceControllerWake = std::function<void(QDialog* window)>;
// Installs a front end: prepares what it needs of the parts once and gives
// back the wake that builds its controllers into each loaded window.
using FrontEndInstall = std::function<InterfaceControllerWake(const PluginParts& parts)>;
