#include "tools/batch/JournalRepairPlan.h"

#include <QHash>

namespace {

// The batch each entry belongs to; -1 for none (a journal of before batches
// were named), which counts as interrupted.
std::vector<int> batchOfEntries(const JournalContents& journal) {
    std::vector<int> batchOf(journal.entries.size(), -1);
    for (size_t b = 0; b < journal.batches.size(); ++b) {
        const JournalBatch& batch = journal.batches[b];
        for (size_t i = batch.firstEntry; i < batch.firstEntry + batch.entryCount && i < batchOf.size(); ++i)
            batchOf[i] = static_cast<int>(b);
    }
    return batchOf;
}

bool completed(const JournalContents& journal, int batch) {
    return batch >= 0 && journal.batches[static_cast<size_t>(batch)].end == JournalBatch::End::Completed;
}

}  // namespace

JournalSurvey SurveyBatchJournal(JournalContents journal) {
    JournalSurvey survey;
    const std::vector<int> batchOf = batchOfEntries(journal);
    std::vector<BatchJournalEntry> relinking;
    for (size_t i = 0; i < journal.entries.size(); ++i) {
        const BatchJournalEntry& entry = journal.entries[i];
        if (entry.step == JournalStep::Collect) {
            // A completed collect told the user what it copied.
            if (!completed(journal, batchOf[i]) && HoldsCopyOf(entry.newPath, entry.identity))
                survey.copiesLeft << entry.newPath;
            continue;
        }
        relinking.push_back(entry);
        for (const QString& path : {entry.oldPath, entry.newPath})
            if (!path.isEmpty() && !survey.present.contains(path) && JournalIdentityOf(path))
                survey.present.insert(path);
    }
    survey.located = LocateJournalFiles(relinking);
    for (const JournalBatch& batch : journal.batches)
        if (!batch.destination.isEmpty() && !survey.destinations.contains(batch.destination))
            survey.destinations << batch.destination;
    survey.journal = std::move(journal);
    return survey;
}

JournalRepairPlan PlanJournalRepair(const JournalSurvey& survey, const std::vector<ProjectBoxLink>& boxes) {
    JournalRepairPlan plan;
    const JournalContents& journal = survey.journal;
    const std::vector<int> batchOf = batchOfEntries(journal);
    for (size_t i = 0; i < journal.entries.size() && !plan.interrupted; ++i)
        plan.interrupted =
            batchOf[i] < 0 || journal.batches[static_cast<size_t>(batchOf[i])].end == JournalBatch::End::Never;

    // A path's file: the first step that left the path, else the last that
    // arrived there (entry indexes).
    QHash<QString, size_t> leftFirst;
    QHash<QString, size_t> arrivedLast;
    for (size_t i = 0; i < journal.entries.size(); ++i) {
        const BatchJournalEntry& entry = journal.entries[i];
        if (entry.step == JournalStep::Collect) continue;
        if (!leftFirst.contains(entry.oldPath)) leftFirst.insert(entry.oldPath, i);
        if (!entry.newPath.isEmpty()) arrivedLast.insert(entry.newPath, i);
    }
    QHash<long, QString> foundOfBox;
    QSet<QString> foundPaths;
    for (const JournalRecovery& recovery : survey.located) {
        foundOfBox.insert(recovery.pictureID, recovery.foundPath);
        foundPaths.insert(recovery.foundPath);
    }

    for (const ProjectBoxLink& box : boxes) {
        const auto left = leftFirst.constFind(box.path);
        const auto arrived = arrivedLast.constFind(box.path);
        if (left == leftFirst.cend() && arrived == arrivedLast.cend()) continue;
        const bool leftHere = left != leftFirst.cend();
        const size_t step = leftHere ? left.value() : arrived.value();
        const BatchJournalEntry& entry = journal.entries[step];
        // A copy or a swap relinked its own layout's boxes; the others keep
        // the file they link, which is still there.
        const bool onlyItsLayout = entry.step == JournalStep::Copy || entry.step == JournalStep::Swap;
        if (onlyItsLayout && batchOf[step] >= 0) {
            const QString& layout = journal.batches[static_cast<size_t>(batchOf[step])].layout;
            if (!layout.isEmpty() && layout != box.layout) continue;
        }
        const QString found = foundOfBox.value(entry.pictureID);
        const bool fileHere = survey.present.contains(box.path);
        if (found == box.path) continue;
        // A path a step only arrived at was saved so (the layout saved after
        // the batch): a box there is taken along only when its file is gone,
        // never away from the file it shows (one a copy replaced, say).
        if (!leftHere && fileHere) continue;
        if (!found.isEmpty())
            plan.relinks.push_back({box, found});
        else if (!fileHere || foundPaths.contains(box.path))
            plan.lost.push_back(box);  // nothing there, or another of the journal's pictures
        // Otherwise a file the journal does not know is at the box's path
        // (the swapped-in file is gone and the box shows its own, or the file
        // was replaced since): it stays.
    }
    return plan;
}
