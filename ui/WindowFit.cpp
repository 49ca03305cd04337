#include "ui/WindowFit.h"

#include <algorithm>
#include <cmath>

int FittedLength(double stored, int minimum, int maximum, int fallback) {
    maximum = std::max(minimum, maximum);
    const double value = std::isfinite(stored) && stored > 0 ? stored : static_cast<double>(fallback);
    return static_cast<int>(std::lround(std::clamp(value, static_cast<double>(minimum), static_cast<double>(maximum))));
}

QRect FittedWindowGeometry(double storedWidth, double storedHeight, const QSize& minimum, const QSize& fallback,
                           const QRect& available, const QMargins& frame) {
    const QSize room = available.size().shrunkBy(frame);
    const QSize size(FittedLength(storedWidth, minimum.width(), room.width(), fallback.width()),
                     FittedLength(storedHeight, minimum.height(), room.height(), fallback.height()));
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(available.center());
    // A window larger than the room (its minimum on a tiny screen) keeps its
    // top left corner, and so its title bar and close box, on the screen.
    outer.moveLeft(std::max(outer.left(), available.left()));
    outer.moveTop(std::max(outer.top(), available.top()));
    return outer.marginsRemoved(frame);
}
