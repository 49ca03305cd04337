// The real plug-in code activated in-process against the stand-in host.
#pragma once

#include "TestApplication.h"
#include "core/host/HostAccess.h"
#include "platform/PluginBundle.h"
#include "plugin/LumoraPlugin.h"
#include "plugin/MainXT.h"
#include "ui/AlertPanel.h"
#include "ui/PluginServices.h"

#include <Host.h>

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lumora_test {

inline QString StagedBundle() {
    return QStringLiteral(LUMORA_STAGE_DIR "/XTensions/Norvel Lumora 2027.xnt");
}

// A clean host that knows the staged bundle, settings in a temporary folder
// and alerts collected instead of shown. Activation is left to the test, so
// it can configure the host first; TearDown undoes it either way.
class PluginFixture : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        LumoraPlugin::instance();  // made first: the alert handler below goes into its services
        qputenv("LUMORA_CONFIG_DIR", config.path().toLocal8Bit());
        host().reset();
        SetPluginBundlePath(StagedBundle());
        host().addBundle({StagedBundle(), QString::fromLatin1(kLumoraBundleIdentifier), QStringLiteral("18.0.0"),
                          QString(), QStringLiteral("Lumora")});
        LumoraPlugin::instance().services().alertHandler = [this](const AlertRequest& r) {
            alerts << r.message;
            return kAlertFirstButton;
        };
    }
    void TearDown() override {
        host().deactivateAll();
        DeactivateCB(nullptr);  // a failed set-up registers no deactivate callback
        host().reset();
        ClearHostHandles(HostFunctions());
        LumoraPlugin::instance().services().alertHandler = {};
    }

    static xthost::Host& host() { return xthost::Host::instance(); }
    // The plug-in object's inventory, which its window and walk fill; a test
    // of code that is handed an inventory makes its own instead.
    static PictureInventory& pluginInventory() { return LumoraPlugin::instance().inventory(); }

    QTemporaryDir config;
    QStringList alerts;
};

}  // namespace lumora_test
