#pragma once

// The symbol images of the tools table: row states, found-file choices,
// the pencil and the sort arrow, drawn here so that they look the same on
// every desktop theme. Colour roles of the row display resolve to the
// light or dark colours of a palette.

#include "tools/look/ToolsColorRole.h"

#include <QColor>
#include <QIcon>
#include <QString>

class QPalette;

// A symbol by name in `tint`: "checkmark.circle", "checkmark.circle.fill",
// "xmark.circle.fill", "checkmark.seal", "circle", "%ld.circle", "folder",
// "questionmark.folder", "externaldrive", "square.on.square", "pencil", "arrow.down", "arrow.up".
// Any other name gives a null icon.
QIcon ToolsSymbolIcon(const QString& name, const QColor& tint);

QColor ToolsColor(ToolsColorRole role, const QPalette& palette);

// The private-use code points of the texts, named by the symbols they draw
// as; empty for any other character.
QString SymbolNameForGlyph(char32_t codePoint);
