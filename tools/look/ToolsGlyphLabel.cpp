/*
 * A label that draws text mixed with symbol characters, which it paints as icons in the text
 * colour. One walk splits the text into plain runs and symbols, and both measuring and painting
 * use it, so their widths must follow the same rules.
 */
#include "tools/look/ToolsGlyphLabel.h"

#include "tools/look/ToolsSymbols.h"

#include <QPainter>

namespace {

bool isPrivateUse(char32_t c) {
    // Covers the private use planes 15 and 16, not the older range at U+E000.
    return c >= 0xF0000;
}

// Walks the text as runs of plain text and single symbols.
template <typename TextRun, typename Symbol>
void walk(const QString& text, TextRun textRun, Symbol symbol) {
    QString run;
    // Symbols this high take two UTF-16 units, so the text is read as whole code points.
    // "\U00100184 Canceled" gives one symbol, then the run " Canceled".
    for (char32_t c : text.toUcs4()) {
        if (!isPrivateUse(c)) {
            run += QString::fromUcs4(&c, 1);
            continue;
        }
        if (!run.isEmpty()) textRun(run);
        run.clear();
        symbol(c);
    }
    if (!run.isEmpty()) textRun(run);
}

}  // namespace

ToolsGlyphLabel::ToolsGlyphLabel(QWidget* parent) : QLabel(parent) {}

void ToolsGlyphLabel::setTextColor(const QColor& color) {
    color_ = color;
    update();
}

int ToolsGlyphLabel::wholeTextWidth() const {
    const QFontMetrics metrics(font());
    int width = 0;
    walk(
        text(), [&](const QString& run) { width += metrics.horizontalAdvance(run); },
        [&](char32_t) { width += metrics.height(); });
    return width;
}

bool ToolsGlyphLabel::isCut() const {
    return !text().isEmpty() && wholeTextWidth() > width();
}

QSize ToolsGlyphLabel::sizeHint() const {
    return {wholeTextWidth() + 2, QFontMetrics(font()).height() + 2};
}

QSize ToolsGlyphLabel::minimumSizeHint() const {
    // Width 0 lets a layout shrink the label; the text is then shortened with an ellipsis.
    return {0, QFontMetrics(font()).height() + 2};
}

void ToolsGlyphLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    // Without a valid colour of its own the label follows the palette.
    const QColor color = color_.isValid() ? color_ : palette().color(QPalette::WindowText);
    painter.setPen(color);
    const QFontMetrics metrics(font());
    const int height = metrics.height();
    const int top = (this->height() - height) / 2;
    int x = 0;
    walk(
        text(),
        [&](const QString& run) {
            // Each run gets only the room left: in a label 100 wide with x at 20, it is cut to 80.
            const QString shown = metrics.elidedText(run, Qt::ElideRight, std::max(0, width() - x));
            painter.drawText(QRect(x, top, width() - x, height), Qt::AlignLeft | Qt::AlignVCenter, shown);
            x += metrics.horizontalAdvance(shown);
        },
        [&](char32_t c) {
            const QIcon icon = ToolsSymbolIcon(SymbolNameForGlyph(c), color);
            if (!icon.isNull()) icon.paint(&painter, QRect(x + 1, top + 1, height - 2, height - 2));
            // Moves on even when there is no icon, so the painted width still agrees with
            // wholeTextWidth().
            x += height;
        });
}
