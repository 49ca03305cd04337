#pragma once

// Recovery of what an interrupted move, copy or collect left in a folder.
// A batch runs it on its destination folder before it writes there.
//
// - An empty file claiming a name on a volume without no-replace renames
//   (its note ".lumora-<token>.claim" says so, and no process holds the
//   note's lock) is never left to pass for a picture: the complete copy that
//   was to take the name takes it, or the empty claim is removed. This runs
//   first.
// - A file set aside while it was being replaced or moved
//   (".lumora-<token>-<name>.old") is put back under its name when that name
//   is free; otherwise it stays hidden and is reported.
// - An unfinished copy (".lumora-<token>.part") is removed once it is
//   abandoned: no process holds the lock its writer takes (flock) and it has
//   not changed for `partAge` (its change time; a writer's lock is released
//   just before its file is renamed into place, and the age covers that).
//
// Only regular files and symbolic links with exactly these names are
// touched; links are never followed. Pure file work, no interface: safe on a
// background thread.

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

inline constexpr std::chrono::seconds kAbandonedPartAge{15 * 60};

// Paths a box links now: such a leftover is left where it is (a box may have
// been pointed at a file parked under a hidden name).
using LinkedPathTest = std::function<bool(const QString& path)>;

// One line for the user per leftover put back, removed or found and kept.
QStringList RecoverTransferLeftovers(const QString& folder, std::chrono::seconds partAge = kAbandonedPartAge,
                                     const LinkedPathTest& linked = {});
