#pragma once
// Putting a bundle in place, or taking one away, so that a failure at any step
// leaves the user's installed copy as it was.

#include "BundleFiles.h"

#include <QString>
#include <functional>

namespace installer {

using TreeCopier = std::function<std::error_code(const fs::path& from, const fs::path& to)>;

struct BundlePlacement {
    QString source;             // the bundle to install
    QString destinationFolder;  // it arrives here under its own name
    QString previousCopy;       // an installed copy to replace; empty for none
};

enum class PlacementFailure { None, PreviousCopyStuck, CopyFailed };

struct PlacementResult {
    PlacementFailure failure = PlacementFailure::None;
    std::error_code error;
    bool ok() const { return failure == PlacementFailure::None; }
};

// Copies the source beside its destination under a hidden name, then moves
// the previous copy aside, renames the new one in place without replacing
// anything, and only then deletes the previous copy. A failure removes the
// half-made copy and puts the previous one back.
PlacementResult placeBundle(const BundlePlacement& placement, const TreeCopier& copy = copyTree);

// Moves the bundle aside first so the host never finds it half deleted.
std::error_code removeBundle(const QString& bundlePath);

}  // namespace installer
