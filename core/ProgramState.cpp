#include "core/ProgramState.h"

#include "core/PictureLists.h"
#include "core/host/HostAccess.h"
#include "plugin/LumoraPlugin.h"

namespace {
const QString kUnknownLayout = QStringLiteral("Unknown Layout");
const QString kUnknownProject = QStringLiteral("Unknown Project");

// The name of a layout, or "Unknown Layout" when the host gives none.
QString LayoutName(XTLayoutRef layout) {
    XTHostString* name = nullptr;
    if (!HostFunctions().xtproj_funchndl || HostFunctions().xtproj_funchndl->layoutName(layout, &name) != 0 || !name)
        return kUnknownLayout;
    return TakeHostString(name);
}

XTProjectId CurrentProject() {
    XTProjectId project = -1;
    if (!HostFunctions().xtproj_funchndl || HostFunctions().xtproj_funchndl->currentProject(&project) != 0) return -1;
    return project;
}
}  // namespace

void LoadApplicationCGlobals() {
    Inventory().resetSession();
}

long determineQuarkLayoutCount() {
    if (!HostFunctions().xtdoc_funchndl || HostFunctions().xtdoc_funchndl->currentDocId() < 0) return 0;
    int32_t count = 1;  // a host that leaves the count unset has one layout
    if (HostFunctions().xtproj_funchndl) HostFunctions().xtproj_funchndl->layoutCount(CurrentProject(), &count);
    return count;
}

void updateQuarkLayoutCount() {
    Inventory().layoutCount = determineQuarkLayoutCount();
}

void storeDocumentInfo() {
    Inventory().docStatus.layoutName.clear();
    const XTLayoutRef layout = CurrentLayoutRef();
    Inventory().docStatus.layoutName = LayoutName(layout);
    if (HostFunctions().xtpref_funchndl) {
        HostFunctions().xtpref_funchndl->layoutUnits(layout, &Inventory().docStatus.horizontalUnit,
                                                     &Inventory().docStatus.verticalUnit);
    }

    const XTProjectId project = CurrentProject();
    if (project == -1) {
        Inventory().docStatus.projectName = kUnknownProject;
        return;
    }
    XTHostString* name = nullptr;
    if (HostFunctions().xtproj_funchndl->name(project, &name) == 0 && name) {
        Inventory().docStatus.projectName = TakeHostString(name);
    } else {
        Inventory().docStatus.projectName = kUnknownProject;
    }
    Inventory().docStatus.projectPath = fullPathForProject(project);
}

QString fullPathForProject(int32_t projectId) {
    if (!HostFunctions().xtfile_funchndl || !HostFunctions().xtproj_funchndl) return {};
    XTFileRef* ref = nullptr;
    if (HostFunctions().xtfile_funchndl->makeRef(&ref) != 0 || !ref) return {};
    QString path;
    bool hasFile = false;
    XTHostString* text = nullptr;
    if (HostFunctions().xtproj_funchndl->projectFile(projectId, ref, &hasFile) == 0 && hasFile &&
        HostFunctions().xtfile_funchndl->path(ref, &text) == 0 && text) {
        path = TakeHostString(text);
    }
    HostFunctions().xtfile_funchndl->disposeRef(ref);
    return path;
}

void storeDocumentsPaths() {
    Inventory().layoutNameCount = 0;
    if (Inventory().layoutCount <= 0 || !HostFunctions().xtproj_funchndl) return;
    const XTProjectId project = CurrentProject();
    for (long i = 0; i < Inventory().layoutCount && i < kMaxListedLayouts; ++i) {
        XTLayoutRef layout = 0;
        HostFunctions().xtproj_funchndl->layoutAt(project, static_cast<int32_t>(i), &layout);
        Inventory().layoutNames[i] = LayoutName(layout);
        Inventory().layoutNameCount = i + 1;
    }
}
