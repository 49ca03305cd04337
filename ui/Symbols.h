// The system colours the window's own controls use and the few symbol images
// they draw, painted here so they look the same on every desktop theme.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QPalette;

// Fixed colours that follow the palette's light or dark look.
QColor systemGreenColor(const QPalette& palette);
QColor systemYellowColor(const QPalette& palette);
QColor systemRedColor(const QPalette& palette);
QColor systemBlueColor();
QColor secondaryLabelColor(const QPalette& palette);
QColor separatorColor(const QPalette& palette);
QColor controlBackgroundColor(const QPalette& palette);

// "a blended b by fraction": the colour `fraction` of the way from `from` to `to`.
QColor blendedColor(const QColor& from, const QColor& to, qreal fraction);

// A symbol image by name, drawn as a ring with its mark in `tint`.
// Known names: "checkmark.circle", "exclamationmark.circle"; any other name
// gives a null icon.
QIcon SymbolIcon(const QString& name, const QColor& tint);

// An arrow pointing up or down on a clear ground, as a template image: the
// sort-order button's symbol, which a tint keeps legible.
QIcon ArrowIcon(bool up);

// `icon` as a template image: its shape filled with `tint`.
QPixmap TintedPixmap(const QIcon& icon, const QSize& size, const QColor& tint, qreal devicePixelRatio = 1.0);

// `text` with each private-use symbol character (the system symbols the texts
// carry) replaced by a character of the installed fonts that says the same;
// other characters are kept. For texts drawn where no symbol image can go.
QString DisplayableSymbols(const QString& text);
