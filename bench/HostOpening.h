#pragma once

// The staged host run as a whole process on a project, alone (open, quit)
// and opening Lumora's window over it (open, the menu command, Done, quit),
// the two taking turns so that a busy spell of the machine slows both alike.

#include <QString>
#include <QStringList>

#include <optional>

struct HostOpeningCost {
    double aloneMs = 0;     // median wall time of the host alone
    double withMs = 0;      // median wall time with the window opened and closed
    double extraMs = 0;     // median of the pairs' differences
    double extraCpuMs = 0;  // the same in user and system time
    int pairs = 0;
};

// `pairs` runs of each, every run with the same fresh settings, cache and
// data folders under `home`. None when a run fails.
std::optional<HostOpeningCost> measureHostOpening(const QString& host, const QString& project, const QString& home,
                                                  int pairs);

// The file-status calls that opening the window adds to the host's own
// (strace's count of stat, lstat, fstat, newfstatat and statx over the whole
// process); none without strace.
std::optional<long> hostOpeningExtraStatCalls(const QString& host, const QString& project, const QString& home);

// The system's load averages over 1, 5 and 15 minutes: "2.10/1.85/1.40".
QString loadAverages();
