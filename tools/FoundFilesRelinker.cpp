/*
 * Turns search results into relink jobs and works through them one at a time on the event loop.
 * CollectRelinkJobs fixes picture and path up front; start() then runs the first step at once, and
 * each step schedules the next with a timer until the jobs run out or `canceled_` says stop.
 * RelinkFoundFile does the relink and returns an outcome, which is written into whichever row
 * holds the picture by then. Hooks have to be set before start(), because progress, and with no
 * jobs even `finished`, is reported before it returns.
 */
#include "tools/FoundFilesRelinker.h"

#include "tools/PictureRelinker.h"
#include "tools/RelinkProgress.h"
#include "tools/ToolsBatchState.h"

#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cmath>

QList<RelinkJob> CollectRelinkJobs(const RelinkJobSource& source) {
    QList<RelinkJob> jobs;
    if (!source.entries || !source.rows) return jobs;
    // The count and the vector may disagree, so the smaller one bounds the row numbers.
    const long n = std::min<long>(source.count, static_cast<long>(source.rows->size()));
    for (qsizetype i = 0; i < source.entries->size(); ++i) {
        const MissingImageEntry& entry = (*source.entries)[i];
        long total = entry.totalFoundCount;
        long row = -1;
        // Find-one takes its row from the selection, not from the entry, and sets the total to 1
        // so that the entry's own found count cannot rule the job out below.
        if (!source.locateMode) {
            if (!source.selectedRows || source.selectedRows->isEmpty()) continue;
            row = source.selectedRows->first();
            total = 1;
        } else {
            if (entry.successfullyRelinked) continue;
            row = ToolsRowOfPicture(entry.pictureID, *source.rows, n);
            // No selection object means all rows, whereas an empty list matches no row and yields
            // no jobs.
            if (source.selectedRows && !source.selectedRows->contains(row)) continue;
        }
        if (total == 0 || row < 0 || row >= n) continue;
        const PicInfo& record = (*source.rows)[row];
        QString path;
        if (!source.locateMode) {
            const std::optional<QList<SearchResult>>* results = source.searchResults;
            if (results && *results && source.selectedFindListRow >= 0 &&
                source.selectedFindListRow < (*results)->size())
                path = (**results)[source.selectedFindListRow].searchResultFilePath;
        } else if (record.search_foundShownIndex >= 0 &&
                   record.search_foundShownIndex < record.search_FoundList.size()) {
            path = record.search_FoundList[record.search_foundShownIndex].foundFilePath;
        }
        // A shown index or result row out of range leaves the path empty, and the entry is then
        // skipped. `i` is kept so that `entryRelinked` can name the entry.
        if (!path.isEmpty()) jobs.append({long(i), record.pictureID, path});
    }
    return jobs;
}

QString RelinkFailureText(const QString& message, long code) {
    return RowFailureText(message.isEmpty() ? QStringLiteral("Error relinking picture -3") : message, code);
}

FoundFilesRelinker::FoundFilesRelinker(PictureRelinker& relinker, std::vector<PicInfo>& toolsRows, long& toolsCount,
                                       std::function<bool()> canceled, QObject* parent)
    : QObject(parent), relinker_(relinker), rows_(toolsRows), count_(toolsCount), canceled_(std::move(canceled)) {}

void FoundFilesRelinker::start(QList<RelinkJob> jobs) {
    jobs_ = std::move(jobs);
    summary_ = {};
    running_ = true;
    // A timer left from an earlier run carries the old number, so its callback does nothing
    // instead of advancing the new run.
    ++generation_;
    showProgress();
    step(0);
}

void FoundFilesRelinker::step(int k) {
    if (!running_) return;
    // Running past the last job is the normal end, so `finished` arrives one timer delay after the
    // last relink.
    if (k >= jobs_.size() || (canceled_ && canceled_())) {
        finish();
        return;
    }
    const RelinkJob& job = jobs_[k];
    const long row = ToolsRowOfPicture(job.pictureID, rows_, count_);
    const quint64 generation = generation_;
    const auto next = [this, k, generation] {
        if (generation == generation_) step(k + 1);
    };
    if (row < 0) {
        // The picture left the list since the jobs were collected.
        ++summary_.processed;
        ++summary_.failed;
        showProgress();
        QTimer::singleShot(0, this, next);
        return;
    }
    relinkOne(job);
    ++summary_.processed;
    if (hooks_.rowChanged) hooks_.rowChanged(row);
    // With 12 jobs that all still have rows, progress is shown at 0, 5, 10 and 12.
    if (summary_.processed % kProgressEvery == 0 || summary_.processed == jobs_.size()) showProgress();
    // Passing `this` as the context drops the pending call if the relinker is destroyed first.
    QTimer::singleShot(kStepDelayMs, this, next);
}

FoundFileRelinkOutcome RelinkFoundFile(PictureRelinker& relinker, const RelinkJob& job,
                                       const std::vector<PicInfo>* fullRows, long fullCount) {
    // A found file can vanish between the search and the relink; linking the
    // picture to nothing would leave it missing while the row said relinked.
    const QFileInfo file(job.path);
    // isFile() is also false for a folder, so a path that has become one fails here with ENOENT
    // too.
    Result<QString> result =
        file.isFile() ? relinker.relinkPicture(job.pictureID, job.path)
                      : Result<QString>(Failure{ENOENT, QStringLiteral("The found file is gone: %1").arg(job.path)});
    FoundFileRelinkOutcome outcome;
    if (!result.ok()) {
        outcome.status = SearchRowStatusRelinkFailed;
        outcome.message = RelinkFailureText(result.message(), result.code());
        return outcome;
    }
    outcome.relinked = true;
    outcome.status = SearchRowStatusRelinked;
    outcome.message = result.value();
    if (fullRows) {
        // Looked up only after the relink, so the copy holds the re-read record; if the picture is
        // not found, applyTo changes just the status and message.
        const long full = ToolsRowOfPicture(job.pictureID, *fullRows, fullCount);
        if (full >= 0) outcome.reread = (*fullRows)[full];
    }
    return outcome;
}

void FoundFileRelinkOutcome::applyTo(PicInfo& row) const {
    // The whole record is replaced first; in the other order it would overwrite the new status and
    // message.
    if (reread) row = *reread;
    row.search_foundStatus = status;
    row.search_foundRelinkErrorMessage = message;
}

void FoundFilesRelinker::relinkOne(const RelinkJob& job) {
    const FoundFileRelinkOutcome outcome = RelinkFoundFile(relinker_, job, fullRows_, fullCount_ ? *fullCount_ : 0);
    // The relink may have rebuilt rows; find the picture's row once more.
    const long current = ToolsRowOfPicture(job.pictureID, rows_, count_);
    if (current >= 0) outcome.applyTo(rows_[current]);
    if (!outcome.relinked) {
        ++summary_.failed;
        return;
    }
    ++summary_.relinked;
    if (hooks_.entryRelinked) hooks_.entryRelinked(job.missingIdx, job.pictureID);
}

void FoundFilesRelinker::showProgress() {
    if (hooks_.progress) hooks_.progress(summary_.processed, jobs_.size());
}

void FoundFilesRelinker::finish() {
    // Cleared before the hook runs, so `finished` already sees isRunning() as false.
    running_ = false;
    summary_.canceled = canceled_ && canceled_();
    jobs_.clear();
    if (hooks_.finished) hooks_.finished(summary_);
}
