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

// The contrast ratio of two colours as readability guidelines measure it:
// 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);
// `colour`, darkened on a light ground or lightened on a dark one as far as
// it takes to read on `ground` at `ratio` (4.5:1 for ordinary text).
QColor readableOn(const QColor& colour, const QColor& ground, double ratio = 4.5);

// A filled disc with a check mark cut out of it, in `tint` ("checkmark.circle.fill").
QIcon CheckmarkCircleFillIcon(const QColor& tint);
// An empty ring in `tint` ("circle").
QIcon CircleIcon(const QColor& tint);
