#pragma once

// What the window does with a batch journal left by a batch that never
// ended (the program was killed or crashed): every box the journal lists is
// pointed at wherever its own file now is, the layout is saved, and the
// journal removed. Main thread, before the user touches the lists.

#include "tools/batch/DocumentSaver.h"
#include "tools/relink/PictureRelinker.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct BatchJournalRestoreReport {
    QStringList restored;     // "old name → new name"
    QStringList notRestored;  // "name (why)"
    Result<void> save;
    // The alert: what was restored and what not; empty when nothing was
    // out of place.
    QString message() const;
    QString informative() const;
};

// Restores from the journal of `projectPath`, if there is one. `linkedPath`
// gives the path a box links now (empty when the box is not in the lists).
// The journal is kept when the layout could not be saved, so the next
// opening tries again.
std::optional<BatchJournalRestoreReport> RestoreFromBatchJournal(
    const QString& journalPath, PictureRelinker& relinker, DocumentSaver& saver,
    const std::function<QString(long pictureID)>& linkedPath);
