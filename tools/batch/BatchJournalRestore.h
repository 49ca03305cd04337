#pragma once

// What the window does with a batch journal when it opens on a layout saved
// without the links the journal's batches made (the program was killed or
// crashed, or the project was closed without saving): every box of every
// layout that links a journalled file's path is pointed at wherever that
// file now is, the layout is saved, and the journal removed once each of
// its boxes is where its file is. Main thread, only while the host holds no
// unsaved change of the project (the saved layout is what the journal
// tells about).

#include "tools/batch/DocumentSaver.h"
#include "tools/batch/JournalRepairPlan.h"
#include "tools/relink/PictureRelinker.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct BatchJournalRestoreReport {
    struct LayoutCount {
        QString layout;
        long relinked = 0;
        long notRelinked = 0;
    };
    std::vector<LayoutCount> layouts;  // the open layout first
    QStringList relinkedFiles;         // one line a file: its old and new place
    QStringList notRelinked;           // one line a box: the file, why, where
    QStringList copiesLeft;            // copies left by a collect that stopped
    QStringList unreachableLayouts;
    bool interrupted = false;
    // Asked for only when a box was relinked.
    std::optional<Result<void>> save;
    bool journalRemoved = false;

    long relinkedCount() const;
    long notRelinkedCount() const;
    // The alert: what was relinked, per layout and file, and what not; empty
    // when nothing needed telling.
    QString message() const;
    QString informative() const;
};

// Repairs from a journal's survey and removes the journal at `journalPath`
// once nothing is left to repair.
BatchJournalRestoreReport RestoreFromJournalSurvey(const JournalSurvey& survey, const QString& journalPath,
                                                   PictureRelinker& relinker, DocumentSaver& saver);
