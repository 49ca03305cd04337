/*
 * Turns a search's findings into relink jobs and carries them out. CollectRelinkJobs reads the
 * run's entries and the tools rows and notes a picture and a file path for each job.
 * RelinkFoundFile then performs a job and packs the note or the failure into an outcome, and
 * applyTo writes that into a row the caller supplies. Jobs and outcomes carry the picture's ID
 * rather than a row number, so the rows may move between the steps.
 */
#include "tools/search/FoundFilesRelinker.h"

#include "tools/batch/ToolsBatchState.h"
#include "tools/relink/PictureRelinker.h"
#include "tools/table/ToolsPictureList.h"

#include <QFileInfo>

#include <cerrno>

QList<RelinkJob> CollectRelinkJobs(const RelinkJobSource& source) {
    QList<RelinkJob> jobs;
    if (!source.entries || !source.rows) return jobs;
    // Caps the stated count at the real size, so 10 stated rows over a list of 8 give n = 8 and no
    // index runs past the end.
    const long n = std::min<long>(source.count, static_cast<long>(source.rows->size()));
    for (qsizetype i = 0; i < source.entries->size(); ++i) {
        const MissingImageEntry& entry = (*source.entries)[i];
        long total = entry.totalFoundCount;
        long row = -1;
        if (!source.locateMode) {
            if (!source.selectedRows || source.selectedRows->isEmpty()) continue;
            row = source.selectedRows->first();
            // Find-one mode takes its file from the selected result, so the entry's own count must
            // not drop the job in the zero check below.
            total = 1;
        } else {
            if (entry.successfullyRelinked) continue;
            row = ToolsRowOfPicture(entry.pictureID, *source.rows, n);
            if (source.selectedRows && !source.selectedRows->contains(row)) continue;
        }
        // row is -1 when the picture has left the list.
        if (total == 0 || row < 0 || row >= n) continue;
        const PicInfo& record = (*source.rows)[row];
        QString path;
        if (!source.locateMode) {
            const std::optional<QList<SearchResult>>* results = source.searchResults;
            if (results && *results && source.selectedFindListRow >= 0 &&
                source.selectedFindListRow < (*results)->size())
                path = (**results)[source.selectedFindListRow].searchResultFilePath;
        } else if (record.search_foundShownIndex >= 0 &&
                   record.search_foundShownIndex < record.search_FoundList.size()) {
            path = record.search_FoundList[record.search_foundShownIndex].foundFilePath;
        }
        // i counts skipped entries too: if entry 1 of 0 to 2 is already relinked, the jobs carry 0
        // and 2.
        if (!path.isEmpty()) jobs.append({long(i), record.pictureID, path});
    }
    return jobs;
}

QString RelinkFailureText(const QString& message, long code) {
    return RowFailureText(message.isEmpty() ? QStringLiteral("Error relinking picture -3") : message, code);
}

FoundFileRelinkOutcome RelinkFoundFile(PictureRelinker& relinker, const RelinkJob& job,
                                       const std::vector<PicInfo>* fullRows, long fullCount) {
    // A found file can vanish between the search and the relink; linking the
    // picture to nothing would leave it missing while the row said relinked.
    const QFileInfo file(job.path);
    Result<QString> result =
        file.isFile() ? relinker.relinkPicture(job.pictureID, job.path)
                      : Result<QString>(Failure{ENOENT, QStringLiteral("The found file is gone: %1").arg(job.path)});
    if (!result.ok()) return {job.pictureID, result.failure()};
    RelinkedFoundFile relinked{result.value(), std::nullopt};
    if (fullRows) {
        const long full = ToolsRowOfPicture(job.pictureID, *fullRows, fullCount);
        if (full >= 0) relinked.reread = AsToolsRow((*fullRows)[full], *fullRows, fullCount);
    }
    return {job.pictureID, std::move(relinked)};
}

long FoundFileRelinkOutcome::rowStatus() const {
    return relink.ok() ? SearchRowStatusRelinked : SearchRowStatusRelinkFailed;
}

QString FoundFileRelinkOutcome::rowMessage() const {
    return relink.ok() ? relink.value().note : RelinkFailureText(relink.message(), relink.code());
}

void FoundFileRelinkOutcome::applyTo(PicInfo& row) const {
    // The re-read record replaces the whole row, so it has to come before the status and message,
    // which it would otherwise overwrite.
    if (relink.ok() && relink.value().reread) row = *relink.value().reread;
    row.search_foundStatus = rowStatus();
    row.search_foundRelinkErrorMessage = rowMessage();
}
