#pragma once

// Reads a project's batch journal and looks for its files off the main
// thread: a journal of many thousand steps would otherwise hold the window
// up as it opens. What it found comes back on the main thread, once.

#include "platform/Job.h"
#include "tools/batch/JournalRepairPlan.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class JournalSurveyJob : public QObject {
    Q_OBJECT
public:
    // The survey, or nullopt when there is no journal.
    using Surveyed = std::function<void(std::optional<JournalSurvey>)>;

    explicit JournalSurveyJob(QObject* parent = nullptr);
    ~JournalSurveyJob() override;

    // Nothing while a survey runs.
    void start(const QString& journalPath, Surveyed surveyed, JobQueue* queue = nullptr);
    bool isRunning() const { return job_ != nullptr; }

private:
    std::unique_ptr<Job> job_;
};
