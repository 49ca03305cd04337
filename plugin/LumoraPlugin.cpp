#include "plugin/LumoraPlugin.h"

#include "core/DisplayFilter.h"
#include "core/TableController.h"
#include "core/host/HostAccess.h"
#include "core/settings/PreferenceAccess.h"
#include "platform/PluginBundle.h"
#include "plugin/MainXT.h"
#include "ui/LumoraWindow.h"
#include "ui/PluginServices.h"

// The controllers' guarded outlets need their classes complete here.
#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

LumoraPlugin*& LumoraPlugin::root() {
    // Never destroyed: host callbacks may still arrive while the process exits.
    static LumoraPlugin* root = new LumoraPlugin;
    return root;
}

LumoraPlugin& LumoraPlugin::instance() {
    return *root();
}

void LumoraPlugin::renew() {
    delete root();
    root() = new LumoraPlugin;
}

LumoraPlugin::LumoraPlugin() : services_(std::make_unique<PluginServices>()), hostCallback_(hostGroups_) {
    // The display list shows what the list-content preferences let through.
    inventory_.setListContentSource([this] { return ListContentOf(PreferenceAccess(settings_)); });
}

LumoraPlugin::~LumoraPlugin() = default;

PluginServices& LumoraPlugin::services() {
    return *services_;
}

void LumoraPlugin::setActivation(std::unique_ptr<MainXT> activation) {
    // The old object goes first: it unregisters its menu callbacks.
    activation_.reset();
    // Each start reads the settings file afresh, once, at its first load.
    if (activation) settings_.suite.reset();
    activation_ = std::move(activation);
}

LumoraWindow& LumoraPlugin::window() {
    if (!window_) {
        window_.reset(new LumoraWindow(
            LumoraWindow::Parts{inventory_, hostGroups_, settings_, *services_, tableController(),
                                [this](QDialog* window) { wakeInterfaceControllers(window); }, PluginResourcePath}));
    }
    return *window_;
}

void LumoraPlugin::wakeInterfaceControllers(QDialog* window) {
    for (const InterfaceControllerWake& wake : interfaceControllers_) wake(window);
}

TableController& LumoraPlugin::tableController() {
    if (!tableController_) tableController_.reset(new TableController(inventory_, hostGroups_, settings_));
    return *tableController_;
}

PluginParts LumoraPlugin::parts() {
    return PluginParts{inventory_,
                       hostGroups_,
                       settings_,
                       *services_,
                       [this]() -> LumoraWindow& { return window(); },
                       [this]() -> TableController& { return tableController(); }};
}

void LumoraPlugin::installFrontEnd(const QString& frontEnd, const FrontEndInstall& install) {
    if (installedFrontEnds_.contains(frontEnd)) return;
    installedFrontEnds_ << frontEnd;
    interfaceControllers_.push_back(install(parts()));
}
