// Loading the plug-ins of the XTensions folder at launch.
#pragma once

#include <QString>
#include <QStringList>

namespace xthost::shell {

// Finds and activates every bundle of the folders, in order; a bundle whose
// identifier an earlier folder already gave is skipped. The first folder
// must exist; a later one may be missing (the user's XTensions folder before
// anything was installed). Problems are reported on stderr; none of them
// stops the host. Returns how many plug-ins started.
int loadPlugins(const QStringList& xtensionsFolders);

// The user's XTensions folder, where the installer puts plug-ins.
QString userXTensionsFolder();

// Run from inside an application bundle (…/X.app/Contents/Linux), the
// bundle's own XTensions folder (…/X.app/Contents/Plugins/XTensions), where
// a host installed as one piece keeps its plug-ins; otherwise empty.
QString bundleXTensionsFolder(const QString& programFolder);

}  // namespace xthost::shell
