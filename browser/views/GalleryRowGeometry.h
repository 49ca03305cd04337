// Where a gallery row puts its parts. The fourteen fact lines go, in block
// order, into as many columns as the row's width gives room for: the three
// blocks side by side on a wide row, two columns on a narrower one, and one
// column on a narrow one, whose row grows to hold it. Every row of a view has
// the same height. Pure geometry in pixels.
#pragma once

#include "browser/views/GalleryFacts.h"

#include <QList>
#include <QRect>

namespace gallery_row {

inline constexpr int kPreviewEdge = 150;
inline constexpr int kMargin = 10;
inline constexpr int kButtonWidth = 30;
inline constexpr int kButtonHeight = 26;
inline constexpr int kButtonGap = 6;
inline constexpr int kNameHeight = 20;
inline constexpr int kNamePointSize = 12;
inline constexpr int kFactPointSize = 11;
inline constexpr int kFactLineHeight = 17;
// The room a fact column takes, and the space between two.
inline constexpr int kFactColumnWidth = 190;
inline constexpr int kFactColumnGap = 10;

// How many fact columns a row `rowWidth` wide shows: 3, 2 or 1.
int factColumnCount(int rowWidth);
// The height of every row of a view whose rows are `rowWidth` wide.
int rowHeight(int rowWidth);

struct Geometry {
    QRect preview;
    QRect name;
    QList<QRect> factColumns;  // left to right, each as tall as its lines
};
Geometry geometry(const QRect& row);

// The blocks' lines in the columns: the three blocks as they are, or all
// lines in block order, split as evenly as the columns allow.
QList<QList<FactLine>> factColumns(const QList<FactLine>& block1, const QList<FactLine>& block2,
                                   const QList<FactLine>& block3, int columnCount);

}  // namespace gallery_row
