// Feeds arbitrary bytes to the batch journal's reader, then plans the repair
// of a layout whose boxes link every path the journal names, with the files
// found where the journal's last step left them (no file system involved).
// Every call must return; no box may be planned twice.

#include "tools/batch/JournalRepairPlan.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    JournalSurvey survey;
    survey.journal = ParseBatchJournal(bytes);
    std::vector<ProjectBoxLink> boxes;
    long box = 0;
    for (const BatchJournalEntry& entry : survey.journal.entries) {
        survey.located.push_back({entry.pictureID, {}, entry.newPath});
        if (entry.pictureID % 2) survey.present.insert(entry.oldPath);
        for (const QString& path : {entry.oldPath, entry.newPath})
            boxes.push_back({QStringLiteral("Layout"), QStringLiteral("page 1"), ++box, box % 2 == 0, path});
    }
    for (const JournalBatch& batch : survey.journal.batches)
        if (batch.firstEntry + batch.entryCount > survey.journal.entries.size()) __builtin_trap();
    const JournalRepairPlan plan = PlanJournalRepair(survey, boxes);
    QSet<long> planned;
    for (const JournalRepairPlan::Relink& relink : plan.relinks) {
        if (planned.contains(relink.box.box) || relink.newPath == relink.box.path) __builtin_trap();
        planned.insert(relink.box.box);
    }
    for (const ProjectBoxLink& lost : plan.lost)
        if (planned.contains(lost.box)) __builtin_trap();
    return 0;
}
