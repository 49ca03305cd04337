#pragma once

// The file search of the picture tools as one object: finds files for the
// missing pictures of the tools list (locate mode, `toolsType` 0) or for one
// typed name (find-one mode); the search tools relink pictures to what it
// found (tools/search/FoundFilesRelinker.h). Its owner creates it with what
// it needs (FileSearchEnvironment) and hands it the mounted volumes.
//
// Threads. Every method is called on the main thread. A run is one Job on
// the object's serial queue: before it starts, the main thread takes what
// the walk reads (the wanted names, indexed once, and the settings). The
// walk caps its findings at the source and hands them back in batches; the
// records and the tools rows change on the main thread only, found again by
// picture. Findings of a run that a newer run replaced are dropped.

#include "platform/Job.h"
#include "tools/search/FileSearch.h"
#include "tools/search/FileSearchEnvironment.h"
#include "tools/search/FileSearchRecords.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct SearchRunEnd {
    bool canceled = false;
    bool findOneMode = false;
    long totalMatches = 0;  // find-one mode
    bool moreThanListed = false;
};

enum class SearchStart {
    Started,
    Canceled,         // the button canceled the running search
    NothingToSearch,  // find-one mode with no name typed
};

struct FoundCandidateBatchItem;

class FileSearchEngine : public QObject {
    Q_OBJECT
public:
    // What the search panel does on the main thread for the engine.
    struct Hooks {
        std::function<void()> reloadToolsTable;             // rows changed
        std::function<void()> updateReadyControls;          // the batch buttons' ready count
        std::function<void()> stateChanged;                 // button, spinner, status and remark texts
        std::function<void(const SearchRunEnd&)> runEnded;  // after the clean-up
        std::function<void()> resultsCleared;               // find-one table emptied
        // Before the engine reads the tools rows: the owner brings them up to date.
        std::function<void()> rowsWanted;
    };

    explicit FileSearchEngine(FileSearchEnvironment environment, QObject* parent = nullptr);
    ~FileSearchEngine() override;

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // Places, read again by the panel at every load.
    void setPlaces(QStringList volumes, bool hasICloudDrive, QString iCloudPath);
    const QStringList& volumes() const { return volumes_; }
    bool hasICloudDrive() const { return hasICloudDrive_; }
    const QString& iCloudPath() const { return iCloudPath_; }

    // The search button: cancels a running search (the button then stays
    // disabled for kButtonLockMs) or starts one for the typed name.
    SearchStart searchButtonAction();
    // The same with the find-one name given.
    SearchStart startSearch(const QString& findOneText);
    void cancelSearch();
    const QString& findOneText() const { return findOneText_; }

    // Pre-scan of the two search tools: place usable → button and row
    // states. A search still running ends first, canceled.
    void preSearchOperation();
    // After any option change: pre-scan, and with live search on a new search
    // after kLiveRestartDelayMs.
    void triggerLiveSearch();
    void liveSearchButtonAction();
    bool liveSearchOn() const { return liveSearchOn_; }
    // The search field's text changed: with live search on, searches it after
    // kTypingDelayMs of quiet (find-one mode only).
    void searchTextChanged(const QString& text);

    // The cancel flag of the search family; batch control raises it too.
    void cancelAnySearchBackgroundOperation();
    void resetSearchBackgroundOperation();
    bool searchBackgroundOperationHasBeenCanceled() const { return cancelFlag_->load(); }

    void clearSearchResultsList();

    // State for the panel.
    bool isSearching() const { return searching_; }
    bool isSearchButtonEnabled() const { return buttonEnabled_ && !buttonLock_.isActive(); }
    QString searchButtonTitle() const;
    const QString& searchStatusText() const { return statusText_; }
    const QString& remarkText() const { return remarkText_; }

    // Run records.
    const QList<MissingImageEntry>& missingImages() const { return missingImages_; }
    const std::optional<QList<SearchResult>>& searchResults() const { return searchResults_; }
    bool resultsCutShort() const { return resultsCutShort_; }
    // The path of the selected find-one result, or empty.
    QString exportPathForSelectedFoundImage() const;

    // A relink of found files succeeded: a second Relink All after the same
    // search leaves the entry alone.
    void markEntryRelinked(long missingIdx, long pictureID);

    // Tests and shut-down: waits for the queued runs, serving the main thread.
    void waitForQueuedWork() { queue_.waitUntilIdle(); }

    static constexpr int kButtonLockMs = 900;
    static constexpr int kLiveRestartDelayMs = 100;
    static constexpr int kTypingDelayMs = 1000;

private:
    struct Run;

    PreferencesSnapshot settings() const;
    bool findOneMode() const;
    SearchStart beginSearch();
    void initiateSearch(const QString& findOneText);
    void startRunJob(const QList<SearchPlace>& places);
    void dropRunningJob();
    // Ends the running search at once, as canceled.
    void endRunNow();
    bool isCurrent(quint64 generation) const;
    void applyCandidates(quint64 generation, const QList<FoundCandidateBatchItem>& batch);
    void applyFolderEnd(quint64 generation);
    void applyResults(quint64 generation, const QList<SearchResult>& results, bool cutShort);
    void runFinished(quint64 generation);
    void cleanUpAfterSearching();
    void liveRestart();
    void unlockButton();
    void reloadToolsTable() const;
    void rowsWanted() const;
    void notifyStateChanged() const;

    FileSearchEnvironment env_;
    Hooks hooks_;
    QStringList volumes_;
    bool hasICloudDrive_ = false;
    QString iCloudPath_;

    QList<MissingImageEntry> missingImages_;
    std::optional<QList<SearchResult>> searchResults_;
    bool resultsCutShort_ = false;
    std::shared_ptr<std::atomic<bool>> cancelFlag_;
    quint64 generation_ = 0;
    bool runFindOneMode_ = false;

    bool liveSearchOn_ = false;
    bool searching_ = false;
    bool buttonEnabled_ = true;
    QString statusText_;
    QString remarkText_;
    QString findOneText_;
    QTimer buttonLock_;
    QTimer liveRestart_;
    QTimer typingDelay_;

    JobQueue queue_{1};
    std::unique_ptr<Job> job_;
};
