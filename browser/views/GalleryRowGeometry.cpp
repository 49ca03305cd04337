/*
 * Derives a gallery row's layout from its width: the width gives the column count, the count gives
 * the lines per column, and those give the height. rowHeight() and geometry() share the same
 * helpers, so the columns fit the row that was sized for them.
 */
#include "browser/views/GalleryRowGeometry.h"

#include <algorithm>

namespace gallery_row {

namespace {

constexpr int kFactLineCount = 14;  // five, five and four
constexpr int kLinesOfThreeBlocks = 5;
constexpr int kNameToFacts = 4;

// The room for the name and the facts: the row less the preview and the
// button column, with their margins.
int textWidth(int rowWidth) {
    return rowWidth - (kMargin + kPreviewEdge + kMargin) - (kMargin + kButtonWidth + kMargin);
}

// Rounds up, so two columns take 7 lines each and one takes 14. Three columns keep the blocks
// whole, so the longest block, 5 lines, decides.
int linesPerColumn(int columns) {
    return columns >= 3 ? kLinesOfThreeBlocks : (kFactLineCount + columns - 1) / columns;
}

}  // namespace

// Three columns need 590 pixels of text room, a row of 810; two need 390, a row of 610. A narrower
// row gets one column even if that does not fit.
int factColumnCount(int rowWidth) {
    const int room = textWidth(rowWidth);
    for (int columns = 3; columns > 1; --columns)
        if (columns * kFactColumnWidth + (columns - 1) * kFactColumnGap <= room) return columns;
    return 1;
}

// Three columns need 109 pixels and two need 143, less than the preview, so the row is 170 tall;
// one column needs 262 and makes it 282.
int rowHeight(int rowWidth) {
    const int facts = kNameHeight + kNameToFacts + linesPerColumn(factColumnCount(rowWidth)) * kFactLineHeight;
    return std::max(kPreviewEdge, facts) + 2 * kMargin;
}

Geometry geometry(const QRect& row) {
    Geometry g;
    g.preview = QRect(row.left() + kMargin, row.top() + kMargin, kPreviewEdge, kPreviewEdge);
    // QRect::right() is the last pixel inside, hence the extra 1.
    const int left = g.preview.right() + 1 + kMargin;
    const int width = std::max(1, textWidth(row.width()));
    g.name = QRect(left, row.top() + kMargin, width, kNameHeight);
    const int columns = factColumnCount(row.width());
    const int columnWidth = std::max(1, (width - (columns - 1) * kFactColumnGap) / columns);
    const int top = g.name.bottom() + 1 + kNameToFacts;
    for (int column = 0; column < columns; ++column)
        g.factColumns << QRect(left + column * (columnWidth + kFactColumnGap), top, columnWidth,
                               linesPerColumn(columns) * kFactLineHeight);
    return g;
}

QList<QList<FactLine>> factColumns(const QList<FactLine>& block1, const QList<FactLine>& block2,
                                   const QList<FactLine>& block3, int columnCount) {
    if (columnCount >= 3) return {block1, block2, block3};
    const QList<FactLine> lines = block1 + block2 + block3;
    const int columns = std::max(1, columnCount);
    // Without lines this is 0, but the loop below then never runs.
    const int perColumn = int((lines.size() + columns - 1) / columns);
    QList<QList<FactLine>> split;
    for (int first = 0; first < lines.size(); first += perColumn) split << lines.mid(first, perColumn);
    return split;
}

}  // namespace gallery_row
