#pragma once

// Once per opening of the window: the folders of the layout's pictures, and
// those a batch journal names as its destinations, are swept for what an interrupted transfer left (files set aside
// while being replaced, unfinished copies), off the main thread and bounded in folders. A leftover that a box links is
// left alone. What was put back, removed or found comes back once, for one message to the user.

#include "platform/Job.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class LeftoverSweep : public QObject {
    Q_OBJECT
public:
    // Folders beyond this many are not swept at an opening.
    static constexpr int kFolderLimit = 500;

    explicit LeftoverSweep(QObject* parent = nullptr);
    ~LeftoverSweep() override;

    // Sweeps `folders`, then the folders of `linkedPaths` (snapshot of the
    // boxes' files); nothing while a sweep runs.
    void start(const QStringList& linkedPaths, const QStringList& folders = {}, JobQueue* queue = nullptr);
    bool isRunning() const { return job_ != nullptr; }

signals:
    // Main thread; `lines` is empty when there was nothing to tidy.
    void finished(const QStringList& lines);

private:
    std::unique_ptr<Job> job_;
};
