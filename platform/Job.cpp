#include "platform/Job.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

struct JobContext::State {
    std::atomic<bool> canceled{false};
    std::atomic<qint64> processed{0};
    std::atomic<qint64> total{0};
    // Set while a progress step is queued, so a fast walk does not flood the
    // main thread with one event per file.
    std::atomic<bool> progressPending{false};
    // Read and written on the main thread only; null once the job is gone.
    Job* job = nullptr;
    // A worker waiting in callOnMainThread sleeps here; it wakes when its
    // step has run, and gives the step up once the job is gone or the
    // program is closing down (no event loop will ever run it then).
    std::mutex mutex;
    std::condition_variable wake;
    bool gone = false;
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
    // Not a blocking queued call: the main thread may be past its last event
    // loop, waiting for this worker, and the worker must then give up.
    enum class Stage { Queued, Running, Done, GivenUp };
    auto stage = std::make_shared<Stage>(Stage::Queued);
    QMetaObject::invokeMethod(
        app,
        [state = state_, stage, &step] {
            {
                const std::lock_guard lock(state->mutex);
                if (*stage != Stage::Queued) return;
                if (!state->job) {
                    *stage = Stage::GivenUp;
                    state->wake.notify_all();
                    return;
                }
                *stage = Stage::Running;
            }
            step();
            const std::lock_guard lock(state->mutex);
            *stage = Stage::Done;
            state->wake.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(state_->mutex);
    while (*stage == Stage::Queued || *stage == Stage::Running) {
        if (*stage == Stage::Queued && (state_->gone || QCoreApplication::closingDown())) {
            *stage = Stage::GivenUp;
            break;
        }
        state_->wake.wait_for(lock, std::chrono::milliseconds(50));
    }
    return *stage == Stage::Done;
}

Job::Job(Work work, QObject* parent)
    : QObject(parent), work_(std::move(work)), state_(std::make_shared<JobContext::State>()) {
    state_->job = this;
}

Job::~Job() {
    state_->canceled = true;
    state_->job = nullptr;
    const std::lock_guard lock(state_->mutex);
    state_->gone = true;
    state_->wake.notify_all();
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
    // Never Qt's global pool: the application's end waits for that one
    // without a limit.
    (queue ? queue : &JobQueue::shared())->run(std::move(task));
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

JobQueue::JobQueue(int maxThreads, std::chrono::milliseconds shutdownWait)
    : pool_(std::make_unique<Pool>()), shutdownWait_(shutdownWait) {
    pool_->threads.setMaxThreadCount(std::max(1, maxThreads));
}

JobQueue::~JobQueue() {
    pool_->threads.clear();
    if (waitUntilIdle(shutdownWait_)) return;
    // The pool's own destructor would wait for ever: it stays, reachable,
    // with its stuck worker until the process ends.
    static auto* abandoned = new std::vector<std::unique_ptr<Pool>>;
    static std::mutex guard;
    const std::lock_guard lock(guard);
    abandoned->push_back(std::move(pool_));
}

JobQueue& JobQueue::shared() {
    static JobQueue pool(QThread::idealThreadCount());
    return pool;
}

void JobQueue::run(std::function<void()> task) {
    pool_->threads.start(std::move(task));
}

bool JobQueue::waitUntilIdle(std::chrono::milliseconds bound) {
    const bool unbounded = bound == std::chrono::milliseconds::max();
    const auto until = std::chrono::steady_clock::now() + (unbounded ? std::chrono::hours(1) : bound);
    const auto left = [&] {
        return static_cast<int>(std::max<qint64>(
            0,
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count()));
    };
    // A worker may be waiting in callOnMainThread: keep serving the main
    // thread while waiting for it.
    if (!onMainThread()) return pool_->threads.waitForDone(unbounded ? -1 : left());
    while (!pool_->threads.waitForDone(5)) {
        if (!unbounded && left() == 0) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
    return true;
}
