#pragma once

// Where the main window opens: the stored size, limited to the room the
// screen has for windows and never below the window's minimum, centred in
// that room with its title bar on the screen.

#include <QMargins>
#include <QRect>
#include <QSize>

// A stored length as whole pixels within [minimum, maximum]: clamped while
// still a double, so any stored number converts safely. Not a finite
// positive number: `fallback`, clamped the same way.
int FittedLength(double stored, int minimum, int maximum, int fallback);

// The window's inner geometry (what QWidget::setGeometry takes) for a stored
// size on a screen whose available area is `available`, when the window
// manager adds `frame` around it.
QRect FittedWindowGeometry(double storedWidth, double storedHeight, const QSize& minimum, const QSize& fallback,
                           const QRect& available, const QMargins& frame);
