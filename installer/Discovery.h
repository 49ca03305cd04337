#pragma once
// Finding the host application and an installed copy of the plug-in.

#include <QString>
#include <QStringList>
#include <optional>

namespace installer {

// The host bundle named exactly "QuarkXPress 2027.app" at the top level of the
// first root that has one; empty when none does.
QString findHost(const QStringList& applicationRoots);

// Depth first in name order: the first package whose name begins with
// "Norvel Lumora". Other packages are not entered, nor are linked folders (a
// link could lead back up); a link to a matching package is a hit.
QString scanInstalledProduct(const QString& folder);

// True when a process runs a program from inside the bundle. procRoot is the
// process table (/proc), a parameter so tests can lay out their own.
bool applicationIsRunning(const QString& bundlePath, const QString& procRoot = QStringLiteral("/proc"));

}  // namespace installer
