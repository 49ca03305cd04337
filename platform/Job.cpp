#include "platform/Job.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

struct JobContext::State {
    std::atomic<bool> canceled{false};
    std::atomic<qint64> processed{0};
    std::atomic<qint64> total{0};
    // Set while a progress step is queued, so a fast walk does not flood the
    // main thread with one event per file.
    std::atomic<bool> progressPending{false};
    // Read and written on the main thread only; null once the job is gone.
    Job* job = nullptr;
};

namespace {

bool onMainThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

bool JobContext::isCanceled() const {
    return state_->canceled.load();
}

void JobContext::setTotal(qint64 files) {
    state_->total = files;
    advance(0);
}

void JobContext::advance(qint64 files) {
    state_->processed += files;
    if (state_->progressPending.exchange(true)) return;
    post([state = state_] {
        state->progressPending = false;
        state->job->deliverProgress(state->processed.load(), state->total.load());
    });
}

void JobContext::post(std::function<void()> step) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [state = state_, step = std::move(step)] {
            if (state->job) step();
        },
        Qt::QueuedConnection);
}

bool JobContext::callOnMainThread(const std::function<void()>& step) {
    if (onMainThread()) {
        if (!state_->job) return false;
        step();
        return true;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    bool ran = false;
    QMetaObject::invokeMethod(
        app,
        [&] {
            if (!state_->job) return;
            step();
            ran = true;
        },
        Qt::BlockingQueuedConnection);
    return ran;
}

Job::Job(Work work, QObject* parent)
    : QObject(parent), work_(std::move(work)), state_(std::make_shared<JobContext::State>()) {
    state_->job = this;
}

Job::~Job() {
    state_->canceled = true;
    state_->job = nullptr;
}

bool Job::isCanceled() const {
    return state_->canceled.load();
}

void Job::cancel() {
    state_->canceled = true;
}

void Job::start(JobQueue* queue) {
    Q_ASSERT(!running_ && !finishedFlag_);
    running_ = true;
    auto task = [state = state_, work = work_] {
        JobContext context(state);
        Result<void> result = work ? work(context) : Success();
        context.post([state, result = std::move(result)]() mutable {
            if (state->progressPending.exchange(false))
                state->job->deliverProgress(state->processed.load(), state->total.load());
            state->job->deliverFinished(std::move(result));
        });
    };
    if (queue)
        queue->run(std::move(task));
    else
        QThreadPool::globalInstance()->start(std::move(task));
}

void Job::deliverProgress(qint64 processed, qint64 total) {
    if (finishedFlag_) return;
    processed_ = processed;
    total_ = total;
    emit progress(processed, total);
}

void Job::deliverFinished(Result<void> result) {
    // The last progress step may still be queued behind this one.
    processed_ = state_->processed.load();
    total_ = state_->total.load();
    running_ = false;
    finishedFlag_ = true;
    result_ = std::move(result);
    emit finished();
}

struct JobQueue::Pool {
    QThreadPool threads;
};

JobQueue::JobQueue(int maxThreads) : pool_(std::make_unique<Pool>()) {
    pool_->threads.setMaxThreadCount(std::max(1, maxThreads));
}

JobQueue::~JobQueue() {
    pool_->threads.clear();
    waitUntilIdle();
}

JobQueue& JobQueue::shared() {
    static JobQueue pool(QThread::idealThreadCount());
    return pool;
}

void JobQueue::run(std::function<void()> task) {
    pool_->threads.start(std::move(task));
}

void JobQueue::waitUntilIdle() {
    // A worker may be waiting in callOnMainThread: keep serving the main
    // thread while waiting for it.
    if (!onMainThread()) {
        pool_->threads.waitForDone();
        return;
    }
    while (!pool_->threads.waitForDone(5)) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
}
