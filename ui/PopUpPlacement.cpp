/*
 * Computes a pop-up's top left corner in global coordinates. Each axis is handled separately:
 * preferred side first, then the opposite side on overflow, then a clamp to the screen.
 */
#include "ui/PopUpPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

QPoint PopUpOriginBelow(const QRect& anchor, const QSize& popUp, const QRect& screen) {
    int x = anchor.left();
    // QRect's right() is the last column inside, hence the + 1. With an anchor at 900, 80 wide,
    // and a screen from 0 to 999, a pop-up 200 wide would end at 1100, so it moves to 980 - 200 =
    // 780.
    if (x + popUp.width() > screen.right() + 1) x = anchor.right() + 1 - popUp.width();
    int y = anchor.bottom() + 1;
    if (y + popUp.height() > screen.bottom() + 1) y = anchor.top() - popUp.height();
    // A pop-up wider or taller than the screen keeps its top left corner on it.
    x = std::max(screen.left(), std::min(x, screen.right() + 1 - popUp.width()));
    y = std::max(screen.top(), std::min(y, screen.bottom() + 1 - popUp.height()));
    return {x, y};
}

QPoint PopUpOriginBelow(const QWidget* button, const QSize& popUp) {
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QScreen* screen = button->screen();
    // With no screen to fit into, it goes directly below the button.
    if (!screen) return anchor.bottomLeft() + QPoint(0, 1);
    return PopUpOriginBelow(anchor, popUp, screen->availableGeometry());
}
