// Loads the plug-in's interface definition "Lumora" (a Qt Designer file in
// the bundle's resources) and wakes the controllers with its widgets.
#pragma once

#include <QString>

class QWidget;

// Loads "Lumora.ui" from the bundle's resources; false when it cannot be
// read or does not hold the main window.
bool LoadInterfaceDefinition();

// The file the definition is read from.
QString InterfaceDefinitionPath();
