// The shell's command line: settings plus an ordered list of actions.
#pragma once

#include "ScriptAction.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace xthost::shell {

struct CommandLine {
    QString xtensionsFolder;  // empty: the default next to the executable
    std::vector<ScriptAction> actions;
};

// Which options a program offers: the host all, another program driven the
// same way (the installer) only those that act on its windows.
enum class CommandSet { Host, WindowsOnly };

// Without a display a driven program still runs (tests, demos): offscreen.
// An explicit platform choice is kept. Offscreen, the screen is of a
// desktop's size (1920 × 1200; the platform's own 800 × 600 is smaller than
// the windows shown are made for). Call before making the application, and
// restorePlatformChoice once it is made.
void chooseOffscreenWithoutDisplay();
// The platform variable as the caller had it, for the programs started from here.
void restorePlatformChoice();

// Parses the arguments (argv[0] first). Help, version and unknown options
// are answered by printing and exiting; other bad input returns nullopt with
// *error set.
std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* error,
                                            CommandSet commands = CommandSet::Host,
                                            const QString& description = QString());

}  // namespace xthost::shell
