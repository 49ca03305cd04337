/*
 * Runs a file search as a background job and applies its findings on the main thread, either to
 * the tools rows or to the find-one list. beginSearch raises the busy state, initiateSearch builds
 * the wanted entries and the places, and startRunJob gives copies to a job whose posts come back
 * through applyCandidates, applyFolderEnd and applyResults. A run ends in cleanUpAfterSearching,
 * whether it finishes, is cut off or has nothing to walk. Posts carry the generation of their run
 * and are ignored once generation_ has moved on, so replacing a run needs both a new number and a
 * canceled job.
 */
#include "tools/search/FileSearchEngine.h"

#include "core/settings/SettingsKeys.h"
#include "platform/PathStyles.h"
#include "tools/search/FileSearchWalk.h"

#include <QElapsedTimer>

#include <vector>

// entryPosition indexes missingImages_ and, on the worker, request.wanted. Both have the same
// order, so a position noted during the walk still names the right entry on the main thread.
struct FoundCandidateBatchItem {
    long entryPosition = 0;
    QString path;
    long score = 0;
};

namespace {

// A batch goes to the main thread when it is this large or this old, so a
// busy walk sends a few dozen events instead of one per finding.
constexpr qsizetype kBatchSize = 256;
// Age is tested only when another finding arrives, so a partial batch can wait longer than this,
// at most until the flush at the end of its folder.
constexpr qint64 kBatchAgeMs = 100;

}  // namespace

// All three timers are single-shot, and starting one that is already running begins its interval
// anew, so a burst of calls ends in one timeout.
FileSearchEngine::FileSearchEngine(FileSearchEnvironment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)), cancelFlag_(std::make_shared<std::atomic<bool>>(false)) {
    buttonLock_.setSingleShot(true);
    buttonLock_.setInterval(kButtonLockMs);
    connect(&buttonLock_, &QTimer::timeout, this, &FileSearchEngine::unlockButton);
    liveRestart_.setSingleShot(true);
    liveRestart_.setInterval(kLiveRestartDelayMs);
    connect(&liveRestart_, &QTimer::timeout, this, &FileSearchEngine::liveRestart);
    typingDelay_.setSingleShot(true);
    typingDelay_.setInterval(kTypingDelayMs);
    connect(&typingDelay_, &QTimer::timeout, this, &FileSearchEngine::triggerLiveSearch);
}

FileSearchEngine::~FileSearchEngine() {
    cancelFlag_->store(true);
    dropRunningJob();
}

// Position and picture must both match, because a newer run may have rebuilt the list since the
// caller took the index.
void FileSearchEngine::markEntryRelinked(long missingIdx, long pictureID) {
    if (missingIdx >= 0 && missingIdx < missingImages_.size() && missingImages_[missingIdx].pictureID == pictureID)
        missingImages_[missingIdx].successfullyRelinked = true;
}

void FileSearchEngine::rowsWanted() const {
    if (hooks_.rowsWanted) hooks_.rowsWanted();
}

void FileSearchEngine::setPlaces(QStringList volumes, bool hasICloudDrive, QString iCloudPath) {
    volumes_ = std::move(volumes);
    hasICloudDrive_ = hasICloudDrive;
    iCloudPath_ = std::move(iCloudPath);
}

// Asks the environment at each call, so two calls during one run can return different values.
// Anything that must stay fixed for a run has to be copied at its start.
PreferencesSnapshot FileSearchEngine::settings() const {
    return env_.settings ? env_.settings() : PreferencesSnapshot();
}

bool FileSearchEngine::findOneMode() const {
    return settings().get(SettingsKey::toolsType) != 0;
}

QString FileSearchEngine::searchButtonTitle() const {
    return searching_ ? QStringLiteral("Cancel") : QStringLiteral("Search");
}

// Only asks the walk to stop: the panel state, the rows and searching_ stay as they are until
// cleanUpAfterSearching runs.
void FileSearchEngine::cancelAnySearchBackgroundOperation() {
    cancelFlag_->store(true);
    if (job_) job_->cancel();
}

// Clears the flag at once: a walk of an earlier run needs no grace period to
// notice it, because the next run cancels that walk's job itself.
void FileSearchEngine::resetSearchBackgroundOperation() {
    cancelFlag_->store(false);
}

// The choice between cancel and start follows the shared busy flag, not searching_. With no flag
// in the environment this can only start a search.
SearchStart FileSearchEngine::searchButtonAction() {
    if (env_.searchInProgress && env_.searchInProgress->load()) {
        cancelSearch();
        return SearchStart::Canceled;
    }
    return beginSearch();
}

SearchStart FileSearchEngine::startSearch(const QString& findOneText) {
    findOneText_ = findOneText;
    return searchButtonAction();
}

// Lowers the busy flag at once but leaves searching_ set, so the button title stays "Cancel" until
// the run has been cleaned up.
void FileSearchEngine::cancelSearch() {
    cancelAnySearchBackgroundOperation();
    if (env_.searchInProgress) env_.searchInProgress->store(false);
    // A second click right away would otherwise start a new search at once.
    buttonLock_.start();
    // Must follow the start of the lock, since isSearchButtonEnabled tests whether that timer is
    // active.
    notifyStateChanged();
}

void FileSearchEngine::unlockButton() {
    // Worked out afresh because settings or project path may have changed while the button was
    // locked.
    buttonEnabled_ = SearchPlaceIsUsable(settings(), env_.projectPath ? env_.projectPath() : QString());
    notifyStateChanged();
}

SearchStart FileSearchEngine::beginSearch() {
    const bool findOne = findOneMode();
    if (findOne && findOneText_.isEmpty()) {
        remarkText_ = QString::fromUtf8(kNothingToSearchText);
        notifyStateChanged();
        return SearchStart::NothingToSearch;
    }
    if (findOne && env_.selectedFindListRow) *env_.selectedFindListRow = -1;
    if (env_.searchInProgress) env_.searchInProgress->store(true);
    searching_ = true;
    statusText_ = QString::fromUtf8(kSearchingText);
    notifyStateChanged();
    // A flag left raised by an earlier cancel would make the new walk stop before its first place,
    // so it is lowered before the job exists.
    resetSearchBackgroundOperation();
    // Has to come before initiateSearch, which copies names, row positions and picture IDs out of
    // the rows.
    rowsWanted();
    // With no entries or no places this cleans up before it returns. The runEnded hook has then
    // already been called, although the result below is still Started.
    initiateSearch(findOneText_);
    reloadToolsTable();
    return SearchStart::Started;
}

void FileSearchEngine::initiateSearch(const QString& findOneText) {
    dropRunningJob();
    // Posts of the dropped job may already be queued. If they carry 4 and this makes it 5,
    // isCurrent turns them away.
    ++generation_;
    const PreferencesSnapshot settings = this->settings();
    // Kept for the whole run, so switching the tool meanwhile does not change how this run is
    // reported at its end.
    runFindOneMode_ = settings.get(SettingsKey::toolsType) != 0;
    resultsCutShort_ = false;
    if (runFindOneMode_) {
        clearSearchResultsList();
        // clearSearchResultsList leaves the optional without a value, and applyResults drops
        // everything in that state, so an empty list must be put in.
        searchResults_ = QList<SearchResult>();
        // Index -1 and picture 0 stand for a typed name that belongs to no tools row.
        missingImages_ = {{findOneText, -1, QString(), 0, false, 0}};
    } else if (env_.toolsRows && env_.toolsCount) {
        // Also changes the rows: each missing one loses its old findings and is shown as
        // searching.
        missingImages_ = BuildMissingImageEntries(*env_.toolsRows, *env_.toolsCount);
    } else {
        missingImages_.clear();
    }
    if (missingImages_.isEmpty()) {
        cleanUpAfterSearching();
        return;
    }
    const QList<SearchPlace> places = SearchPlacesFor(settings, env_.projectPath ? env_.projectPath() : QString(),
                                                      volumes_, hasICloudDrive_, iCloudPath_);
    // Also with nothing to walk (no volume at all) the run ends normally.
    if (places.isEmpty()) {
        cleanUpAfterSearching();
        return;
    }
    startRunJob(places);
}

void FileSearchEngine::startRunJob(const QList<SearchPlace>& places) {
    const PreferencesSnapshot settings = this->settings();
    FolderSearchRequest request;
    request.match.exact = settings.get(SettingsKey::searchMatchNameExactly);
    request.match.ignoreCase = settings.get(SettingsKey::searchIgnoreCase);
    request.match.ignoreDiacritics = settings.get(SettingsKey::searchIgnoreDiacriticals);
    request.match.ignoreExtensions = settings.get(SettingsKey::searchIgnoreFileExtensions);
    // Needs match.exact as an argument, so it is computed after that field is filled.
    request.match.fuzzyMaximum = FuzzyMaximumFor(settings.get(SettingsKey::searchFuzzyMatch),
                                                 settings.get(SettingsKey::searchFuzzyThreshold), request.match.exact);
    request.matchFileAndFolder = settings.get(SettingsKey::searchMatchFileAndFolder);
    request.onlyImageFiles = settings.get(SettingsKey::searchOnlyImageFiles);
    request.onlyModifiedAfter = settings.get(SettingsKey::searchOnlyFilesModifiedAfter);
    request.modifiedAfter = settings.get(SettingsKey::searchOnlyFilesModifiedAfterDate);
    request.locateMode = !runFindOneMode_;
    // The position in missingImages_ serves as the entry's ID on the worker, so this loop must not
    // skip or reorder entries.
    for (qsizetype i = 0; i < missingImages_.size(); ++i) {
        const MissingImageEntry& entry = missingImages_[i];
        request.wanted.append({long(i), entry.fileName, platform::parentFolderName(entry.filePath)});
    }
    // Indexed here, once for all places of the run; the worker owns it from now on.
    std::shared_ptr<WantedNameIndex> index = IndexWantedNames(request);

    // A copy for the worker, because generation_ itself belongs to the main thread.
    const quint64 generation = generation_;
    // The worker uses `this` only inside the lambdas it posts. It shares ownership of the cancel
    // flag, and the lambda is mutable because request is changed for each place.
    Job::Work work = [this, generation, places, request, index, cancel = cancelFlag_](JobContext& context) mutable {
        const auto stop = [&] { return context.isCanceled() || cancel->load(); };
        std::vector<char> satisfied(request.wanted.size(), 0);
        // Counted across all places, so the cap on findings holds per entry for the run and not
        // per folder.
        std::vector<long> found(request.wanted.size(), 0);
        QList<FoundCandidateBatchItem> batch;
        QElapsedTimer batchAge;
        const auto flush = [&] {
            if (batch.isEmpty()) return;
            // The lambda holds its own copy of the batch, so clearing the local one afterwards
            // does not affect what was posted.
            context.post([this, generation, batch] { applyCandidates(generation, batch); });
            batch.clear();
        };
        FolderWalkSink sink;
        sink.shouldStop = stop;
        sink.satisfied = &satisfied;
        sink.filesCounted = [&](long files) { context.advance(files); };
        sink.candidateFound = [&](long entry, const QString& path, long score) {
            // Capped here, not on the main thread: the rest would be dropped there anyway.
            if (found[entry] >= kMaxFoundCandidates) return;
            // The finding that reaches the cap is still sent; only later ones for this entry are
            // turned away.
            if (++found[entry] >= kMaxFoundCandidates) satisfied[entry] = 1;
            // Age runs from the first finding of a batch. With findings at 0, 40 and 130 ms, the
            // third sends all three.
            if (batch.isEmpty()) batchAge.start();
            batch.append({entry, path, score});
            if (batch.size() >= kBatchSize || batchAge.elapsed() >= kBatchAgeMs) flush();
        };
        long results = 0;
        for (const SearchPlace& place : places) {
            if (stop()) break;
            if (place.folder.isEmpty()) continue;
            request.folder = place.folder;
            request.recursive = place.recursive;
            // One result past the cap tells that there were more.
            request.maxResults = kMaxFindOneResults + 1 - results;
            QList<SearchResult> folderResults = WalkFolderForSearch(request, sink, index.get());
            // The rest of the batch has to be posted before the folder end, which marks entries
            // without findings as not found.
            flush();
            if (request.locateMode) context.post([this, generation] { applyFolderEnd(generation); });
            // Were the cap 100 and the first place gave 70, the second would be asked for at most
            // 31. If it returns 31, the total is 101, one is cut off and the run counts as cut
            // short.
            results += folderResults.size();
            const bool cutShort = results > kMaxFindOneResults;
            if (cutShort) folderResults.resize(folderResults.size() - (results - kMaxFindOneResults));
            context.post(
                [this, generation, folderResults, cutShort] { applyResults(generation, folderResults, cutShort); });
            if (cutShort) break;
        }
        // Also returned after a stop; cleanUpAfterSearching learns of a cancel from the flag.
        return Success();
    };
    job_ = std::make_unique<Job>(std::move(work));
    // Connected before the start, so that even a very short job cannot finish unheard.
    connect(job_.get(), &Job::finished, this, [this, generation] { runFinished(generation); });
    job_->start(&queue_);
}

// The flag is raised first because cleanUpAfterSearching reads it to report the run as canceled.
// The new generation also keeps runFinished from cleaning up a second time.
void FileSearchEngine::endRunNow() {
    cancelFlag_->store(true);
    dropRunningJob();
    ++generation_;  // what its walk already posted is dropped too
    cleanUpAfterSearching();
}

void FileSearchEngine::dropRunningJob() {
    if (!job_) return;
    // Its walk stops at the next item; whatever it still posts is dropped.
    job_->cancel();
    job_.reset();
}

bool FileSearchEngine::isCurrent(quint64 generation) const {
    return generation == generation_;
}

// Reloads the table once per batch, and only if a row took a finding. Entries whose picture has
// left the list are passed over.
void FileSearchEngine::applyCandidates(quint64 generation, const QList<FoundCandidateBatchItem>& batch) {
    if (!isCurrent(generation) || !env_.toolsRows || !env_.toolsCount) return;
    bool changed = false;
    for (const FoundCandidateBatchItem& item : batch) {
        if (item.entryPosition < 0 || item.entryPosition >= missingImages_.size()) continue;
        MissingImageEntry& entry = missingImages_[item.entryPosition];
        PicInfo* row = RowForEntry(entry, *env_.toolsRows, *env_.toolsCount);
        if (row && RecordFoundCandidate(entry, *row, item.path, item.score)) changed = true;
    }
    if (changed) reloadToolsTable();
}

// Runs after each place, so a row can read not found after the first and turn to found when a
// later place has a match.
void FileSearchEngine::applyFolderEnd(quint64 generation) {
    if (!isCurrent(generation) || !env_.toolsRows || !env_.toolsCount) return;
    FinishSearchedFolder(missingImages_, *env_.toolsRows, *env_.toolsCount);
    reloadToolsTable();
}

void FileSearchEngine::applyResults(quint64 generation, const QList<SearchResult>& results, bool cutShort) {
    // A cancel drops the results of the folder being walked.
    if (!isCurrent(generation) || searchBackgroundOperationHasBeenCanceled() || !searchResults_) return;
    searchResults_->append(results);
    resultsCutShort_ = resultsCutShort_ || cutShort;
}

void FileSearchEngine::runFinished(quint64 generation) {
    if (!isCurrent(generation)) return;  // a newer run owns the panel now
    // Stored before the clean-up, which reads the total back from the settings for its remark
    // text.
    if (runFindOneMode_ && env_.storeSetting)
        env_.storeSetting({SettingsKey::totalMatches, long(searchResults_ ? searchResults_->size() : 0)});
    cleanUpAfterSearching();
}

void FileSearchEngine::cleanUpAfterSearching() {
    SearchRunEnd end;
    // Reads and lowers the flag in one step, so this cancel is not reported again by a later run.
    end.canceled = cancelFlag_->exchange(false);
    end.findOneMode = runFindOneMode_;
    if (end.findOneMode) {
        end.totalMatches = settings().get(SettingsKey::totalMatches);
        end.moreThanListed = resultsCutShort_;
        remarkText_ = FindOneRemarkText(end.totalMatches, end.moreThanListed);
    }
    searching_ = false;
    statusText_ = SearchRunStatusText(end.canceled);
    reloadToolsTable();
    if (hooks_.updateReadyControls) hooks_.updateReadyControls();
    notifyStateChanged();
    if (hooks_.runEnded) hooks_.runEnded(end);
    // Lowered last: unless cancelSearch did so earlier, the runEnded hook still sees the search as
    // in progress.
    if (env_.searchInProgress) env_.searchInProgress->store(false);
}

void FileSearchEngine::clearSearchResultsList() {
    if (env_.storeSetting) env_.storeSetting({SettingsKey::totalMatches, 0L});
    if (env_.selectedFindListRow) *env_.selectedFindListRow = -1;
    searchResults_.reset();
    resultsCutShort_ = false;
    remarkText_.clear();
    if (hooks_.resultsCleared) hooks_.resultsCleared();
}

void FileSearchEngine::preSearchOperation() {
    // The rows start over: a run still going would go on filling rows that
    // no longer wait for it, so it ends here as a cancel ends it.
    if (searching_) endRunNow();
    statusText_.clear();
    const bool findOne = findOneMode();
    if (findOne) clearSearchResultsList();
    // The statuses below are written into the rows, so these must be up to date first.
    rowsWanted();
    const bool usable = SearchPlaceIsUsable(settings(), env_.projectPath ? env_.projectPath() : QString());
    buttonEnabled_ = usable;
    if (env_.toolsRows && env_.toolsCount)
        ApplyPreSearchRowStatuses(*env_.toolsRows, *env_.toolsCount, usable, !findOne);
    reloadToolsTable();
    if (hooks_.updateReadyControls) hooks_.updateReadyControls();
    notifyStateChanged();
}

void FileSearchEngine::triggerLiveSearch() {
    preSearchOperation();
    if (!liveSearchOn_) return;
    // preSearchOperation has already ended a running search; the flag raised here stays up until
    // beginSearch lowers it.
    cancelAnySearchBackgroundOperation();
    // Changes in quick succession restart the search once.
    liveRestart_.start();
}

void FileSearchEngine::liveRestart() {
    // Covers an unusable place and the lock after a cancel. A restart due 300 ms after the cancel
    // falls within the 900 ms and does nothing.
    if (!isSearchButtonEnabled()) return;
    // The canceled run may not have ended yet; the new one replaces it.
    if (env_.searchInProgress) env_.searchInProgress->store(false);
    // Called directly, since searchButtonAction could take the click for a cancel.
    beginSearch();
}

void FileSearchEngine::liveSearchButtonAction() {
    liveSearchOn_ = !liveSearchOn_;
    notifyStateChanged();
    if (liveSearchOn_)
        searchButtonAction();
    else
        preSearchOperation();
}

void FileSearchEngine::searchTextChanged(const QString& text) {
    // Kept even when nothing is started below, so the next button press searches the latest text.
    findOneText_ = text;
    if (!findOneMode() || !liveSearchOn_) return;
    if ((env_.searchInProgress && env_.searchInProgress->load()) ||
        (env_.relinkingInProgress && env_.relinkingInProgress->load()))
        return;
    // Each change restarts the wait, and an emptied field drops it. Keys at 0, 400 and 800 ms fire
    // the timer at 1800 ms, and the live restart adds its own 100 ms.
    typingDelay_.stop();
    if (!text.isEmpty()) typingDelay_.start();
}

// The selected row is shared state outside this object, so it is checked against the present list
// before use.
QString FileSearchEngine::exportPathForSelectedFoundImage() const {
    const long row = env_.selectedFindListRow ? *env_.selectedFindListRow : -1;
    if (!searchResults_ || row < 0 || row >= searchResults_->size()) return QString();
    return (*searchResults_)[row].searchResultFilePath;
}

void FileSearchEngine::reloadToolsTable() const {
    if (hooks_.reloadToolsTable) hooks_.reloadToolsTable();
}

void FileSearchEngine::notifyStateChanged() const {
    if (hooks_.stateChanged) hooks_.stateChanged();
}
