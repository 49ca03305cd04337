#pragma once

// Where a pop-up opened from a button goes: below the button, its left
// edge on the button's, unless that runs off the screen; then it takes
// the button's right edge, or opens above the button, and stays on the
// screen in any case.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// `anchor` and `screen` in global coordinates.
QPoint PopUpOriginBelow(const QRect& anchor, const QSize& popUp, const QRect& screen);
// The same for a button on screen (its screen's available area).
QPoint PopUpOriginBelow(const QWidget* button, const QSize& popUp);
