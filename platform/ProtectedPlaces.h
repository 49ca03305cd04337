#pragma once

// The places the file tools never reach into: the system's own folders and
// the hidden folders of the home (keys, settings, caches). Mounted volumes
// (/media, /mnt, /run/media) and the scratch spaces everyone may write
// (/tmp, /dev/shm) are ordinary places.
//
// Pure: paths are judged by their words alone; nothing on disk is looked
// at. platform/FileStepGuard applies the rule to what a path resolves to.

#include <QString>

namespace platform {

enum class ProtectedPlace {
    None,
    SystemFolder,      // /etc, /usr, /bin, /sbin, /lib*, /boot, /dev, /proc, /sys
    HiddenHomeFolder,  // a folder of the home whose name starts with "." (~/.ssh, ~/.config, …)
};

// What a file put into `folder` would lie in: the folder itself or one of
// its parents being protected makes it protected. `folder` and `home` are
// absolute and clean (QDir::cleanPath); an empty home, or "/", has no hidden
// folders.
ProtectedPlace ProtectedPlaceOfFolder(const QString& folder, const QString& home);

// Where the item at `path` lies: the place of the folder that holds it. A
// hidden file directly in the home (~/.face) lies in the home itself.
ProtectedPlace ProtectedPlaceOfItem(const QString& path, const QString& home);

}  // namespace platform
