// The plug-in's program-wide working state and the record of the host's
// current layout and project. Reset by LoadApplicationCGlobals when the
// window wakes and at the start of every rebuild.
//
// Flags that background work reads (busy and cancel flags) are atomics; the
// rest is touched on the main thread only.
#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <memory>

// What the plug-in knows of the host's current layout and project.
struct docstatus {
    unsigned char horizontalUnit = 0;
    unsigned char verticalUnit = 0;
    QString layoutName;
    QString projectName;
    QString projectPath;  // POSIX path of the project file; empty when never saved
};
extern docstatus G_DOCSTATUS;

// Layouts of the current project.
inline constexpr int kMaxListedLayouts = 999;
extern long gQuarkLayoutCount;
extern std::array<QString, 1000> G_DOCUMENTPATH;
extern long G_NUMBEROFDOCUMENTS;

// Busy flags of the search, the swap scan and the relink batch.
extern std::atomic<bool> gSearchInProgress;
extern std::atomic<bool> gSwapScanInProgress;
extern std::atomic<bool> gRelinkingInProgress;

extern long G_SELECTEDFINDLISTROW;
extern long G_GRIDVIEW_THUMBSPERROW;
extern long G_GRIDVIEW_NUMBEROFROWS;
extern bool G_SUPPRESSMAINLISTEVENTS;
extern bool gInitializationProcessFinish;
extern std::atomic<bool> gMustCallCreateThumbnailsIfNeeded;
extern std::atomic<bool> gThumbCreationCanceled;
extern bool gGeneratingPDFExport;

// The thumbnail image cache; released by the reset, made anew by each walk.
class ImageCache;
extern std::shared_ptr<ImageCache> gImageCache;

// Returns the state above to its starting values. The project path and the
// update-in-progress flag are left alone.
void LoadApplicationCGlobals();

// Host queries that fill the state (main thread).
long determineQuarkLayoutCount();
void updateQuarkLayoutCount();
void storeDocumentInfo();
QString fullPathForProject(int32_t projectId);
void storeDocumentsPaths();
