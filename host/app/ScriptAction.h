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
        Choose,
        Type,
        Accept
    };
    Kind kind;
    QString argument;      // project file, menu title, PNG file, button or widget name;
                           // Choose and Type: "name=value"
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
