// Where the grid view puts its pictures: how many per row and how many rows
// for a window width and the row-size slider, the centring margin, and each
// picture's square and name strip within its row. Pure geometry in points.
#pragma once

#include <QRect>

// The grid's columns in use and its rows for `displayCount` pictures.
struct GridLayoutCounts {
    long thumbsPerRow = 1;
    long numberOfRows = 0;
};

// The room the info panel takes beside the grid when it is shown.
inline constexpr long kInfoPanelWidth = 298;
// The grid table's fixed number of columns.
inline constexpr long kGridMaxColumns = 100;

// From the window content's width, whether the info panel shows, the row
// size R (slider 120..800) and the picture count: (width - 10 - panel - 16)
// / (R - 35) columns, between 1 and 100.
GridLayoutCounts gridLayoutCounts(double contentWidth, bool infoPanelShown, long rowSize, long displayCount);

// The side of a picture's square: the row size less the name strip.
long gridSquareSide(long rowSize);

// The margin m that centres the columns in a clip view `clipWidth` wide
// (horizontal spacing 2m); 0 for a clip view of 100 points or less.
long gridCentringMargin(long clipWidth, long rowSize, long thumbsPerRow);

// The display index of the cell at (row, column), or -1 for a column beyond
// the columns in use or a negative cell.
long gridPictureIndex(long row, long column, long thumbsPerRow);

// The picture's square in its row (x from the grid's left edge, y from the
// row's top), and the strip below it that shows its name.
QRect gridPictureSquare(long column, long rowSize, long margin);
QRect gridNameStrip(long column, long rowSize, long margin);
