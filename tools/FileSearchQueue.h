#pragma once

// A serial queue on one worker thread: tasks run one after another in the
// order they were queued.

#include <QThreadPool>

#include <functional>

class SerialSearchQueue {
public:
    explicit SerialSearchQueue(const QString& label);
    // Drops the tasks not yet started and waits for the running one.
    ~SerialSearchQueue();

    void async(std::function<void()> task);
    // Waits until every queued task has run (tests, shut-down).
    void waitUntilIdle();
    const QString& label() const { return label_; }

private:
    QString label_;
    QThreadPool pool_;
};
