#pragma once

// Runs one batch of the tools table as a Job. The rows it works on are a
// snapshot of the ready rows taken on the main thread when it starts; the
// work reports each row's result by pictureID, and the result is written
// into the tools list on the main thread (a row that is no longer listed is
// skipped, never another row). Progress counts files; Cancel stops the work
// before its next file; the end says how many rows were done and failed.
//
// While a batch runs the table's rows cannot be selected, and a rebuild of
// the tools list is held back: it cancels the batch and runs once the batch
// has ended, so the two never run together.
//
// When the program quits with a batch running, the batch is canceled and the
// quit waits (serving the main thread) until the file in flight is finished
// and relinked and the batch has ended: the batch's own end (the rename's
// save) still runs, and no thread waits for another that waits for it.

#include "core/PicInfo.h"
#include "platform/Job.h"
#include "tools/batch/ToolsBatchState.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class ToolsListModel;

// One row's outcome, from the work to the main thread: the row's picture and
// what became of it, its note when done, the failure's text when not.
struct BatchRowResult {
    long pictureID = 0;
    Result<QString> step = QString();
    // Writes the row's new state into its tools-list record (main thread).
    std::function<void(PicInfo&)> apply;
};

// What the work calls, on its worker thread, once per row it finishes.
// Each call counts one file of progress.
using BatchRowReporter = std::function<void(BatchRowResult)>;

class ToolsBatchControl : public QObject {
    Q_OBJECT

public:
    using Work =
        std::function<Result<void>(JobContext& job, const std::vector<PicInfo>& rows, const BatchRowReporter& report)>;

    explicit ToolsBatchControl(ToolsListModel& model, QObject* parent = nullptr);
    ~ToolsBatchControl() override;

    // Starts `work` on the tool's ready rows (only the selected ones when
    // `selectedOnly`). False, and nothing starts, while a batch runs or
    // when no row is ready.
    bool start(const ToolMode& tool, bool selectedOnly, const ToolsSelection& selection, Work work,
               JobQueue* queue = nullptr);
    // Runs an engine's own job as the batch (the link and rename batches
    // post their rows themselves): `total` is the progress maximum, and the
    // engine reports each row through reportRow. False while a batch runs.
    bool adopt(std::unique_ptr<Job> job, qint64 total, JobQueue* queue = nullptr);
    // One row of an adopted job ended (main thread).
    void reportRow(BatchRowResult result) { receive(std::move(result)); }
    void cancel();
    // Cancels a running batch and returns once it has ended, or after
    // `bound` when its file in flight takes longer.
    void cancelAndWait(std::chrono::milliseconds bound);

    bool isRunning() const { return running_; }
    // Ready rows the running batch took; the progress maximum.
    qint64 progressMaximum() const { return progressMaximum_; }
    long doneCount() const { return done_; }
    long failedCount() const { return failed_; }

    // Runs `rebuild` now when no batch runs; otherwise cancels the batch and
    // runs it after the batch's end.
    void runWhenIdle(std::function<void()> rebuild);

signals:
    void busyChanged(bool running);
    // At the start, then every 5 files and at the last.
    void progress(qint64 processedFiles, qint64 totalFiles, const QString& statusText);
    void rowFinished(long pictureID, bool done, const QString& message);
    // The clean-up: the status text says what happened.
    void finished(const QString& statusText, long done, long failed, bool canceled);

private:
    void receive(BatchRowResult result);
    void end();

    ToolsListModel& model_;
    std::unique_ptr<Job> job_;
    bool running_ = false;
    bool cancelRequested_ = false;
    qint64 progressMaximum_ = 0;
    long done_ = 0;
    long failed_ = 0;
    std::vector<std::function<void()>> afterBatch_;
};
