#pragma once

// The one shape of long file work (searches, scans, batches): the work runs on
// a worker thread, counts its progress in files, checks a cancel flag between
// files, and ends with a Result. Every signal and every posted step reaches
// the main thread, in the order the worker sent them; nothing is delivered
// once the Job object is gone.
//
// The work must not touch the picture lists or the live settings: it receives
// snapshots taken on the main thread before start(), and hands changes back
// with JobContext::post (queued) or JobContext::callOnMainThread (blocking,
// for host calls that must follow a file step in order). The main thread must
// never block waiting for a job (callOnMainThread would deadlock); it waits by
// running its event loop (finished signal).

#include "platform/Result.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class JobQueue;

// What the work sees of its job, on the worker thread.
class JobContext {
public:
    bool isCanceled() const;
    // Sets how many files the work will go through (0 = not known yet).
    void setTotal(qint64 files);
    // Counts `files` more as done and tells the main thread.
    void advance(qint64 files = 1);
    // Runs `step` on the main thread later, in order with the other posts and
    // before `finished`; dropped when the job is gone.
    void post(std::function<void()> step);
    // Runs `step` on the main thread and waits for it. Returns false (without
    // running it) once the job is gone.
    bool callOnMainThread(const std::function<void()>& step);

private:
    friend class Job;
    struct State;
    explicit JobContext(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

class Job : public QObject {
    Q_OBJECT
public:
    using Work = std::function<Result<void>(JobContext&)>;

    explicit Job(Work work, QObject* parent = nullptr);
    ~Job() override;

    // Starts the work on `queue` (JobQueue::shared() when null). Once only.
    void start(JobQueue* queue = nullptr);
    // Asks the work to stop before its next file; `finished` still follows.
    void cancel();

    bool isRunning() const { return running_; }
    bool isFinished() const { return finishedFlag_; }
    bool isCanceled() const;
    qint64 processedFiles() const { return processed_; }
    qint64 totalFiles() const { return total_; }
    // Valid once finished: the work's result (a canceled run reports what its
    // work returned; the work decides whether stopping early is a failure).
    const Result<void>& result() const { return result_; }

signals:
    void progress(qint64 processedFiles, qint64 totalFiles);
    void finished();

private:
    friend class JobContext;
    void deliverProgress(qint64 processed, qint64 total);
    void deliverFinished(Result<void> result);

    Work work_;
    std::shared_ptr<JobContext::State> state_;
    bool running_ = false;
    bool finishedFlag_ = false;
    qint64 processed_ = 0;
    qint64 total_ = 0;
    Result<void> result_;
};

// Where jobs run: the shared pool (parallel) or a serial queue whose jobs run
// one after another in the order they were started.
class JobQueue {
public:
    // How long a queue that goes waits for its running jobs.
    static constexpr std::chrono::milliseconds kShutdownWait{5000};

    // maxThreads 1 makes a serial queue.
    explicit JobQueue(int maxThreads, std::chrono::milliseconds shutdownWait = kShutdownWait);
    // Drops the jobs not yet started and waits for the running ones, at most
    // `shutdownWait`: a job stuck in a volume that no longer answers (a
    // network or FUSE destination gone away) is left to end with the process
    // rather than hold a quit up for ever. Its steps for the main thread are
    // dropped once its Job is gone.
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // The pool for parallel work, one thread per core.
    static JobQueue& shared();

    void run(std::function<void()> task);
    // Waits until every queued task has run, or `bound` has passed (false
    // then), serving the main thread's posted steps meanwhile when called
    // there (tests, shut-down).
    bool waitUntilIdle(std::chrono::milliseconds bound = std::chrono::milliseconds::max());

private:
    struct Pool;
    std::unique_ptr<Pool> pool_;
    std::chrono::milliseconds shutdownWait_;
};
