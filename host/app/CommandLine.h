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

// Parses the arguments (argv[0] first). Help, version and unknown options
// are answered by printing and exiting; other bad input returns nullopt with
// *error set.
std::optional<CommandLine> parseCommandLine(const QStringList& arguments, QString* error);

}  // namespace xthost::shell
