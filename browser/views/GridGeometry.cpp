/*
 * Computes the grid's squares, name strips and centring margin by plain arithmetic; at row size
 * 240 the square spans 2 to 207 and the strip 209 to 235.
 */
#include "browser/views/GridGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kNameStripHeight = 26;
constexpr long kSquareTop = 2;

}  // namespace

long gridSquareSide(long rowSize) {
    return std::max<long>(rowSize - 35, 1);
}

// Shares the spare width among both sides of each picture: 900 wide with four squares of 205
// leaves 80, so 10 a side. Squares wider than the view give 0.
long gridCentringMargin(long clipWidth, long rowSize, long thumbsPerRow) {
    if (clipWidth <= 100 || thumbsPerRow < 1) return 0;
    return std::max<long>((clipWidth - gridSquareSide(rowSize) * thumbsPerRow) / (2 * thumbsPerRow), 0);
}

QRect gridPictureSquare(long column, long rowSize, long margin) {
    const long side = gridSquareSide(rowSize);
    return QRect(int(margin + column * (side + 2 * margin)), int(kSquareTop), int(side), int(side));
}

QRect gridNameStrip(long column, long rowSize, long margin) {
    const QRect square = gridPictureSquare(column, rowSize, margin);
    return QRect(square.left(), square.bottom() + 1 + 2, square.width(), int(kNameStripHeight));
}
