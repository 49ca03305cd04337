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
        DarkPalette,
        LightPalette,
        Click,
        Close,
        Accept,  // the front dialog, as its default button
        Wait,
        Quit,
        PrintText,
        PrintState,  // shown, enabled, checked
        PrintGeometry,
        PrintView,             // "view[:column]": a view's rows, * marking the selected ones
        PrintFit,              // how many rows and columns of a view show whole
        SetText,               // "field=text"
        PressKey,              // "[name=]key"
        Choose,                // "name=item": a pop-up's or a button menu's item, by position or title
        Select,                // "view:rows" or "view:+rows"
        ClickHeader,           // "view:column"
        DoubleClick,           // "view:row"
        ContextMenu,           // "view:row=title"
        Trigger,               // "widget:action title"
        ChooseFile,            // a path for the open file or folder chooser
        AnswerUnsavedChanges,  // "save", "discard" or "cancel"
    };
    Kind kind;
    QString argument;      // what follows the option, as given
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
