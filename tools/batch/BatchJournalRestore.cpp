#include "tools/batch/BatchJournalRestore.h"

#include "tools/batch/BatchJournal.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Names listed in the alert; the rest are counted.
constexpr int kNamesShown = 12;

QString listed(const QStringList& names) {
    QStringList shown = names.mid(0, kNamesShown);
    if (names.size() > kNamesShown) shown << QStringLiteral("and %1 more").arg(names.size() - kNamesShown);
    return shown.join(QStringLiteral("\n"));
}

}  // namespace

QString BatchJournalRestoreReport::message() const {
    if (restored.isEmpty() && notRestored.isEmpty()) return {};
    return QStringLiteral(
               "A batch of the tools was interrupted. Lumora relinked %1 of its %2 pictures to "
               "where their files are now.")
        .arg(restored.size())
        .arg(restored.size() + notRestored.size());
}

QString BatchJournalRestoreReport::informative() const {
    QStringList parts;
    if (!restored.isEmpty()) parts << QStringLiteral("Relinked:\n%1").arg(listed(restored));
    if (!notRestored.isEmpty())
        parts << QStringLiteral("Not found (Search in the tools can locate them):\n%1").arg(listed(notRestored));
    if (!save.ok())
        parts << QStringLiteral("The layout could not be saved (%1); Lumora will check again when it opens next.")
                     .arg(save.message());
    return parts.join(QStringLiteral("\n\n"));
}

std::optional<BatchJournalRestoreReport> RestoreFromBatchJournal(
    const QString& journalPath, PictureRelinker& relinker, DocumentSaver& saver,
    const std::function<QString(long pictureID)>& linkedPath) {
    const std::optional<JournalContents> journal = ReadBatchJournal(journalPath);
    if (!journal) return std::nullopt;
    BatchJournalRestoreReport report;
    for (const JournalRecovery& box : LocateJournalFiles(journal->entries)) {
        const QString linked = linkedPath(box.pictureID);
        if (box.foundPath.isEmpty()) {
            report.notRestored << QStringLiteral("%1 (its file is gone)").arg(box.fileName);
            continue;
        }
        if (linked == box.foundPath) continue;
        const Result<QString> relinked = relinker.relinkPicture(box.pictureID, box.foundPath);
        if (relinked.ok())
            report.restored << QStringLiteral("%1 → %2").arg(box.fileName, QFileInfo(box.foundPath).fileName());
        else
            report.notRestored << QStringLiteral("%1 (%2)").arg(box.fileName, relinked.message());
    }
    if (!report.restored.isEmpty()) report.save = saver.saveFrontDocument();
    if (report.save.ok()) ::unlink(QFile::encodeName(journalPath).constData());
    return report;
}
