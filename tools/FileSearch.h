#pragma once

// The file search engine of the picture tools: finds files for the missing
// pictures of the tools list (locate mode, `toolsType` 0) or for one typed
// name (find-one mode).
//
// Threads. Everything here is called on the main thread. A run takes, before
// any walk starts, an immutable copy of what the walks read (the wanted names
// and the settings). Each searched place is walked by one task on a serial
// search queue; the walks post every finding back to the main thread, where
// alone the records and the tools rows change, and a clean-up task queued
// behind the walks ends the run. Findings of a run that a newer run has
// replaced are dropped.

#include "core/LumoraGlobals.h"
#include "tools/FileSearchQueue.h"
#include "tools/FileSearchRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Run records (main thread).
extern QList<MissingImageEntry> gMissingImagesArray;
extern std::optional<QList<SearchResult>> gSearchResultsArray;  // find-one results; none outside a run
// Places, filled by the search panel.
extern QStringList gVolumesArray;
extern bool gHasICloudDrive;
extern QString gICloudPath;

// The cancel flag of the search family (any thread may read it).
void CancelAnySearchBackgroundOperation();
void ResetSearchBackgroundOperation();
bool SearchBackgroundOperationHasBeenCanceled();

enum SearchWhereType : long {
    SearchWhereVolumes = 0,
    SearchWhereProjectFolder = 1,
    SearchWhereCustomFolder = 2,
};

struct SearchPlace {
    QString folder;
    bool recursive = true;

    bool operator==(const SearchPlace&) const = default;
};

// The folders a run walks, in order, from `searchWhereType` and the volume
// pop-up row; empty when the place is unusable or the row names no folder.
QList<SearchPlace> SearchPlacesFor(const PreferencesSnapshot& settings, const QString& projectPath,
                                   const QStringList& volumes, bool hasICloudDrive, const QString& iCloudPath);
// Whether the chosen kind of place can be searched at all.
bool SearchPlaceIsUsable(const PreferencesSnapshot& settings, const QString& projectPath);
// Row statuses before a search: ready, not missing, or no search place.
void ApplyPreSearchRowStatuses(std::vector<PicInfo>& rows, long count, bool placeUsable, bool locateMode);

// Texts of the end of a run.
QString SearchRunStatusText(bool canceled);    // "􀆄 Canceled" or "􀆅 Completed"
QString FindOneRemarkText(long totalMatches);  // "Found %li file(s)" or "No results"
inline constexpr auto kNothingToSearchText = "Nothing to search";

struct SearchRunEnd {
    bool canceled = false;
    bool findOneMode = false;
    long totalMatches = 0;  // find-one mode
};

enum class SearchStart {
    Started,
    AlreadyRunning,   // the caller cancels instead
    NothingToSearch,  // find-one mode with no name typed
};

class FileSearchEngine {
public:
    // What the search panel does on the main thread for the engine.
    struct Hooks {
        std::function<void()> reloadToolsTable;             // after rows changed
        std::function<void(const SearchRunEnd&)> runEnded;  // controls, status and remark texts
        std::function<void()> resultsCleared;               // find-one table emptied
    };

    static FileSearchEngine& shared();
    ~FileSearchEngine();

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // The search button: sets the busy flag and starts a run.
    SearchStart startSearch(const QString& findOneText);
    // The walks stop at their next item; the queued clean-up ends the run
    // as canceled. Candidates already recorded are kept.
    void cancelSearch();

    void initiateSearch(const QString& findOneText);
    void searchFolder(const SearchPlace& place);
    void DispatchCleanupAfterSearch();
    void cleanUpAfterSearching();
    void clearSearchResultsList();

    // Blocks until every queued walk and clean-up task has run (their posts
    // to the main thread may still be pending).
    void waitForQueuedWork() { queue_.waitUntilIdle(); }

private:
    FileSearchEngine();
    struct Run;

    bool isCurrent(quint64 generation) const;
    void applyCandidate(quint64 generation, long entryPosition, const QString& path, long score);
    void applyFolderEnd(quint64 generation);
    void applyResults(quint64 generation, const QList<SearchResult>& results);
    void finishQueuedRun(quint64 generation);
    void reloadToolsTable() const;

    Hooks hooks_;
    std::shared_ptr<const Run> run_;
    SerialSearchQueue queue_;
};
