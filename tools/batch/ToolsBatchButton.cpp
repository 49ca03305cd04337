/*
 * Keeps the title as given and passes the base button a copy in which each symbol is replaced by
 * blank room. Painting lets the base draw that copy, then walks the original title and puts an
 * icon over each gap. Both passes must use the same room, or the icons drift from their gaps.
 */
#include "tools/batch/ToolsBatchButton.h"

#include "tools/look/ToolsSymbols.h"

#include <QPainter>

namespace {

// Room for a symbol in the drawn text: two figure spaces.
const QString kSymbolRoom = QStringLiteral("\u2007\u2007");

bool isSymbol(char32_t c) {
    // Compares whole code points, which is why titles go through toUcs4: such a character takes
    // two QChars in a QString.
    return c >= 0xF0000;
}

}  // namespace

ToolsBatchButton::ToolsBatchButton(const QString& title, QWidget* parent) : CustomRoundedButton(QString(), parent) {
    setTitle(title);
}

void ToolsBatchButton::setTitle(const QString& title) {
    title_ = title;
    QString drawn;
    for (char32_t c : title.toUcs4()) drawn += isSymbol(c) ? kSymbolRoom : QString::fromUcs4(&c, 1);
    CustomRoundedButton::setTitle(drawn);
}

void ToolsBatchButton::paintEvent(QPaintEvent* event) {
    CustomRoundedButton::paintEvent(event);
    const QFontMetricsF metrics(titleFont());
    // Where the text starts when it is centred in the button.
    const qreal left = (width() - metrics.horizontalAdvance(text())) / 2;
    const qreal side = metrics.height() * 0.8;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(look().opacity);
    QString before;
    for (char32_t c : title_.toUcs4()) {
        if (!isSymbol(c)) {
            before += QString::fromUcs4(&c, 1);
            continue;
        }
        // Centres the icon in its gap: a gap 20 wide and a side of 16 leave 2 on each side.
        const qreal x = left + metrics.horizontalAdvance(before) + (metrics.horizontalAdvance(kSymbolRoom) - side) / 2;
        const QIcon icon = ToolsSymbolIcon(SymbolNameForGlyph(c), look().title);
        icon.paint(&painter, QRectF(x, (height() - side) / 2, side, side).toRect());
        // Keeps the measured text equal to the drawn one, so a second symbol lands on its own gap.
        before += kSymbolRoom;
    }
}
