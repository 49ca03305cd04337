#include "core/ProgramState.h"

#include "core/HostAccess.h"
#include "core/Main.h"

docstatus G_DOCSTATUS;
long gQuarkLayoutCount = 0;
std::array<QString, 1000> G_DOCUMENTPATH;
long G_NUMBEROFDOCUMENTS = 0;

std::atomic<bool> gSearchInProgress{false};
std::atomic<bool> gSwapScanInProgress{false};
std::atomic<bool> gRelinkingInProgress{false};

long G_SELECTEDFINDLISTROW = -1;
long G_GRIDVIEW_THUMBSPERROW = 4;
long G_GRIDVIEW_NUMBEROFROWS = 0;
bool G_SUPPRESSMAINLISTEVENTS = false;
bool gInitializationProcessFinish = false;
std::atomic<bool> gMustCallCreateThumbnailsIfNeeded{false};
std::atomic<bool> gThumbCreationCanceled{false};
bool gGeneratingPDFExport = false;
std::shared_ptr<ImageCache> gImageCache;

namespace {
const QString kUnknownLayout = QStringLiteral("Unknown Layout");
const QString kUnknownProject = QStringLiteral("Unknown Project");

// The name of a layout, or "Unknown Layout" when the host gives none.
QString LayoutName(XTLayoutRef layout) {
    XTHostString* name = nullptr;
    if (!xtproj_funchndl || xtproj_funchndl->layoutName(layout, &name) != 0 || !name) return kUnknownLayout;
    return TakeHostString(name);
}

XTProjectId CurrentProject() {
    XTProjectId project = -1;
    if (!xtproj_funchndl || xtproj_funchndl->currentProject(&project) != 0) return -1;
    return project;
}
}  // namespace

void LoadApplicationCGlobals() {
    G_NUMBEROFDOCUMENTS = 0;
    gSearchInProgress = false;
    gSwapScanInProgress = false;
    gRelinkingInProgress = false;
    G_SELECTEDFINDLISTROW = -1;
    G_FULLPICCOUNT = 0;
    G_DISPLAYPICCOUNT = 0;
    G_TOOLS_PICLIST_COUNT = 0;
    G_GRIDVIEW_THUMBSPERROW = 4;
    G_GRIDVIEW_NUMBEROFROWS = 0;
    G_SUPPRESSMAINLISTEVENTS = false;
    gInitializationProcessFinish = false;
    gMustCallCreateThumbnailsIfNeeded = false;
    gThumbCreationCanceled = false;
    gQuarkLayoutCount = 0;
    G_DOCSTATUS.horizontalUnit = 0;
    G_DOCSTATUS.verticalUnit = 0;
    G_DOCSTATUS.layoutName = QStringLiteral("[Layout]");
    G_DOCSTATUS.projectName = QStringLiteral("[Project]");
    // The project path is reset too: a stale path of an earlier project must
    // not become the next search or swap folder.
    G_DOCSTATUS.projectPath.clear();
    gGeneratingPDFExport = false;
    gImageCache.reset();
}

long determineQuarkLayoutCount() {
    if (!xtdoc_funchndl || xtdoc_funchndl->currentDocId() < 0) return 0;
    int32_t count = 1;  // a host that leaves the count unset has one layout
    if (xtproj_funchndl) xtproj_funchndl->layoutCount(CurrentProject(), &count);
    return count;
}

void updateQuarkLayoutCount() {
    gQuarkLayoutCount = determineQuarkLayoutCount();
}

void storeDocumentInfo() {
    G_DOCSTATUS.layoutName.clear();
    const XTLayoutRef layout = CurrentLayoutRef();
    G_DOCSTATUS.layoutName = LayoutName(layout);
    if (xtpref_funchndl) {
        xtpref_funchndl->layoutUnits(layout, &G_DOCSTATUS.horizontalUnit, &G_DOCSTATUS.verticalUnit);
    }

    const XTProjectId project = CurrentProject();
    if (project == -1) {
        G_DOCSTATUS.projectName = kUnknownProject;
        return;
    }
    XTHostString* name = nullptr;
    if (xtproj_funchndl->name(project, &name) == 0 && name) {
        G_DOCSTATUS.projectName = TakeHostString(name);
    } else {
        G_DOCSTATUS.projectName = kUnknownProject;
    }
    G_DOCSTATUS.projectPath = fullPathForProject(project);
}

QString fullPathForProject(int32_t projectId) {
    if (!xtfile_funchndl || !xtproj_funchndl) return {};
    XTFileRef* ref = nullptr;
    if (xtfile_funchndl->makeRef(&ref) != 0 || !ref) return {};
    QString path;
    bool hasFile = false;
    XTHostString* text = nullptr;
    if (xtproj_funchndl->projectFile(projectId, ref, &hasFile) == 0 && hasFile &&
        xtfile_funchndl->path(ref, &text) == 0 && text) {
        path = TakeHostString(text);
    }
    xtfile_funchndl->disposeRef(ref);
    return path;
}

void storeDocumentsPaths() {
    G_NUMBEROFDOCUMENTS = 0;
    if (gQuarkLayoutCount <= 0 || !xtproj_funchndl) return;
    const XTProjectId project = CurrentProject();
    for (long i = 0; i < gQuarkLayoutCount && i < kMaxListedLayouts; ++i) {
        XTLayoutRef layout = 0;
        xtproj_funchndl->layoutAt(project, static_cast<int32_t>(i), &layout);
        G_DOCUMENTPATH[i] = LayoutName(layout);
        G_NUMBEROFDOCUMENTS = i + 1;
    }
}
