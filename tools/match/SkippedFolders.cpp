#include "tools/match/SkippedFolders.h"

const QStringList& SystemPathsToSkip() {
    // The operating system's own trees and the kernel's pseudo file systems;
    // no user pictures live there and /proc and /sys are endless to walk.
    static const QStringList paths = {"/proc", "/sys",  "/dev", "/run",   "/boot",  "/etc",    "/usr",
                                      "/bin",  "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/var"};
    return paths;
}

bool IsUnderSystemPath(const QString& path) {
    for (const QString& system : SystemPathsToSkip()) {
        if (path.startsWith(system) && (path.size() == system.size() || path[system.size()] == QLatin1Char('/')))
            return true;
    }
    return false;
}
