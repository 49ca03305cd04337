// Activation, set-up and the menu command, driven through the stand-in host.
#include "PluginFixture.h"

#include "plugin/LumoraPlugin.h"

#include "plugin/LumoraMenu.h"

#include <QAction>
#include <QMenu>

namespace {

const char* kProject = R"({"format":"xthost-project","version":1,"name":"P","layouts":[
  {"name":"L1","horizontalUnit":0,"verticalUnit":0,"spreads":[{"pages":1,"boxes":[]}]}]})";

class PluginStartup : public lumora_test::PluginFixture {
protected:
    // The host's Utilities menu with the tagged item whose submenu the plug-in extends.
    struct HostMenu {
        // QMenu::addMenu(QMenu*) does not take ownership, so both menus are members here and must
        // outlive the host's use of them. The tag goes on the action addMenu returns, the item in
        // utilities that opens tools.
        QMenu utilities{"Utilities"};
        QMenu tools{"XTensions Tools"};
        HostMenu() { utilities.addMenu(&tools)->setProperty("xtTag", 9); }
    };

    int CommandsIn(const QMenu& menu) {
        int n = 0;
        // The comparison adds 0 or 1, so a duplicated command shows up as 2. Submenus are not
        // searched.
        for (QAction* a : menu.actions()) n += a->text() == kLumoraMenuTitle;
        return n;
    }
};

struct StartupCase {
    const char* name;
    // Runs on the host just before activation, to arrange the one condition the case is about.
    std::function<void(xthost::Host&)> configure;
    int32_t expected;  // status of activation and set-up together
    bool active;       // menu object made, all callbacks registered
};

class PluginStartupTable : public PluginStartup, public ::testing::WithParamInterface<StartupCase> {};

// A refused case must leave all four callbacks unregistered, and an accepted one must register
// each exactly once, so a double registration fails too.
TEST_P(PluginStartupTable, StatusAndCallbacks) {
    auto& host = xthost::Host::instance();
    GetParam().configure(host);
    const int32_t status = host.activate(&LumoraActivate);
    EXPECT_EQ(status, GetParam().expected);
    const bool active = GetParam().active;
    EXPECT_EQ(host.registeredCallbacks(XT_CB_DEACTIVATE), active ? 1 : 0);
    EXPECT_EQ(host.registeredCallbacks(XT_CB_LANGUAGE), active ? 1 : 0);
    EXPECT_EQ(host.registeredCallbacks(XT_CB_MENU_BUILD), active ? 1 : 0);
    EXPECT_EQ(host.registeredCallbacks(XT_CB_MENU_UPDATE), active ? 1 : 0);
    // A failed set-up can leave an activation without a menu, so both are tested; the null check
    // also guards the call to menu().
    EXPECT_EQ(
        LumoraPlugin::instance().activation() != nullptr && LumoraPlugin::instance().activation()->menu() != nullptr,
        active);
}

// Standard groups are numbered consecutively, so the last is first + count - 1: a first of 10 and
// a count of 3 would give 12. The case names become part of the test names, where gtest wants them
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PluginStartupTable,
    ::testing::Values(
        StartupCase{"accepted", [](xthost::Host&) {}, 0, true},
        StartupCase{"hostRefuses", [](xthost::Host& h) { h.setAcceptAnswers({false}); }, XT_ERR_REFUSED, false},
        StartupCase{"secondAcceptanceRefused",
                    [](xthost::Host& h) {
                        // The first question is accepted and the second refused, so the refusal
                        // comes after activation has already begun.
                        h.setAcceptAnswers({true, false});
                    },
                    XT_ERR_REFUSED, false},
        StartupCase{"glueRefused", [](xthost::Host& h) { h.injectFailure("glue.prepare", -1); }, XT_ERR_REFUSED, false},
        StartupCase{"noTable", [](xthost::Host& h) { h.removeXTension(XT_XTENSION_TABLE); }, XT_ERR_REFUSED, false},
        StartupCase{"noDropShadow", [](xthost::Host& h) { h.removeXTension(XT_XTENSION_DROPSHADOW); }, XT_ERR_REFUSED,
                    false},
        StartupCase{"noLayers", [](xthost::Host& h) { h.removeXTension(XT_XTENSION_LAYERS); }, XT_ERR_REFUSED, false},
        StartupCase{"noColour", [](xthost::Host& h) { h.removeXTension(XT_XTENSION_COLOR); }, XT_ERR_REFUSED, false},
        StartupCase{"oneStandardGroupMissing", [](xthost::Host& h) { h.failGroup(XT_GROUP_DISPLAY); }, XT_ERR_REFUSED,
                    false},
        StartupCase{"lastStandardGroupMissing",
                    [](xthost::Host& h) { h.failGroup(XT_GROUP_STANDARD_FIRST + XT_GROUP_STANDARD_COUNT - 1); },
                    XT_ERR_REFUSED, false},
        StartupCase{"stringTableMissing", [](xthost::Host& h) { h.injectFailure("resources.open", -43); },
                    XT_ERR_REFUSED, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PluginStartup, RefusedActivationLeavesNoInstance) {
    xthost::Host::instance().setAcceptAnswers({true, false});
    xthost::Host::instance().activate(&LumoraActivate);
    // Differs from a failed set-up, which leaves an activation object until deactivation.
    EXPECT_EQ(LumoraPlugin::instance().activation(), nullptr);
}

TEST_F(PluginStartup, LanguageChangeReplacesStoredId) {
    auto& host = xthost::Host::instance();
    ASSERT_EQ(host.activate(&LumoraActivate), 0);
    host.languageChanged(7);
    EXPECT_EQ(LumoraPlugin::instance().activation()->languageId(), 7);
    // The language change must not cost the activation its menu.
    EXPECT_NE(LumoraPlugin::instance().activation()->menu(), nullptr);
}

TEST_F(PluginStartup, DeactivationUnregistersEverything) {
    auto& host = xthost::Host::instance();
    ASSERT_EQ(host.activate(&LumoraActivate), 0);
    // Makes sure a string resource is open, so that deactivation here has something to release.
    ASSERT_NE(LumoraPlugin::instance().activation()->stringResource(), nullptr);
    host.deactivateAll();
    EXPECT_EQ(LumoraPlugin::instance().activation(), nullptr);
    EXPECT_EQ(host.registeredCallbacks(XT_CB_MENU_BUILD), 0);
    EXPECT_EQ(host.registeredCallbacks(XT_CB_MENU_UPDATE), 0);
}

TEST_F(PluginStartup, DeactivationAfterFailedSetupClosesNoResource) {
    auto& host = xthost::Host::instance();
    host.removeXTension(XT_XTENSION_COLOR);
    ASSERT_EQ(host.activate(&LumoraActivate), XT_ERR_REFUSED);
    ASSERT_NE(LumoraPlugin::instance().activation(), nullptr);
    EXPECT_EQ(LumoraPlugin::instance().activation()->stringResource(), nullptr);
    host.injectFailure("resources.close", -1);  // a close now would be of nothing
    // Called directly because this failed set-up registered no deactivate callback, as the
    // noColour case checks, so the host has none to call.
    DeactivateCB(nullptr);
    EXPECT_EQ(LumoraPlugin::instance().activation(), nullptr);
}

TEST_F(PluginStartup, MenuCommandFollowsCurrentLayout) {
    auto& host = xthost::Host::instance();
    ASSERT_EQ(host.activate(&LumoraActivate), 0);
    HostMenu menu;
    host.menuBuild(&menu.utilities);
    ASSERT_EQ(CommandsIn(menu.tools), 1);
    EXPECT_TRUE(alerts.isEmpty());

    // The enabled state is read after an update, so each change of project below is followed by
    // another menuUpdate().
    host.menuUpdate();
    EXPECT_FALSE(LumoraPlugin::instance().activation()->menu()->mainMenuItem()->isEnabled()) << "no layout open";

    QString error;
    ASSERT_TRUE(host.openProjectFromJson(kProject, QString(), &error)) << error.toStdString();
    host.menuUpdate();
    EXPECT_TRUE(LumoraPlugin::instance().activation()->menu()->mainMenuItem()->isEnabled()) << "a layout opened";
    EXPECT_TRUE(host.isCommandRegistered(
        LumoraPlugin::instance().activation()->menu()->mainMenuItem()->property("xtTag").toInt()));

    host.closeProject();
    host.menuUpdate();
    EXPECT_FALSE(LumoraPlugin::instance().activation()->menu()->mainMenuItem()->isEnabled());
}

TEST_F(PluginStartup, RepeatedMenuBuildKeepsOneCommand) {
    auto& host = xthost::Host::instance();
    ASSERT_EQ(host.activate(&LumoraActivate), 0);
    HostMenu menu;
    host.menuBuild(&menu.utilities);
    // The same menu is passed again, still holding the command from the first build.
    host.menuBuild(&menu.utilities);
    EXPECT_EQ(CommandsIn(menu.tools), 1);
}

TEST_F(PluginStartup, MissingInterfaceDefinitionAlertsAndAddsNothing) {
    QTemporaryDir emptyBundle;
    // Activation still succeeds with an empty bundle; the missing definition only shows when the
    // menu is built.
    SetPluginBundlePath(emptyBundle.path());
    auto& host = xthost::Host::instance();
    ASSERT_EQ(host.activate(&LumoraActivate), 0);
    HostMenu menu;
    host.menuBuild(&menu.utilities);
    EXPECT_EQ(CommandsIn(menu.tools), 0);
    // Compares the whole list, so a second alert would fail as well.
    EXPECT_EQ(alerts, QStringList{"Error loading Lumora nib file"});
}

TEST_F(PluginStartup, HostMenuWithoutTaggedSubmenuIsHandled) {
    auto& host = xthost::Host::instance();
    ASSERT_EQ(host.activate(&LumoraActivate), 0);
    QMenu plain("Utilities");
    // The tag matches but the action's menu() is null, so finding the tag alone is not enough to
    // add a command.
    plain.addAction("Something")->setProperty("xtTag", 9);  // tagged, but no submenu
    host.menuBuild(&plain);
    EXPECT_EQ(CommandsIn(plain), 0);
    host.menuUpdate();  // no command: nothing to enable, no crash
}

}  // namespace
