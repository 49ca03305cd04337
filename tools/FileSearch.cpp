/*
 * Searches folders for files on a background queue and applies what is found through steps posted
 * to the application's thread. Starting a run fixes its settings and wanted names, queues one walk
 * per search place and then a closing step behind them. With toolsType 0 the run fills in rows of
 * missing images; with any other value it collects results for one typed text. A generation number
 * ties walks and posted steps to their run, so leftovers of an older run are dropped, while a
 * separate flag carries cancellation.
 */
#include "tools/FileSearch.h"

#include "core/Main.h"
#include "core/ProgramState.h"
#include "platform/PathStyles.h"
#include "tools/FileSearchWalk.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <atomic>

// Walks report matches by position in this list, so its order must hold while a run is current.
QList<MissingImageEntry> gMissingImagesArray;
// Without a value, arriving results are dropped; an empty list means that a find-one run has
// started and found nothing so far.
std::optional<QList<SearchResult>> gSearchResultsArray;
QStringList gVolumesArray;
bool gHasICloudDrive = false;
QString gICloudPath;

namespace {

// Atomic because the walks read it on the queue's thread while another thread sets it.
std::atomic<bool> gSearchCancelBackgroundOperation{false};
// Bumped by every run; a walk or a posted step of an older run sees the
// difference and stops or is dropped.
std::atomic<quint64> gSearchRunGeneration{0};

// The step is queued even when called on the main thread, so steps run later and in the order
// posted. By then a newer run may have started, which is why the steps check their generation.
// Without an application object the step is dropped.
void postToMainThread(std::function<void()> step) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(step), Qt::QueuedConnection);
}

bool projectFileExists(const QString& projectPath) {
    if (projectPath.isEmpty()) return false;
    const QFileInfo info(projectPath);
    return info.exists() && !info.isDir();
}

}  // namespace

// Only raises the flag; a walk ends when it next asks shouldStop, and cleanUpAfterSearching
// reports the cancellation and lowers the flag.
void CancelAnySearchBackgroundOperation() {
    gSearchCancelBackgroundOperation = true;
}

// Clears the flag at once: walks of an earlier run need no grace period to
// notice it, because the next run's generation ends them.
void ResetSearchBackgroundOperation() {
    gSearchCancelBackgroundOperation = false;
}

bool SearchBackgroundOperationHasBeenCanceled() {
    return gSearchCancelBackgroundOperation.load();
}

QList<SearchPlace> SearchPlacesFor(const PreferencesSnapshot& settings, const QString& projectPath,
                                   const QStringList& volumes, bool hasICloudDrive, const QString& iCloudPath) {
    QList<SearchPlace> places;
    switch (settings.intValue("searchWhereType")) {
        case SearchWhereVolumes: {
            // Pop-up items: 0 all volumes, 1 separator, 2 header, 3.. the volumes,
            // then a separator and iCloud Drive when there is one.
            const long row = settings.intValue("selectedVolumeRow");
            // The stored count may be out of step with the list, so it is held between 0 and the
            // list's size; the indexing below depends on that.
            const long count = std::clamp<long>(settings.intValue("volumeCount"), 0, volumes.size());
            // With three volumes, rows 3 to 5 are the volumes, 6 is the separator and 7 is iCloud
            // Drive, matching 3 + 3 + 1. Rows that are separators or headers add no place.
            constexpr long kFirstVolumeItem = 3;
            if (row == 0) {
                for (long i = 0; i < count; ++i)
                    if (!volumes[i].isEmpty()) places.append({volumes[i], true});
            } else if (hasICloudDrive && row == kFirstVolumeItem + count + 1) {
                if (!iCloudPath.isEmpty()) places.append({iCloudPath, true});
            } else if (row >= kFirstVolumeItem && row < kFirstVolumeItem + count) {
                if (!volumes[row - kFirstVolumeItem].isEmpty()) places.append({volumes[row - kFirstVolumeItem], true});
            }
            break;
        }
        // The project must exist as a file; the folder holding it is what gets searched.
        case SearchWhereProjectFolder:
            if (projectFileExists(projectPath))
                places.append({QFileInfo(projectPath).absolutePath(),
                               settings.boolValue("searchIncludeSubfoldersInDocumentFolder")});
            break;
        case SearchWhereCustomFolder: {
            const QString folder = settings.stringValue("searchFolderPath");
            if (settings.boolValue("searchFolderChosen") && !folder.isEmpty())
                places.append({folder, settings.boolValue("otherMissingImagesSearchSubfolders")});
            break;
        }
        default:
            break;
    }
    return places;
}

// Tells whether the chosen kind of place is set up, not whether a walk will find folders: volumes
// count as usable even when the list is empty, and a custom folder is not checked on disk.
bool SearchPlaceIsUsable(const PreferencesSnapshot& settings, const QString& projectPath) {
    switch (settings.intValue("searchWhereType")) {
        case SearchWhereVolumes:
            return true;
        case SearchWhereProjectFolder:
            return projectFileExists(projectPath);
        case SearchWhereCustomFolder:
            return settings.boolValue("searchFolderChosen") && !settings.stringValue("searchFolderPath").isEmpty();
        default:
            return false;
    }
}

// An unusable place outranks the row's own state, so then every row within the count gets the same
// status. A count larger than the vector is cut to its size, and a negative one changes nothing.
void ApplyPreSearchRowStatuses(std::vector<PicInfo>& rows, long count, bool placeUsable, bool locateMode) {
    const long n = std::min<long>(count, static_cast<long>(rows.size()));
    for (long i = 0; i < n; ++i) {
        PicInfo& row = rows[i];
        if (!placeUsable)
            row.search_foundStatus = SearchRowStatusNoSearchPlace;
        else if (locateMode && row.pictureStatus != PictureStatusMissing)
            row.search_foundStatus = SearchRowStatusNotMissing;
        else
            row.search_foundStatus = SearchRowStatusReady;
    }
}

QString SearchRunStatusText(bool canceled) {
    return canceled ? QStringLiteral("\U00100184 Canceled") : QStringLiteral("\U00100185 Completed");
}

QString FindOneRemarkText(long totalMatches) {
    return totalMatches == 0 ? QStringLiteral("No results") : QStringLiteral("Found %1 file(s)").arg(totalMatches);
}

// What the walks of one run read; fixed when the run starts.
struct FileSearchEngine::Run {
    // Copied from the global counter at the start; once the two differ, this run is outdated.
    quint64 generation = 0;
    PreferencesSnapshot settings;
    bool findOneMode = false;
    QList<WantedName> wanted;
};

FileSearchEngine& FileSearchEngine::shared() {
    static FileSearchEngine engine;
    return engine;
}

FileSearchEngine::FileSearchEngine() : queue_(QStringLiteral("com.norvelsoftware.Lumora.SearchQueue")) {}

FileSearchEngine::~FileSearchEngine() {
    ++gSearchRunGeneration;  // ends a running walk; the queue then waits for it
}

// Started means that the run was accepted. It may already be over on return, since a run with
// nothing to walk ends inside initiateSearch.
SearchStart FileSearchEngine::startSearch(const QString& findOneText) {
    if (gSearchInProgress.load()) return SearchStart::AlreadyRunning;
    const bool findOneMode = LumoraGlobals::preferencesSnapshot().intValue("toolsType") != 0;
    if (findOneMode && findOneText.isEmpty()) return SearchStart::NothingToSearch;
    if (findOneMode) G_SELECTEDFINDLISTROW = -1;
    // Both flags must be set before initiateSearch: a run that ends at once clears
    // gSearchInProgress there, and setting it afterwards would block later searches. A leftover
    // cancel flag would keep the new run from queuing its folders.
    gSearchInProgress = true;
    ResetSearchBackgroundOperation();
    initiateSearch(findOneText);
    reloadToolsTable();
    return SearchStart::Started;
}

// Allows a new search at once, without waiting for the walk to stop. The run stays current, so its
// queued closing step still reports it as canceled unless a newer run has taken over.
void FileSearchEngine::cancelSearch() {
    CancelAnySearchBackgroundOperation();
    gSearchInProgress = false;
}

void FileSearchEngine::initiateSearch(const QString& findOneText) {
    auto run = std::make_shared<Run>();
    // Raising the counter ends walks of earlier runs, even though startSearch has just lowered the
    // cancel flag.
    run->generation = ++gSearchRunGeneration;
    // One snapshot serves the whole run, so settings changed during the search do not affect
    // folders still waiting.
    run->settings = LumoraGlobals::preferencesSnapshot();
    run->findOneMode = run->settings.intValue("toolsType") != 0;
    run_ = run;

    if (run->findOneMode) {
        // Clearing leaves the results without a value, so the next line has to provide the empty
        // list that applyResults needs.
        clearSearchResultsList();
        gSearchResultsArray = QList<SearchResult>();
        gMissingImagesArray = {{findOneText, -1, QString(), 0, false}};
    } else {
        gMissingImagesArray = BuildMissingImageEntries(G_TOOLS_PICLIST, G_TOOLS_PICLIST_COUNT);
    }
    if (gMissingImagesArray.isEmpty()) {
        cleanUpAfterSearching();
        return;
    }
    for (qsizetype i = 0; i < gMissingImagesArray.size(); ++i) {
        const MissingImageEntry& entry = gMissingImagesArray[i];
        // The position travels with the name, so a match found on the queue can be led back to its
        // entry.
        run->wanted.append({long(i), entry.fileName, platform::parentFolderName(entry.filePath)});
    }

    const QList<SearchPlace> places =
        SearchPlacesFor(run->settings, G_DOCSTATUS.projectPath, gVolumesArray, gHasICloudDrive, gICloudPath);
    bool queued = false;
    for (const SearchPlace& place : places) {
        if (SearchBackgroundOperationHasBeenCanceled()) break;
        searchFolder(place);
        queued = true;
    }
    // Also with nothing to walk (no volume at all) the run ends normally.
    if (queued)
        DispatchCleanupAfterSearch();
    else
        cleanUpAfterSearching();
}

void FileSearchEngine::searchFolder(const SearchPlace& place) {
    if (place.folder.isEmpty() || !run_) return;
    const PreferencesSnapshot& settings = run_->settings;
    // The request holds copies of everything the walk needs, so the queued block never reads run_,
    // which a later run replaces.
    FolderSearchRequest request;
    request.folder = place.folder;
    request.recursive = place.recursive;
    request.match.exact = settings.boolValue("searchMatchNameExactly");
    request.match.ignoreCase = settings.boolValue("searchIgnoreCase");
    request.match.ignoreDiacritics = settings.boolValue("searchIgnoreDiacriticals");
    request.match.ignoreExtensions = settings.boolValue("searchIgnoreFileExtensions");
    // Needs match.exact, so it must come after that field is set.
    request.match.fuzzyMaximum = FuzzyMaximumFor(settings.boolValue("searchFuzzyMatch"),
                                                 settings.intValue("searchFuzzyThreshold"), request.match.exact);
    request.matchFileAndFolder = settings.boolValue("searchMatchFileAndFolder");
    request.onlyImageFiles = settings.boolValue("searchOnlyImageFiles");
    request.onlyModifiedAfter = settings.boolValue("searchOnlyFilesModifiedAfter");
    request.modifiedAfter = settings.dateValue("searchOnlyFilesModifiedAfterDate");
    request.locateMode = !run_->findOneMode;
    request.wanted = run_->wanted;

    const quint64 generation = run_->generation;
    // Captures by value because the block outlives this call; the engine itself is kept valid by
    // the destructor, which waits for the queue.
    queue_.async([this, request, generation] {
        FolderWalkSink sink;
        sink.shouldStop = [generation] {
            return gSearchCancelBackgroundOperation.load() || gSearchRunGeneration.load() != generation;
        };
        sink.candidateFound = [this, generation](long entryPosition, const QString& path, long score) {
            postToMainThread([=, this] { applyCandidate(generation, entryPosition, path, score); });
        };
        const QList<SearchResult> results = WalkFolderForSearch(request, sink);
        // Posted after the folder's candidates, so these are recorded before the folder is closed;
        // the results follow last.
        if (request.locateMode) postToMainThread([this, generation] { applyFolderEnd(generation); });
        postToMainThread([this, generation, results] { applyResults(generation, results); });
    });
}

// Takes two hops: first onto the queue behind the walks, then to the main thread behind the steps
// they posted. Finishing directly would end the run before its results arrive.
void FileSearchEngine::DispatchCleanupAfterSearch() {
    if (!run_) return;
    const quint64 generation = run_->generation;
    queue_.async([this, generation] { postToMainThread([this, generation] { finishQueuedRun(generation); }); });
}

void FileSearchEngine::finishQueuedRun(quint64 generation) {
    if (!isCurrent(generation)) return;  // a newer run owns the panel now
    // The total is stored before the cleanup, which reads it back for the run's end report.
    if (run_->findOneMode)
        LumoraGlobals::getPreferencesValue().insert("totalMatches",
                                                    qint64(gSearchResultsArray ? gSearchResultsArray->size() : 0));
    cleanUpAfterSearching();
}

void FileSearchEngine::cleanUpAfterSearching() {
    SearchRunEnd end;
    // Reads and lowers the flag in one step, so a cancellation is reported once.
    end.canceled = gSearchCancelBackgroundOperation.exchange(false);
    end.findOneMode = run_ && run_->findOneMode;
    if (end.findOneMode) end.totalMatches = LumoraGlobals::getPreferencesValue().value("totalMatches").toLongLong();
    reloadToolsTable();
    // Called while gSearchInProgress is still set after a run that was not canceled, so a
    // startSearch from within this hook returns AlreadyRunning.
    if (hooks_.runEnded) hooks_.runEnded(end);
    gSearchInProgress = false;
}

void FileSearchEngine::clearSearchResultsList() {
    LumoraGlobals::getPreferencesValue().insert("totalMatches", qint64(0));
    G_SELECTEDFINDLISTROW = -1;
    gSearchResultsArray.reset();
    if (hooks_.resultsCleared) hooks_.resultsCleared();
}

// Both comparisons count: the first drops steps of a replaced run, the second also drops them once
// the destructor has raised the counter.
bool FileSearchEngine::isCurrent(quint64 generation) const {
    return run_ && run_->generation == generation && gSearchRunGeneration.load() == generation;
}

void FileSearchEngine::applyCandidate(quint64 generation, long entryPosition, const QString& path, long score) {
    if (!isCurrent(generation) || entryPosition < 0 || entryPosition >= gMissingImagesArray.size()) return;
    MissingImageEntry& entry = gMissingImagesArray[entryPosition];
    PicInfo* row = RowForEntry(entry, G_TOOLS_PICLIST, G_TOOLS_PICLIST_COUNT);
    // The table is reloaded only when the candidate was recorded, which spares a redraw for each
    // one turned down.
    if (row && RecordFoundCandidate(entry, *row, path, score)) reloadToolsTable();
}

void FileSearchEngine::applyFolderEnd(quint64 generation) {
    if (!isCurrent(generation)) return;
    FinishSearchedFolder(gMissingImagesArray, G_TOOLS_PICLIST, G_TOOLS_PICLIST_COUNT);
    reloadToolsTable();
}

// Results arriving after a cancellation are dropped, so the total covers only folders whose
// results came in before it.
void FileSearchEngine::applyResults(quint64 generation, const QList<SearchResult>& results) {
    if (!isCurrent(generation) || SearchBackgroundOperationHasBeenCanceled() || !gSearchResultsArray) return;
    gSearchResultsArray->append(results);
}

void FileSearchEngine::reloadToolsTable() const {
    if (hooks_.reloadToolsTable) hooks_.reloadToolsTable();
}
