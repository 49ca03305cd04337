/*
 * Puts the plug-in's command into the host menu and keeps its enabled state current. The base
 * class registers two host callbacks with its own address as target, and the free functions below
 * turn each host call into a virtual call on that object. A menu build loads the interface
 * definition and the preferences before it adds the command, and triggering the command goes to
 * the plug-in's window controller.
 */
#include "plugin/LumoraMenu.h"

#include "core/host/HostAccess.h"
#include "core/settings/LumoraGlobals.h"
#include "plugin/InterfaceDefinition.h"
#include "plugin/LumoraPlugin.h"
#include "ui/AlertPanel.h"
#include "ui/LumoraWindow.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr int kHostMenuItemTag = 9;

// The target is the LumoraBaseMenu pointer given at registration, so the cast back from void* must
// name that same class and not a derived one.
int32_t AddMenuItemsCB(void* target, void* record) {
    return static_cast<LumoraBaseMenu*>(target)->addMenuItems(static_cast<XTMenuBuildRec*>(record));
}

int32_t UpdateMenuItemsCB(void* target, void* record) {
    return static_cast<LumoraBaseMenu*>(target)->updateMenuItems(record);
}

// The submenu of the host menu's item tagged 9, or null.
QMenu* TaggedSubmenu(QMenu* hostMenu) {
    if (!hostMenu) return nullptr;
    for (QAction* item : hostMenu->actions()) {
        // An item without the property reads as 0 and is passed over. The first item tagged 9 ends
        // the search, even when it has no submenu and the result is null.
        if (item->property("xtTag").toInt() == kHostMenuItemTag) return item->menu();
    }
    return nullptr;
}

}  // namespace

LumoraBaseMenu::LumoraBaseMenu() {
    auto& callbacks = LumoraPlugin::instance().hostCallback();
    addMenuCBObj = callbacks.registerCallback(XT_CB_MENU_BUILD, 1, 200, this, &AddMenuItemsCB);
    updateMenuCBObj = callbacks.registerCallback(XT_CB_MENU_UPDATE, 7, 200, this, &UpdateMenuItemsCB);
}

LumoraBaseMenu::~LumoraBaseMenu() {
    auto& callbacks = LumoraPlugin::instance().hostCallback();
    callbacks.unRegisterCallback(addMenuCBObj);
    callbacks.unRegisterCallback(updateMenuCBObj);
    addMenuCBObj = nullptr;
    updateMenuCBObj = nullptr;
}

QAction* LumoraBaseMenu::insertMenuItemTo(QMenu* menu, const QString& title, int32_t itemId, int position,
                                          bool shouldRegister, std::function<void()> action) {
    int32_t commandId = 0;
    // Without the menus group the id stays 0, and the registration below is skipped too.
    if (HostFunctions().xtmenu_funchndl) HostFunctions().xtmenu_funchndl->newCommandId(&commandId);

    auto* item = new QAction(title, menu);
    item->setProperty("xtTag", commandId);
    // The item is also the connection's context object, so the action goes away with the item.
    QObject::connect(item, &QAction::triggered, item, [action = std::move(action)] { action(); });
    const QList<QAction*> existing = menu->actions();
    // With three actions in the menu, position 1 inserts before the second, while -1 or 3 appends.
    if (position < 0 || position >= existing.size()) {
        menu->addAction(item);
    } else {
        menu->insertAction(existing.at(position), item);
    }
    if (shouldRegister && HostFunctions().xtmenu_funchndl)
        HostFunctions().xtmenu_funchndl->registerCommand(kLumoraXTensionId, itemId, 0, commandId);
    return item;
}

int32_t LumoraMenu::addMenuItems(XTMenuBuildRec* record) {
    // The alert is the same whatever kept the definition from loading.
    if (!LoadInterfaceDefinition()) {
        RunAlertPanel(LumoraPlugin::instance().services(), QStringLiteral("Error loading Lumora nib file"), QString(),
                      QStringLiteral("OK"), QString());
        return -1;
    }
    LumoraGlobals(LumoraPlugin::instance().settings()).loadPreferencesGlobals();

    QMenu* submenu = TaggedSubmenu(record ? static_cast<QMenu*>(record->hostMenu) : nullptr);
    if (!submenu) return -1;  // a host menu without the tagged submenu gets no command

    // A repeated menu build replaces the command instead of adding a second one.
    delete mainMenuItem_.data();
    // The QPointer turns null when the menu deletes its item, so the delete above cannot reach an
    // item that is already gone.
    mainMenuItem_ = insertMenuItemTo(submenu, kLumoraMenuTitle, 0, -1, true, [this] { lumoraMenuAction(); });
    return 0;
}

int32_t LumoraMenu::updateMenuItems(void*) {
    // Id 0 counts as a current layout; a negative id or an absent documents group disables the
    // command.
    const bool hasLayout = HostFunctions().xtdoc_funchndl && HostFunctions().xtdoc_funchndl->currentDocId() >= 0;
    if (mainMenuItem_) mainMenuItem_->setEnabled(hasLayout);
    return 0;
}

void LumoraMenu::lumoraMenuAction() {
    LumoraPlugin::instance().window().invokeLumora();
}
