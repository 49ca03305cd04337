// Loads the plug-in's interface definition "Lumora" (a Qt Designer file in
// the bundle's resources) and wakes the controllers with its widgets.
#pragma once

#include "platform/Result.h"

#include <QString>

// Loads "Lumora.ui" from the bundle's resources; fails when it cannot be read
// (EIO) or does not hold the main window (EINVAL).
Result<void> LoadInterfaceDefinition();

// The file the definition is read from.
QString InterfaceDefinitionPath();
