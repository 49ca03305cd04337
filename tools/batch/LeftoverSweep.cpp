/*
 * Builds a bounded list of distinct folders, sweeps them one after another in a single Job, and
 * emits the gathered lines when the job finishes. The worker uses its own copies of the folders
 * and linked paths, and the lines are read only after it has ended.
 */
#include "tools/batch/LeftoverSweep.h"

#include "tools/batch/RenamePaths.h"
#include "tools/batch/TransferLeftovers.h"

#include <memory>

LeftoverSweep::LeftoverSweep(QObject* parent) : QObject(parent) {}

LeftoverSweep::~LeftoverSweep() = default;

void LeftoverSweep::start(const QStringList& linkedPaths, const QStringList& moreFolders, JobQueue* queue) {
    if (job_) return;
    QSet<QString> linked(linkedPaths.cbegin(), linkedPaths.cend());
    QStringList folders;
    QSet<QString> seen;
    const auto add = [&](const QString& folder) {
        // The limit counts distinct folders, and moreFolders go in first: with 3 of them, 497
        // places are left for the folders of linked pictures.
        if (folder.isEmpty() || seen.contains(folder) || folders.size() >= kFolderLimit) return;
        seen.insert(folder);
        folders << folder;
    };
    for (const QString& folder : moreFolders) add(folder);
    for (const QString& path : linkedPaths) add(FolderOfPath(path));
    auto lines = std::make_shared<QStringList>();
    job_ = std::make_unique<Job>([folders, linked = std::move(linked), lines](JobContext& context) -> Result<void> {
        context.setTotal(folders.size());
        for (const QString& folder : folders) {
            // A cancel takes effect between folders; the lines gathered so far are still emitted.
            if (context.isCanceled()) break;
            *lines << RecoverTransferLeftovers(folder, kAbandonedPartAge,
                                               [&linked](const QString& path) { return linked.contains(path); });
            context.advance();
        }
        return Success();
    });
    connect(job_.get(), &Job::finished, this, [this, lines] {
        job_.release()->deleteLater();
        emit finished(*lines);
    });
    job_->start(queue);
}
