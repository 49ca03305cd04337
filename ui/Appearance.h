// Colours and small symbols shared by the controls: the accent colour of
// chosen controls, the label colour, and the round check symbols.
#pragma once

#include <QColor>
#include <QIcon>

class QPalette;

// The palette's window colour is dark.
bool isRunningDarkMode(const QPalette& palette);
// Accent colour of a chosen control: blue on light windows, cyan on dark.
QColor colorForButton(const QPalette& palette);
// Colour of ordinary text.
QColor labelColor(const QPalette& palette);

// A filled disc with a check mark cut out of it, in `tint` ("checkmark.circle.fill").
QIcon CheckmarkCircleFillIcon(const QColor& tint);
// An empty ring in `tint` ("circle").
QIcon CircleIcon(const QColor& tint);
