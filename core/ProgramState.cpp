/*
 * Asks the host about its current document, project and layouts and writes the answers into the
 * inventory. Missing function groups and failed calls mostly become fallback values: a placeholder
 * name, an empty path, a count of 0 or 1, or project -1. The layout count must be stored before
 * the layout names are listed, because storeDocumentsPaths loops up to the stored count and does
 * not ask the host again.
 */
#include "core/ProgramState.h"

#include "core/PictureInventory.h"
#include "core/host/HostAccess.h"

namespace {
const QString kUnknownLayout = QStringLiteral("Unknown Layout");
const QString kUnknownProject = QStringLiteral("Unknown Project");

// The name of a layout, or "Unknown Layout" when the host gives none.
QString LayoutName(const HostGroups& host, XTLayoutRef layout) {
    XTHostString* name = nullptr;
    if (!host.xtproj_funchndl || host.xtproj_funchndl->layoutName(layout, &name) != 0 || !name) return kUnknownLayout;
    return TakeHostString(host, name);
}

// Gives -1 both without the project group and on a failed call, so any other result also proves
// that xtproj_funchndl is set.
XTProjectId CurrentProject(const HostGroups& host) {
    XTProjectId project = -1;
    if (!host.xtproj_funchndl || host.xtproj_funchndl->currentProject(&project) != 0) return -1;
    return project;
}
}  // namespace

void LoadApplicationCGlobals(PictureInventory& inventory) {
    inventory.resetSession();
}

// 0 means no open document; with one open the answer starts at 1 and changes only if the host
// writes a count.
long determineQuarkLayoutCount(const HostGroups& host) {
    if (!host.xtdoc_funchndl || host.xtdoc_funchndl->currentDocId() < 0) return 0;
    int32_t count = 1;  // a host that leaves the count unset has one layout
    if (host.xtproj_funchndl) host.xtproj_funchndl->layoutCount(CurrentProject(host), &count);
    return count;
}

void updateQuarkLayoutCount(PictureInventory& inventory, const HostGroups& host) {
    inventory.layoutCount = determineQuarkLayoutCount(host);
}

void storeDocumentInfo(PictureInventory& inventory, const HostGroups& host) {
    inventory.docStatus.layoutName.clear();
    const XTLayoutRef layout = CurrentLayoutRef(host);
    inventory.docStatus.layoutName = LayoutName(host, layout);
    if (host.xtpref_funchndl) {
        host.xtpref_funchndl->layoutUnits(layout, &inventory.docStatus.horizontalUnit,
                                          &inventory.docStatus.verticalUnit);
    }

    const XTProjectId project = CurrentProject(host);
    if (project == -1) {
        inventory.docStatus.projectName = kUnknownProject;
        return;
    }
    // xtproj_funchndl needs no null check from here on: without it CurrentProject would have
    // returned -1.
    XTHostString* name = nullptr;
    if (host.xtproj_funchndl->name(project, &name) == 0 && name) {
        inventory.docStatus.projectName = TakeHostString(host, name);
    } else {
        inventory.docStatus.projectName = kUnknownProject;
    }
    inventory.docStatus.projectPath = fullPathForProject(host, project);
}

QString fullPathForProject(const HostGroups& host, int32_t projectId) {
    if (!host.xtfile_funchndl || !host.xtproj_funchndl) return {};
    XTFileRef* ref = nullptr;
    if (host.xtfile_funchndl->makeRef(&ref) != 0 || !ref) return {};
    QString path;
    bool hasFile = false;
    XTHostString* text = nullptr;
    if (host.xtproj_funchndl->projectFile(projectId, ref, &hasFile) == 0 && hasFile &&
        host.xtfile_funchndl->path(ref, &text) == 0 && text) {
        path = TakeHostString(host, text);
    }
    // Reached whether or not a path was found, so a reference that makeRef handed out is disposed
    // of exactly once.
    host.xtfile_funchndl->disposeRef(ref);
    return path;
}

void storeDocumentsPaths(PictureInventory& inventory, const HostGroups& host) {
    // Reset first, so an early return leaves an empty list rather than the names listed before.
    inventory.layoutNameCount = 0;
    if (inventory.layoutCount <= 0 || !host.xtproj_funchndl) return;
    const XTProjectId project = CurrentProject(host);
    for (long i = 0; i < inventory.layoutCount && i < kMaxListedLayouts; ++i) {
        XTLayoutRef layout = 0;
        host.xtproj_funchndl->layoutAt(project, static_cast<int32_t>(i), &layout);
        inventory.layoutNames[i] = LayoutName(host, layout);
        inventory.layoutNameCount = i + 1;
    }
}
