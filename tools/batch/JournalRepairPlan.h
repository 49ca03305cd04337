#pragma once

// Which boxes of the project a journal's repair points where. The journal
// tells what happened to files since the layout was last saved, so a box's
// link in the saved layout names the file that was there before the first
// step that took it away: a path is read as the file of the first entry that
// left it (then, for a path only ever arrived at whose file is gone, of the
// last entry that took a file there). Boxes are decided from one snapshot of every layout,
// then relinked one by one, so a chain of renames (a → aa, aa → aaa) or a
// swap of two names never moves a box twice. Pure: what the file system
// said is in the survey.

#include "tools/batch/BatchJournal.h"
#include "tools/relink/PictureRelinker.h"

#include <QSet>
#include <QStringList>

#include <vector>

// What a worker finds of a journal on disk.
struct JournalSurvey {
    JournalContents journal;
    // Where the file of each box of the journal's relinking steps is now.
    std::vector<JournalRecovery> located;
    // The journal's paths that hold a file now.
    QSet<QString> present;
    // Copies a collect batch that never completed left behind.
    QStringList copiesLeft;
    // The folders the batches put files in.
    QStringList destinations;
};

// The file system part, for any thread.
JournalSurvey SurveyBatchJournal(JournalContents journal);

struct JournalRepairPlan {
    struct Relink {
        ProjectBoxLink box;
        QString newPath;
    };
    std::vector<Relink> relinks;
    // Boxes on a journalled path whose file is nowhere to be found.
    std::vector<ProjectBoxLink> lost;
    // Some batch of the journal never ended (a crash or a kill).
    bool interrupted = false;
};

JournalRepairPlan PlanJournalRepair(const JournalSurvey& survey, const std::vector<ProjectBoxLink>& boxes);
