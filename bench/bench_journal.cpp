// Times the batch journal a window reads when it opens after a batch that
// was killed: 10,000 steps (a move of 10,000 pictures) written the way a
// batch writes them, then read back (`journal_read_ms_10k`, the best of
// five) and surveyed for where each file is now (`journal_survey_ms_10k`,
// the files in place). Prints name=value lines.
//
// Usage: bench_journal [steps]   (default 10000)
#include "tools/batch/BatchJournal.h"
#include "tools/batch/JournalRepairPlan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

constexpr int kRuns = 5;
// Entries per append: 10000 steps make 39 full groups of 256 and a last one of 16.
constexpr int kStepsPerFlush = 256;

void print(const char* name, double value) {
    std::printf("%s=%.2f\n", name, value);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so there is at least one entry to
    // read back.
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    QTemporaryDir root;
    const QString links = root.filePath(QStringLiteral("Links"));
    const QString destination = root.filePath(QStringLiteral("Destination"));
    QDir().mkpath(links);
    QDir().mkpath(destination);

    const QString journalPath = root.filePath(QStringLiteral("Batch.journal"));
    BatchJournal journal(journalPath, root.filePath(QStringLiteral("Batch.json")), QStringLiteral("move"), destination);
    std::vector<BatchJournalEntry> entries;
    for (int i = 1; i <= steps; ++i) {
        const QString name = QStringLiteral("picture %1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        const QString path = QDir(links).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("picture") != 7) {
            std::fprintf(stderr, "bench_journal: cannot write %s\n", qPrintable(path));
            return 1;
        }
        // Closed before its identity is taken, so that the journal records the file with its
        // content written out.
        file.close();
        // The destination path is only recorded. Nothing is moved there, so the survey finds the
        // pictures still in their source folder.
        entries.push_back({1000 + i, path, QDir(destination).filePath(name), *JournalIdentityOf(path)});
        // The second condition appends the last, shorter group, which would otherwise be lost.
        if (entries.size() == kStepsPerFlush || i == steps) {
            if (!journal.append(entries)) {
                std::fprintf(stderr, "bench_journal: cannot write the journal\n");
                return 1;
            }
            entries.clear();
        }
    }
    journal.end(false);

    double bestRead = std::numeric_limits<double>::max();
    std::optional<JournalContents> read;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        // Each run replaces the previous result, so the check and the survey below work on the
        // contents of the last read.
        read = ReadBatchJournal(journalPath);
        bestRead = std::min(bestRead, clock.nsecsElapsed() / 1e6);
    }
    // A missing or short read ends the program here, before a time for incomplete work can be
    // printed.
    if (!read || read->entries.size() != static_cast<size_t>(steps)) {
        std::fprintf(stderr, "bench_journal: read %zu of %d steps\n", read ? read->entries.size() : 0, steps);
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    // The contents are handed over, so read must not be used after this. That is also why the
    // survey is timed once: a repeat would need a fresh read.
    const JournalSurvey survey = SurveyBatchJournal(std::move(*read));
    const double surveyMs = clock.nsecsElapsed() / 1e6;

    std::printf("journal_steps=%d\n", steps);
    std::printf("journal_bytes=%lld\n", static_cast<long long>(QFileInfo(journalPath).size()));
    // The 10k names are kept for exactly 10000 steps, so figures of another size cannot be
    // mistaken for them; 500 steps print journal_read_ms.
    print(steps == 10000 ? "journal_read_ms_10k" : "journal_read_ms", bestRead);
    print(steps == 10000 ? "journal_survey_ms_10k" : "journal_survey_ms", surveyMs);
    // The figures are already printed by now, so a survey that located a different number of files
    // shows only in the exit status.
    return survey.located.size() == static_cast<size_t>(steps) ? 0 : 1;
}
