#pragma once

// Whether a path lies in a trash folder, by the freedesktop.org Trash
// layout: the home trash ($XDG_DATA_HOME/Trash) and, on the volume
// that holds the path, $topdir/.Trash/$uid (only when $topdir/.Trash is a
// real directory with the sticky bit) and $topdir/.Trash-$uid.

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

struct TrashLocations {
    QString homeTrash;
    // Top directory (mount point) of the volume that holds an existing path.
    std::function<QString(const QString& existingPath)> volumeTopDir;
    uint uid = 0;

    // The current user's home trash and the mounted volumes.
    static TrashLocations forCurrentUser();
};

// The trash folders that exist and could enclose `path`.
QStringList trashDirectoriesFor(const QString& path, const TrashLocations& where);

// True when `path` lies inside (not at) one of those folders. Symbolic links
// in the path are resolved first; a path that does not exist yet is judged
// by its deepest existing folder.
bool isPathInTrash(const QString& path, const TrashLocations& where);

}  // namespace platform
