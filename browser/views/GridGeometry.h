// Where the grid view puts its pictures: how many per row and how many rows
// for a window width and the row-size slider, the centring margin, and each
// picture's square and name strip within its row. Pure geometry in points.
#pragma once

#include <QRect>

// The grid table's fixed number of columns.
inline constexpr long kGridMaxColumns = 100;

// The side of a picture's square: the row size less the name strip.
long gridSquareSide(long rowSize);

// The margin m that centres the columns in a clip view `clipWidth` wide
// (horizontal spacing 2m); 0 for a clip view of 100 points or less.
long gridCentringMargin(long clipWidth, long rowSize, long thumbsPerRow);

// The picture's square in its row (x from the grid's left edge, y from the
// row's top), and the strip below it that shows its name.
QRect gridPictureSquare(long column, long rowSize, long margin);
QRect gridNameStrip(long column, long rowSize, long margin);
