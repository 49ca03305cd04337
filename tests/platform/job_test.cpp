#include "platform/Job.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *app;
}

void WaitForFinished(Job& job) {
    if (job.isFinished()) return;
    QEventLoop loop;
    QObject::connect(&job, &Job::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

TEST(JobTest, PostsArriveOnTheMainThreadInOrderBeforeFinished) {
    App();
    std::vector<int> seen;
    bool allOnMain = true;
    Job job([&](JobContext& context) {
        context.setTotal(100);
        for (int i = 0; i < 100; ++i) {
            context.post([&, i] {
                allOnMain = allOnMain && QThread::currentThread() == App().thread();
                seen.push_back(i);
            });
            context.advance();
        }
        return Success();
    });
    QSignalSpy progress(&job, &Job::progress);
    job.start();
    WaitForFinished(job);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
    EXPECT_TRUE(allOnMain);
    EXPECT_TRUE(job.result().ok());
    EXPECT_EQ(job.processedFiles(), 100);
    EXPECT_EQ(job.totalFiles(), 100);
    EXPECT_GE(progress.count(), 1);
}

TEST(JobTest, CancelStopsTheWorkAndTheFailureIsReported) {
    App();
    std::atomic<bool> started{false};
    Job job([&](JobContext& context) -> Result<void> {
        started = true;
        while (!context.isCanceled()) QThread::msleep(1);
        return Failure{-128, QStringLiteral("canceled")};
    });
    job.start();
    while (!started) QThread::msleep(1);
    job.cancel();
    WaitForFinished(job);
    EXPECT_TRUE(job.isCanceled());
    EXPECT_EQ(job.result().code(), -128);
    EXPECT_EQ(job.result().message(), QStringLiteral("canceled"));
}

TEST(JobTest, CallOnMainThreadWaitsForTheStep) {
    App();
    int value = 0;
    Job job([&](JobContext& context) -> Result<void> {
        bool onMain = false;
        if (!context.callOnMainThread([&] {
                onMain = QThread::currentThread() == App().thread();
                value = 41;
            }))
            return Failure{-1, QStringLiteral("not run")};
        // The step ran before callOnMainThread returned.
        ++value;
        return onMain ? Success() : Result<void>(Failure{-2, QStringLiteral("wrong thread")});
    });
    job.start();
    WaitForFinished(job);
    EXPECT_TRUE(job.result().ok()) << job.result().message().toStdString();
    EXPECT_EQ(value, 42);
}

TEST(JobTest, NothingIsDeliveredOnceTheJobIsGone) {
    App();
    std::atomic<bool> release{false};
    std::atomic<bool> done{false};
    bool delivered = false;
    JobQueue queue(1);
    {
        auto* job = new Job([&](JobContext& context) {
            while (!release) QThread::msleep(1);
            context.post([&] { delivered = true; });
            const bool ran = context.callOnMainThread([&] { delivered = true; });
            done = !ran;
            return Success();
        });
        job->start(&queue);
        delete job;
    }
    release = true;
    queue.waitUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_FALSE(delivered);
}

TEST(JobTest, ASerialQueueRunsJobsOneAfterAnother) {
    App();
    JobQueue queue(1);
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::vector<std::unique_ptr<Job>> jobs;
    for (int i = 0; i < 4; ++i) {
        jobs.push_back(std::make_unique<Job>([&](JobContext&) {
            most = std::max(most.load(), ++running);
            QThread::msleep(5);
            --running;
            return Success();
        }));
        jobs.back()->start(&queue);
    }
    queue.waitUntilIdle();
    for (auto& job : jobs) EXPECT_TRUE(job->isFinished());
    EXPECT_EQ(most.load(), 1);
}

TEST(ResultTest, ValueOrFailure) {
    Result<int> good = 7;
    Result<int> bad = Failure{-10000, QStringLiteral("missing")};
    EXPECT_TRUE(good.ok());
    EXPECT_EQ(*good, 7);
    EXPECT_EQ(good.code(), 0);
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.code(), -10000);
    EXPECT_EQ(bad.message(), QStringLiteral("missing"));
    EXPECT_EQ(bad.valueOr(3), 3);
    Result<void> done = Success();
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(done.message(), QString());
}

TEST(JobTest, TheSharedPoolIsOneAndRunsJobsSideBySide) {
    App();
    EXPECT_EQ(&JobQueue::shared(), &JobQueue::shared());
    // Each job waits (up to a bound) for the other to be running too, so a
    // loaded machine that is slow to start a worker still sees them side by
    // side, while a pool that ran them one after the other never would.
    const int expected = QThread::idealThreadCount() > 1 ? 2 : 1;
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    for (int i = 0; i < 2; ++i) {
        JobQueue::shared().run([&] {
            ++running;
            QDeadlineTimer deadline(5000);
            while (running.load() < expected && !deadline.hasExpired()) QThread::msleep(5);
            const int now = running.load();
            int seen = most;
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            --running;
        });
    }
    JobQueue::shared().waitUntilIdle();
    EXPECT_EQ(most.load(), expected);
}

// At quit the host drops its windows (and their jobs) and then waits for the
// pool without running events: a worker waiting for the main thread must
// give up instead of waiting for ever.
TEST(JobTest, AWorkerWaitingForTheMainThreadGivesUpOnceTheJobIsGone) {
    App();
    std::atomic<bool> calling{false};
    std::atomic<int> ran{-1};
    auto* job = new Job([&](JobContext& context) {
        calling = true;
        ran = context.callOnMainThread([] {}) ? 1 : 0;
        return Success();
    });
    job->start();
    while (!calling) QThread::msleep(1);
    delete job;
    // Waited for from another thread: the main thread runs no events meanwhile.
    EXPECT_TRUE(
        std::async(std::launch::async, [] { return JobQueue::shared().waitUntilIdle(std::chrono::seconds(5)); }).get());
    EXPECT_EQ(ran, 0);
}

// A job stuck in a volume that does not answer: the queue's end waits for it
// only so long, and what the job would still hand the main thread is dropped.
TEST(JobTest, AQueueThatGoesWaitsForAStuckJobOnlySoLong) {
    App();
    std::atomic<bool> release{false};
    bool delivered = false;
    QElapsedTimer clock;
    {
        JobQueue queue(1, std::chrono::milliseconds(200));
        auto job = std::make_unique<Job>([&](JobContext& context) {
            while (!release) QThread::msleep(1);
            context.post([&] { delivered = true; });
            return Success();
        });
        job->start(&queue);
        job.reset();
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 2000);
    release = true;
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}
