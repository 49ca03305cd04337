#pragma once

// The progress line every relinking batch shows: "Relinking… n%", advanced
// every fifth row and at the last one so a long batch does not repaint on
// every file.

#include <QString>

bool RelinkProgressIsDue(qint64 processed, qint64 total);
// The same for counts that may come in jumps: due when the count passed a
// fifth row since `shown` was drawn, or reached the last.
bool RelinkProgressIsDueSince(qint64 shown, qint64 processed, qint64 total);
QString RelinkProgressText(qint64 processed, qint64 total);
