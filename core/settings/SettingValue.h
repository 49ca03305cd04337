#pragma once

// Safe readers for stored setting values. A settings file can hold any type
// under any key (hand-edited, written by an older version, damaged); these
// convert what can be converted and otherwise give the fallback, so a
// reader never crashes and never sees garbage.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace settings {

// Numbers and booleans convert; a string converts when it reads as a
// number. Reals are truncated; NaN, infinities and out-of-range values give
// the fallback.
qint64 toInt(const QVariant& value, qint64 fallback = 0);
double toDouble(const QVariant& value, double fallback = 0.0);
// Numbers are true when non-zero; strings "YES"/"true"/"y"/"t" and
// "NO"/"false"/"n"/"f" (any case) or a number.
bool toBool(const QVariant& value, bool fallback = false);
// Strings as they are; numbers and booleans in their text form.
QString toString(const QVariant& value, const QString& fallback = {});
// A date, or an ISO 8601 string.
QDateTime toDateTime(const QVariant& value, const QDateTime& fallback = {});

}  // namespace settings
