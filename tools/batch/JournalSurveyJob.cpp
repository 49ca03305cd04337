/*
 * Runs the journal's read and survey in one Job and hands the outcome to the callback from the
 * job's finished signal.
 */
#include "tools/batch/JournalSurveyJob.h"

JournalSurveyJob::JournalSurveyJob(QObject* parent) : QObject(parent) {}

JournalSurveyJob::~JournalSurveyJob() = default;

void JournalSurveyJob::start(const QString& journalPath, Surveyed surveyed, JobQueue* queue) {
    if (job_) return;
    // Shared by both lambdas: the worker fills it and the finished handler moves it out. It stays
    // nullopt when ReadBatchJournal returns nothing.
    auto survey = std::make_shared<std::optional<JournalSurvey>>();
    job_ = std::make_unique<Job>([journalPath, survey](JobContext&) -> Result<void> {
        if (std::optional<JournalContents> journal = ReadBatchJournal(journalPath))
            *survey = SurveyBatchJournal(std::move(*journal));
        return Success();
    });
    connect(job_.get(), &Job::finished, this, [this, survey, surveyed = std::move(surveyed)] {
        // Released before the callback, so isRunning() is already false there; deleteLater because
        // the job is still emitting its signal.
        job_.release()->deleteLater();
        if (surveyed) surveyed(std::move(*survey));
    });
    job_->start(queue);
}
