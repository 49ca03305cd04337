/*
 * Takes a batch from start to end on the main thread while its Job works elsewhere. start()
 * snapshots the ready rows and wraps the work in a Job; adopt() resets the counts, connects the
 * signals and starts it, for an engine's own job too. Row results come in through receive(), which
 * updates the model and the counts, and end() reports the totals and then runs the rebuilds that
 * were held back.
 */
#include "tools/batch/ToolsBatchControl.h"

#include "tools/relink/RelinkProgress.h"
#include "tools/table/ToolsListModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace {

// How long a quit waits for the file in flight.
constexpr std::chrono::seconds kQuitWaitBound{30};

}  // namespace

ToolsBatchControl::ToolsBatchControl(ToolsListModel& model, QObject* parent) : QObject(parent), model_(model) {
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { cancelAndWait(kQuitWaitBound); });
}

ToolsBatchControl::~ToolsBatchControl() {
    if (job_) job_->cancel();
}

bool ToolsBatchControl::start(const ToolMode& tool, bool selectedOnly, const ToolsSelection& selection, Work work,
                              JobQueue* queue) {
    if (running_ || !work || !tool.isReady) return false;
    std::vector<PicInfo> snapshot;
    // A tool without hasRelinkAll works on a single selected row only; in other cases the snapshot
    // stays empty and start() returns false.
    if (!tool.hasRelinkAll) {
        if (selectedOnly && CountReadyRows(model_.rows(), tool, selection).selected == 1)
            snapshot.push_back(*model_.recordForPictureID(*selection.pictureIDs.begin()));
    } else {
        for (const PicInfo& row : model_.rows()) {
            if (!tool.isReady(row)) continue;
            if (selectedOnly && !selection.pictureIDs.contains(row.pictureID)) continue;
            snapshot.push_back(row);
        }
    }
    if (snapshot.empty()) return false;

    // The posted results can arrive after this object is gone; the QPointer is then null and they
    // are dropped.
    QPointer<ToolsBatchControl> self(this);
    const auto total = static_cast<qint64>(snapshot.size());
    return adopt(std::make_unique<Job>([rows = std::move(snapshot), work = std::move(work), self](JobContext& job) {
                     job.setTotal(static_cast<qint64>(rows.size()));
                     const BatchRowReporter report = [&job, self](BatchRowResult result) {
                         job.post([self, result = std::move(result)]() mutable {
                             if (self) self->receive(std::move(result));
                         });
                         job.advance();
                     };
                     return work(job, rows, report);
                 }),
                 total, queue);
}

bool ToolsBatchControl::adopt(std::unique_ptr<Job> job, qint64 total, JobQueue* queue) {
    if (running_ || !job) return false;
    running_ = true;
    cancelRequested_ = false;
    done_ = failed_ = 0;
    progressMaximum_ = total;
    job_ = std::move(job);
    // The count last drawn, kept between progress signals so that the next one can tell whether a
    // redraw is due.
    auto shown = std::make_shared<qint64>(0);
    connect(job_.get(), &Job::progress, this, [this, shown](qint64 processed, qint64 total) {
        // Drawn every 5 files and at the last: a redraw per file would cost
        // more than a small file's step.
        if (!RelinkProgressIsDueSince(*shown, processed, total)) return;
        *shown = processed;
        emit progress(processed, total, RelinkProgressText(processed, total));
    });
    connect(job_.get(), &Job::finished, this, &ToolsBatchControl::end);
    // Announced before the job starts, so listeners see the busy state and zero progress ahead of
    // any row.
    emit busyChanged(true);
    emit progress(0, progressMaximum_, RelinkProgressText(0, progressMaximum_));
    job_->start(queue);
    return true;
}

void ToolsBatchControl::cancel() {
    if (!running_) return;
    cancelRequested_ = true;
    job_->cancel();
}

void ToolsBatchControl::cancelAndWait(std::chrono::milliseconds bound) {
    if (!running_) return;
    cancel();
    // A nested event loop rather than a blocking wait: row results and the job's end are delivered
    // on this thread, so blocking it would keep the batch from ending. busyChanged comes from
    // within end(), and quit() only marks the loop, so the rest of end() still runs before exec()
    // returns.
    QEventLoop loop;
    connect(this, &ToolsBatchControl::busyChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    // Tested again because a batch already ended by now would send no further signal, and the loop
    // would sit out the whole bound.
    if (running_) loop.exec();
}

void ToolsBatchControl::receive(BatchRowResult result) {
    const bool done = result.step.ok();
    if (done)
        ++done_;
    else
        ++failed_;
    // Found by pictureID, not by row position, and written before rowFinished so that listeners
    // read the new state.
    if (result.apply) model_.changeRecord(result.pictureID, result.apply);
    emit rowFinished(result.pictureID, done, done ? result.step.value() : result.step.message());
}

void ToolsBatchControl::end() {
    const bool canceled = cancelRequested_ || job_->isCanceled();
    const Result<void>& result = job_->result();
    // A work that failed as a whole without naming rows: its rows count as failed.
    if (!result.ok() && done_ + failed_ == 0 && !canceled) failed_ = static_cast<long>(progressMaximum_);
    // Deletion is deferred because the job is still emitting finished; this also keeps the result
    // reference above valid until control returns to the event loop.
    job_.release()->deleteLater();
    running_ = false;
    emit busyChanged(false);
    emit finished(BatchEndText(done_, failed_, canceled), done_, failed_, canceled);
    std::vector<std::function<void()>> waiting;
    // Swapped out first, so a step that calls runWhenIdle again adds to a fresh list and not to
    // the one being walked.
    waiting.swap(afterBatch_);
    for (auto& step : waiting)
        if (step) step();
}

void ToolsBatchControl::runWhenIdle(std::function<void()> rebuild) {
    if (!running_) {
        if (rebuild) rebuild();
        return;
    }
    // Queued before the cancel, so the step is in place whenever the end comes. Several held-back
    // steps run in the order they were given.
    afterBatch_.push_back(std::move(rebuild));
    cancel();
}
