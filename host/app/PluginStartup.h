// Loading the plug-ins of the XTensions folder at launch.
#pragma once

#include <QString>

namespace xthost::shell {

// Finds and activates every bundle of the folder. Problems are reported on
// stderr; none of them stops the host. Returns how many plug-ins started.
int loadPlugins(const QString& xtensionsFolder);

}  // namespace xthost::shell
