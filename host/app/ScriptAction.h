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
        SelectRow,
        AddRow,
        ChooseItem
    };
    Kind kind;
    // project file, menu title, PNG file, button or widget name, row text,
    // "button:item" of a pull-down
    QString argument;
    int milliseconds = 0;  // Wait only
};

// Exit codes of a driven run.
enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitProject = 2,  // a project named on the command line did not open
    kExitAction = 3,   // a menu item or button could not be used, a grab failed
};

}  // namespace xthost::shell
