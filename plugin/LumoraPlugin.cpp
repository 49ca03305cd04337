#include "plugin/LumoraPlugin.h"

#include "core/TableController.h"
#include "core/host/HostAccess.h"
#include "plugin/MainXT.h"
#include "plugin/PluginServices.h"
#include "ui/LumoraWindow.h"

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

LumoraPlugin::LumoraPlugin() : services_(std::make_unique<PluginServices>()) {}
LumoraPlugin::~LumoraPlugin() = default;

void LumoraPlugin::setActivation(std::unique_ptr<MainXT> activation) {
    // The old object goes first: it unregisters its menu callbacks.
    activation_.reset();
    activation_ = std::move(activation);
}

LumoraWindow& LumoraPlugin::window() {
    if (!window_) window_.reset(new LumoraWindow);
    return *window_;
}

TableController& LumoraPlugin::tableController() {
    if (!tableController_) tableController_.reset(new TableController);
    return *tableController_;
}

HostGroups& HostFunctions() {
    return LumoraPlugin::instance().hostGroups();
}

bool LumoraPlugin::markInstalled(const QString& frontEnd) {
    if (installedFrontEnds_.contains(frontEnd)) return false;
    installedFrontEnds_ << frontEnd;
    return true;
}
