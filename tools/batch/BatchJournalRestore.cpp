/*
 * Relinks boxes as a repair plan says, saves the document, and turns the outcome into the alert's
 * text. RestoreFromJournalSurvey fills one report as it goes, and message and informative only
 * read it, for the headline and the details. The save follows the relinks and the journal is
 * removed after the save, so a failed relink or save leaves the journal for another try. Counts
 * are of boxes, while the list of relinked files has one line a file move.
 */
#include "tools/batch/BatchJournalRestore.h"

#include "tools/batch/RenamePaths.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Lines listed in the alert; the rest are counted.
constexpr int kLinesShown = 12;

// With 15 lines the first 12 are shown, followed by "and 3 more"; with 12 or fewer nothing is
// added.
QString listed(const QStringList& lines) {
    QStringList shown = lines.mid(0, kLinesShown);
    if (lines.size() > kLinesShown) shown << QStringLiteral("and %1 more").arg(lines.size() - kLinesShown);
    return shown.join(QStringLiteral("\n"));
}

QString boxes(long count) {
    return count == 1 ? QStringLiteral("1 picture box") : QStringLiteral("%1 picture boxes").arg(count);
}

// "a.png: /old/folder → /new/folder", "a.png → b.png in /folder", or both.
QString fileMove(const QString& from, const QString& to) {
    // Passing all texts in one arg call fills the places together, so a file name that itself
    // holds "%1" is not taken for a place to fill.
    const QString fromName = QFileInfo(from).fileName();
    const QString toName = QFileInfo(to).fileName();
    const QString fromFolder = FolderOfPath(from);
    const QString toFolder = FolderOfPath(to);
    if (fromFolder == toFolder) return QStringLiteral("%1 → %2 in %3").arg(fromName, toName, fromFolder);
    if (fromName == toName) return QStringLiteral("%1: %2 → %3").arg(fromName, fromFolder, toFolder);
    return QStringLiteral("%1 in %2 → %3 in %4").arg(fromName, fromFolder, toName, toFolder);
}

QString boxLine(const ProjectBoxLink& box, const QString& why) {
    return QStringLiteral("%1 in %2: %3 (“%4”, %5)")
        .arg(QFileInfo(box.path).fileName(), FolderOfPath(box.path), why, box.layout, box.where);
}

// Finds the layout's counts or adds them with zeros, so layouts stay in the order they were first
// met. The reference points into the vector: use it before the next call, which may add a layout
// and move the others.
BatchJournalRestoreReport::LayoutCount& countOf(BatchJournalRestoreReport& report, const QString& layout) {
    for (BatchJournalRestoreReport::LayoutCount& count : report.layouts)
        if (count.layout == layout) return count;
    report.layouts.push_back({layout});
    return report.layouts.back();
}

}  // namespace

long BatchJournalRestoreReport::relinkedCount() const {
    long sum = 0;
    for (const LayoutCount& count : layouts) sum += count.relinked;
    return sum;
}

long BatchJournalRestoreReport::notRelinkedCount() const {
    long sum = 0;
    for (const LayoutCount& count : layouts) sum += count.notRelinked;
    return sum;
}

QString BatchJournalRestoreReport::message() const {
    const long relinked = relinkedCount();
    const long notRelinked = notRelinkedCount();
    // An empty text means there is nothing to tell. Leftover copies or a failed save are enough
    // for an alert even when no box is counted.
    if (relinked == 0 && notRelinked == 0 && copiesLeft.isEmpty() && (!save || save->ok())) return {};
    QString text = interrupted ? QStringLiteral("A batch of the tools was interrupted.")
                               : QStringLiteral("A batch of the tools ended without the layout being saved.");
    if (relinked > 0) text += QStringLiteral(" Lumora relinked %1 to where their files are now").arg(boxes(relinked));
    // The wording depends on whether the relinked part came before it: 3 relinked and 1 not ends
    // in "; 1 could not be relinked", while 1 alone gives " 1 picture box could not be relinked".
    if (notRelinked > 0)
        text += relinked > 0 ? QStringLiteral("; %1 could not be relinked").arg(notRelinked)
                             : QStringLiteral(" %1 could not be relinked").arg(boxes(notRelinked));
    if (relinked > 0 || notRelinked > 0) text += QLatin1Char('.');
    return text;
}

// Each section is added only when it has something to say, and a blank line parts them. The file
// and box lists are cut by listed; the layouts are not.
QString BatchJournalRestoreReport::informative() const {
    QStringList parts;
    QStringList perLayout;
    for (const LayoutCount& count : layouts) {
        QString line = QStringLiteral("“%1”: %2 relinked").arg(count.layout).arg(count.relinked);
        if (count.notRelinked > 0) line += QStringLiteral(", %1 not relinked").arg(count.notRelinked);
        perLayout << line;
    }
    if (!perLayout.isEmpty()) parts << perLayout.join(QStringLiteral("\n"));
    if (!relinkedFiles.isEmpty()) parts << QStringLiteral("Relinked:\n%1").arg(listed(relinkedFiles));
    if (!notRelinked.isEmpty())
        parts << QStringLiteral("Not relinked (Search in the tools can locate them):\n%1").arg(listed(notRelinked));
    if (!copiesLeft.isEmpty())
        parts << QStringLiteral("Copies a collect that did not finish left in its folder:\n%1").arg(listed(copiesLeft));
    if (!unreachableLayouts.isEmpty())
        parts << QStringLiteral("Not checked (the host would not show them): %1")
                     .arg(unreachableLayouts.join(QStringLiteral(", ")));
    if (save && !save->ok())
        parts << QStringLiteral("The layout could not be saved (%1); Lumora will check again when it opens next.")
                     .arg(save->message());
    return parts.join(QStringLiteral("\n\n"));
}

BatchJournalRestoreReport RestoreFromJournalSurvey(const JournalSurvey& survey, const QString& journalPath,
                                                   PictureRelinker& relinker, DocumentSaver& saver) {
    BatchJournalRestoreReport report;
    report.copiesLeft = survey.copiesLeft;
    // The links are read before anything is relinked, so the plan rests on the paths the boxes
    // still have.
    const ProjectLinks links = relinker.projectLinks();
    const JournalRepairPlan plan = PlanJournalRepair(survey, links.boxes);
    report.interrupted = plan.interrupted;
    // A lost file cannot be settled by relinking, so one is enough to keep the journal.
    bool settled = plan.lost.empty();
    for (const JournalRepairPlan::Relink& relink : plan.relinks) {
        // A failed relink does not stop the loop; the remaining boxes still get their turn.
        const Result<void> relinked = relinker.relinkProjectBox(relink.box, relink.newPath);
        BatchJournalRestoreReport::LayoutCount& count = countOf(report, relink.box.layout);
        if (relinked) {
            ++count.relinked;
            const QString line = fileMove(relink.box.path, relink.newPath);
            // Several boxes can link one file: three of them add 3 to the count but only one line
            // here.
            if (!report.relinkedFiles.contains(line)) report.relinkedFiles << line;
        } else {
            ++count.notRelinked;
            settled = false;
            report.notRelinked << boxLine(relink.box, relinked.message());
        }
    }
    for (const ProjectBoxLink& box : plan.lost) {
        ++countOf(report, box.layout).notRelinked;
        report.notRelinked << boxLine(box, QStringLiteral("its file is gone"));
    }
    if (!plan.relinks.empty() || !plan.lost.empty()) report.unreachableLayouts = links.unreachableLayouts;
    // With no box relinked there is nothing new to save, and `save` stays empty, which the check
    // below accepts.
    if (report.relinkedCount() > 0) report.save = saver.saveFrontDocument();
    // The saved layout now says where each file is: nothing is left to the
    // journal.
    if (settled && (!report.save || report.save->ok())) {
        // Only the journal's path matters for removing it, so the project path is left empty.
        BatchJournal(journalPath, {}).remove();
        // Asks the disk, since remove does not report whether it succeeded.
        report.journalRemoved = !QFile::exists(journalPath);
    }
    return report;
}
