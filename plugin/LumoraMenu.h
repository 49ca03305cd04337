// The plug-in's one menu command, "Norvel Lumora…": added to the host menu at
// menu build, enabled at menu update while the host has a current layout.
#pragma once

#include <xt/xtapi.h>

#include <QAction>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMenu;

// Registers the menu-build and menu-update callbacks for its lifetime.
class LumoraBaseMenu {
public:
    LumoraBaseMenu();
    virtual ~LumoraBaseMenu();
    LumoraBaseMenu(const LumoraBaseMenu&) = delete;
    LumoraBaseMenu& operator=(const LumoraBaseMenu&) = delete;

    virtual int32_t addMenuItems(XTMenuBuildRec* record) = 0;
    virtual int32_t updateMenuItems(void* record) = 0;

    // Adds a command to `menu`: position -1 appends, any other inserts at that
    // index. The item's tag (property "xtTag") is the host command id. With
    // `shouldRegister` the command is registered with the host.
    QAction* insertMenuItemTo(QMenu* menu, const QString& title, int32_t itemId, int position, bool shouldRegister,
                              std::function<void()> action);

protected:
    XTCallbackReg* addMenuCBObj = nullptr;
    XTCallbackReg* updateMenuCBObj = nullptr;
};

class LumoraMenu : public LumoraBaseMenu {
public:
    int32_t addMenuItems(XTMenuBuildRec* record) override;
    int32_t updateMenuItems(void* record) override;
    void lumoraMenuAction();
    // The one menu item that was added; replaced on a repeated menu build.
    QAction* mainMenuItem() const { return mainMenuItem_; }

private:
    QPointer<QAction> mainMenuItem_;
};

// The title of the command.
inline const QString kLumoraMenuTitle = QStringLiteral("Norvel Lumora…");
