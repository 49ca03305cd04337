// Where the plug-in's bundle lies, so its resources can be found.
#pragma once

#include <QString>

// The bundle folder (".../Norvel Lumora 2027.xnt"): the folder two levels
// above the loaded library (Contents/Linux/<library>), unless set.
QString PluginBundlePath();
// Sets the bundle folder (tests link the plug-in code without a bundle).
void SetPluginBundlePath(const QString& path);
// A file of the bundle's Contents/Resources folder.
QString PluginResourcePath(const QString& name);
