/*
 * Keeps the slow work, copying and deleting, on hidden names and changes the visible name only by
 * renaming. The hidden names come from unusedSibling, so each rename stays within one folder. A
 * failure up to the final rename undoes the earlier steps; an error while deleting the replaced
 * copy is dropped, because the new one already stands.
 */
#include "BundleInstall.h"

namespace installer {

namespace {

PlacementResult failed(PlacementFailure failure, std::error_code error) {
    return {failure, error};
}

}  // namespace

PlacementResult placeBundle(const BundlePlacement& placement, const TreeCopier& copy) {
    const fs::path source = toPath(placement.source);
    const fs::path target = toPath(placement.destinationFolder) / source.filename();
    const fs::path incoming = unusedSibling(target, QStringLiteral("incoming"));

    if (const std::error_code error = copy(source, incoming)) {
        removeTree(incoming);  // whatever part arrived
        return failed(PlacementFailure::CopyFailed, error);
    }

    fs::path aside;
    if (!placement.previousCopy.isEmpty()) {
        const fs::path previous = toPath(placement.previousCopy);
        // Named beside the previous copy, which may lie in another folder than the target.
        aside = unusedSibling(previous, QStringLiteral("previous"));
        if (const std::error_code error = renameNoReplace(previous, aside)) {
            removeTree(incoming);
            return failed(PlacementFailure::PreviousCopyStuck, error);
        }
    }

    // Fails also when something other than the previous copy holds the target name; that is left
    // alone.
    if (const std::error_code error = renameNoReplace(incoming, target)) {
        if (!aside.empty()) renameNoReplace(aside, toPath(placement.previousCopy));
        removeTree(incoming);
        return failed(PlacementFailure::CopyFailed, error);
    }
    // The new copy is in place; a previous copy that will not go away stays
    // hidden beside it, which loses nothing.
    if (!aside.empty()) removeTree(aside);
    return {};
}

std::error_code removeBundle(const QString& bundlePath) {
    const fs::path bundle = toPath(bundlePath);
    const fs::path aside = unusedSibling(bundle, QStringLiteral("removing"));
    if (const std::error_code error = renameNoReplace(bundle, aside)) return error;
    // By now the bundle has lost its name, so an error here concerns only the hidden remains.
    return removeTree(aside);
}

}  // namespace installer
