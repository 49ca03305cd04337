// The host's main window: its menus (with the "XTensions Tools" item that
// plug-ins extend) and a plain view of the open project.
#pragma once

#include "ScriptHost.h"

#include <QMainWindow>

class QMenu;
class QPlainTextEdit;
class QTabBar;

namespace xthost::shell {

class MainWindow : public QMainWindow, public ScriptHost {
    Q_OBJECT
public:
    // The tag of the Utilities item whose submenu plug-ins extend.
    static constexpr int kXTensionsToolsTag = 9;

    MainWindow();

    // The menu handed to plug-ins at menu build.
    QMenu* utilitiesMenu() const { return utilities_; }
    // Makes every menu (those plug-ins added too) update the host's command
    // states before it shows. Call again after menus change.
    void watchMenus();

    // Opens a project and shows it; on failure keeps what was shown.
    bool openProject(const QString& path, QString* error) override;
    void answerUnsavedChanges(UnsavedChangesAnswer answer) override { unsavedAnswer_ = answer; }
    QStringList menuLines() override;
    QAction* menuItem(const QString& title) override;
    // Shows the host's current project (or none) in the title and the view.
    void refresh();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void updateMenus();
    void chooseProject();
    void saveProject();
    void closeProject();
    void quitHost();
    // As a layout host does before a project goes (Quit, Close, Open): with
    // unsaved changes, asks Save / Don't Save / Cancel. True to go on.
    bool settleUnsavedChanges();
    void showLayout(int index);

    QMenu* utilities_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QAction* undoAction_ = nullptr;  // undoes the plug-ins' undo groups
    QTabBar* layoutTabs_ = nullptr;
    QPlainTextEdit* view_ = nullptr;
    UnsavedChangesAnswer unsavedAnswer_ = UnsavedChangesAnswer::Ask;
    bool quitting_ = false;  // the unsaved changes are settled for the quit
    QString shownText_;      // what view_ shows
};

}  // namespace xthost::shell
