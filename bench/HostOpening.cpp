/*
 * Measures what opening the window costs by running the host as a child process, once alone and
 * once with the window opened and closed. Both entry points build one environment and the same two
 * argument lists, and hand them to a common runner that spawns, waits and reads the child's
 * resource usage. The timing path takes medians over alternating pairs, while the counting path
 * puts strace in front of the same command and parses its summary. A run that fails makes the
 * whole measurement empty rather than partial.
 */
#include "bench/HostOpening.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

namespace {

const QString kMenuCommand = QStringLiteral("Norvel Lumora…");

// The times are filled in once the child has been waited for, whatever its exit code, so check ok
// before using them.
struct ChildRun {
    bool ok = false;
    double wallMs = 0;
    double cpuMs = 0;
};

// The host's environment as a user's own, offscreen, with its settings,
// cache and data folders under `home`.
std::vector<QByteArray> hostEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    // bench_rebuild sets this variable in its own process, and the children would otherwise
    // inherit it.
    env.remove(QStringLiteral("LUMORA_CONFIG_DIR"));
    std::vector<QByteArray> entries;
    for (const QString& entry : env.toStringList()) entries.push_back(entry.toLocal8Bit());
    return entries;
}

// Runs `program` (looked up on PATH when it names no folder) with an
// argument vector, its output thrown away, and times it to its end.
ChildRun runChild(const QStringList& arguments, const std::vector<QByteArray>& environment) {
    std::vector<QByteArray> args;
    for (const QString& a : arguments) args.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    // These pointers lead into the buffers of args, which is therefore filled first and has to
    // outlive the spawn. The environment is copied below for the same use, since its const entries
    // give no writable pointers.
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env = environment;
    std::vector<char*> envp;
    for (QByteArray& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    QElapsedTimer timer;
    // Started before the spawn, so the wall time includes creating the process.
    timer.start();
    pid_t pid = 0;
    // Returns an error number directly instead of setting errno, so anything but 0 means that no
    // child was started.
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so the CPU time of earlier runs does not add up
    // in it.
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallMs = double(timer.nsecsElapsed()) / 1e6;
    // Seconds and microseconds both become milliseconds: 1 s and 250000 µs give 1000 + 250 = 1250.
    run.cpuMs = (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

QStringList aloneArguments(const QString& host, const QString& project) {
    return {host, QStringLiteral("--project"), project, QStringLiteral("--quit")};
}

QStringList withWindowArguments(const QString& host, const QString& project) {
    return {host,
            QStringLiteral("--project"),
            project,
            QStringLiteral("--invoke"),
            kMenuCommand,
            QStringLiteral("--click"),
            QStringLiteral("doneButton"),
            QStringLiteral("--quit")};
}

// Sorts its own copy, so the caller's run order is kept. An odd count takes the middle value, an
// even one the mean of the middle two: 4, 1, 3, 2 gives 2.5. Empty input gives 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// strace's count of the file-status calls of a whole run.
std::optional<long> statCallsOf(const QStringList& arguments, const std::vector<QByteArray>& environment,
                                const QString& home) {
    const QString report = home + QStringLiteral("/strace.txt");
    // Both runs of a comparison use this same path, so an old report must not be left to be read
    // as the new one.
    QFile::remove(report);
    QStringList traced = {QStringLiteral("strace"),
                          QStringLiteral("-f"),
                          QStringLiteral("-c"),
                          QStringLiteral("-o"),
                          report,
                          QStringLiteral("-e"),
                          QStringLiteral("trace=stat,lstat,fstat,newfstatat,statx")};
    // strace exits with the status of the program it traced, so this catches a failed host as well
    // as a strace that could not start.
    if (!runChild(traced + arguments, environment).ok) return std::nullopt;
    QFile file(report);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The last line: "100.00  seconds  usecs/call  calls  [errors]  total".
    for (const QByteArray& line : file.readAll().split('\n')) {
        // Runs of spaces collapse first, so the columns can be indexed. "100.00 0.012 3 4000 12
        // total" gives 4000, and the optional errors column comes after the calls and does not
        // shift them.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields.last() == "total") return fields[3].toLong();
    }
    return std::nullopt;
}

}  // namespace

std::optional<HostOpeningCost> measureHostOpening(const QString& host, const QString& project, const QString& home,
                                                  int pairs) {
    const std::vector<QByteArray> environment = hostEnvironment(home);
    std::vector<double> alone, with, extra, extraCpu;
    // One unmeasured pair first: the files and the host's libraries come into the page cache.
    for (int i = -1; i < pairs; ++i) {
        const ChildRun a = runChild(aloneArguments(host, project), environment);
        const ChildRun w = runChild(withWindowArguments(host, project), environment);
        if (!a.ok || !w.ok) return std::nullopt;
        if (i < 0) continue;
        alone.push_back(a.wallMs);
        with.push_back(w.wallMs);
        // Differences are taken within a pair, before any median. Alone 100, 200, 110 and with
        // 130, 235, 150 give 30, 35, 40 and so 35, where subtracting the two medians would give
        // 40.
        extra.push_back(w.wallMs - a.wallMs);
        extraCpu.push_back(w.cpuMs - a.cpuMs);
    }
    return HostOpeningCost{median(alone), median(with), median(extra), median(extraCpu), pairs};
}

std::optional<long> hostOpeningExtraStatCalls(const QString& host, const QString& project, const QString& home) {
    const std::vector<QByteArray> environment = hostEnvironment(home);
    const auto alone = statCallsOf(aloneArguments(host, project), environment, home);
    const auto with = statCallsOf(withWindowArguments(host, project), environment, home);
    if (!alone || !with) return std::nullopt;
    return *with - *alone;
}

QString loadAverages() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    // "2.10 1.85 1.40 3/512 4242" becomes "2.10/1.85/1.40"; the remaining fields are dropped.
    return fields.size() >= 3 ? QString::fromLatin1(fields[0] + '/' + fields[1] + '/' + fields[2])
                              : QStringLiteral("?");
}
