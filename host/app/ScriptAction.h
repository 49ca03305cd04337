// What a command line asks the shell to do, in the order it was given.
#pragma once

#include <QString>

namespace xthost::shell {

struct ScriptAction {
    enum class Kind {
        OpenProject,
        PrintMenus,
        Invoke,
        Grab,
        Click,
        PrintText,
        Close,
        Wait,
        Quit,
        DarkPalette,
        SelectRow,      // "view:row" or "view=row"
        Trigger,        // "widget:action title"
        ChooseFile,     // a path for the open file or folder chooser
        SetText,        // "name=text"
        PressKey,       // "[name=]key"
        PrintRows,      // a list's rows with their texts and roles
        Choose,         // a pop-up's item or a list's row by number
        PrintColumn,    // a list's first column, "a, b, c"
        PrintState,     // shown, enabled, checked
        ChooseTitle,    // a pop-up's or a button menu's item by title
        SelectRows,     // "name=0,2,5"
        ClickHeader,    // "name:column"
        DoubleClick,    // "name:row"
        ContextMenu,    // "name:row=title"
        PrintView,      // a view's rows, * marking the selected ones
        PrintFit,       // how many rows and columns of a view show whole
        SelectShowing,  // the list row showing that text, alone
        AddShowing,     // the list row showing that text, added
        Accept,         // the front dialog, as its default button
    };
    Kind kind;
    QString argument;      // project file, menu title, PNG file, button or widget name
    int milliseconds = 0;  // Wait only
    int index = 0;         // Choose only: the item or row
};

// Exit codes of a driven run.
enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitProject = 2,  // a project named on the command line did not open
    kExitAction = 3,   // a menu item or button could not be used, a grab failed
};

}  // namespace xthost::shell
