/*
 * Decides when a batch redraws its progress line and words it.
 */
#include "tools/relink/RelinkProgress.h"

#include <cmath>

bool RelinkProgressIsDue(qint64 processed, qint64 total) {
    return total > 0 && processed > 0 && (processed % 5 == 0 || processed == total);
}

bool RelinkProgressIsDueSince(qint64 shown, qint64 processed, qint64 total) {
    // Integer division finds a crossed multiple of five: from 3 to 11 is due (0 to 2), from 6 to 9
    // is not (1 to 1).
    return total > 0 && processed > shown && (processed / 5 > shown / 5 || processed == total);
}

QString RelinkProgressText(qint64 processed, qint64 total) {
    const qint64 percent = total > 0 ? std::llround(100.0 * double(processed) / double(total)) : 0;
    return QStringLiteral("Relinking\u2026 %1%").arg(percent);
}
