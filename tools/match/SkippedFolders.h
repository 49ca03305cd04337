#pragma once

// The system's own folders that the walks over a volume (the file search,
// the swap scan) never enter.

#include <QString>
#include <QStringList>

// Top-level system folders the walk of a volume never enters.
const QStringList& SystemPathsToSkip();
// True for a system folder itself or anything inside one ("/usr/x", not "/usrdata").
bool IsUnderSystemPath(const QString& path);
