/*
 * Times two ways of going through a file, the in-process EPS reader and an external grep that
 * counts matching lines, with one shared timing loop. A file that is missing or empty, or a run
 * that fails, gives 0 instead of a speed.
 */
#include "bench/EpsBenchSupport.h"
#include "core/eps/EpsReader.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <functional>

namespace {

constexpr int kTimedRuns = 3;

// Best wall-clock MiB/s of `run` over the file after one untimed warm-up.
double bestThroughput(const QString& path, const std::function<bool()>& run) {
    const double mebibytes = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    if (mebibytes <= 0 || !run()) return 0;
    qint64 best = -1;
    for (int i = 0; i < kTimedRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run()) return 0;
        const qint64 ns = timer.nsecsElapsed();
        best = best < 0 ? ns : std::min(best, ns);
    }
    // The floor of 1 ns keeps the division finite; 50 MiB in a best run of 250 ms gives 200.
    return mebibytes / (static_cast<double>(std::max<qint64>(best, 1)) / 1e9);
}

}  // namespace

double measureEpsThroughputMBps(const QString& path) {
    return bestThroughput(path, [&path] { return readEpsFile(path).has_value(); });
}

double measureGrepThroughputMBps(const QString& path) {
    return bestThroughput(path, [&path] {
        QProcess grep;
        // Starting the process falls inside the timed span.
        grep.start(QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("%%"), path});
        // Exit 1 only means no line matched; 2 is an error.
        return grep.waitForFinished(-1) && grep.exitStatus() == QProcess::NormalExit && grep.exitCode() <= 1;
    });
}
