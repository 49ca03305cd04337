#pragma once

// Relinking pictures to the files a search found: the jobs are collected on
// the main thread, keyed by picture, then relinked one per main-thread step,
// 10 ms apart, so the window stays responsive between relinks. Each step
// finds its row again by picture: a tools list rebuilt meanwhile can never
// redirect a relink to another picture.

#include "core/PicInfo.h"
#include "tools/FileSearchRecords.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class PictureRelinker;

struct RelinkJob {
    long missingIdx = -1;  // its entry among the run's wanted names
    long pictureID = 0;
    QString path;  // the file to link

    bool operator==(const RelinkJob&) const = default;
};

struct RelinkJobSource {
    const QList<MissingImageEntry>* entries = nullptr;
    const std::vector<PicInfo>* rows = nullptr;
    long count = 0;
    bool locateMode = true;
    // The tools table's selected rows for "relink selected"; none for "relink all".
    std::optional<QList<long>> selectedRows;
    const std::optional<QList<SearchResult>>* searchResults = nullptr;
    long selectedFindListRow = -1;
};

// Locate mode: one job per missing picture with candidates, for the candidate
// its row shows, skipping pictures already relinked and, for a selection,
// rows outside it. Find-one mode: the first selected row and the selected
// result, and nothing without a selection.
QList<RelinkJob> CollectRelinkJobs(const RelinkJobSource& source);

// "Relinking… %ld%%".
// A row's failure text: "%@ (%ld)", with "Error relinking picture -3" for no message.
QString RelinkFailureText(const QString& message, long code);

// What one relink did to its picture's row, to be written into the row found
// again by picture.
struct FoundFileRelinkOutcome {
    bool relinked = false;
    long status = 0;                // SearchRowStatusRelinked or SearchRowStatusRelinkFailed
    QString message;                // the failure text, or the relink's note
    std::optional<PicInfo> reread;  // the picture's re-read record after a relink
    void applyTo(PicInfo& row) const;
};

// Relinks the job's picture to its file (main thread). A file that vanished
// since the search fails with its reason and is never linked.
FoundFileRelinkOutcome RelinkFoundFile(PictureRelinker& relinker, const RelinkJob& job,
                                       const std::vector<PicInfo>* fullRows, long fullCount);

struct RelinkSummary {
    long relinked = 0;
    long failed = 0;
    long processed = 0;
    bool canceled = false;
};

class FoundFilesRelinker : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(long row)> rowChanged;                  // redraw and scroll to the row
        std::function<void(long processed, long total)> progress;  // indicator and RelinkProgressText
        std::function<void(const RelinkSummary&)> finished;        // bubble, then the batch clean-up
        std::function<void(long missingIdx, long pictureID)> entryRelinked;
    };

    // `canceled` is polled at the start of every step and 10 ms after each relink.
    FoundFilesRelinker(PictureRelinker& relinker, std::vector<PicInfo>& toolsRows, long& toolsCount,
                       std::function<bool()> canceled, QObject* parent = nullptr);

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    // Main-thread steps follow; `finished` ends the run (also for no job).
    void start(QList<RelinkJob> jobs);
    // Where the re-read records are; copied into the tools row after a relink.
    void setFullList(std::vector<PicInfo>* rows, long* count) {
        fullRows_ = rows;
        fullCount_ = count;
    }
    bool isRunning() const { return running_; }
    const RelinkSummary& summary() const { return summary_; }

    static constexpr int kStepDelayMs = 10;
    static constexpr long kProgressEvery = 5;

private:
    void step(int k);
    void relinkOne(const RelinkJob& job);
    void finish();
    void showProgress();

    PictureRelinker& relinker_;
    std::vector<PicInfo>& rows_;
    long& count_;
    std::vector<PicInfo>* fullRows_ = nullptr;
    long* fullCount_ = nullptr;
    std::function<bool()> canceled_;
    Hooks hooks_;
    QList<RelinkJob> jobs_;
    RelinkSummary summary_;
    bool running_ = false;
    quint64 generation_ = 0;
};
