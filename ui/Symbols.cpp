/*
 * Supplies the light and dark colour pairs and paints the symbol images with QPainter, so no image
 * file is loaded. A palette-based colour goes through pick, which tests the palette at the time of
 * the call, so a colour kept by a caller does not follow a later change of look. The icons are
 * painted on a transparent square, with the marks placed at fractions of kSymbolSize. TintedPixmap
 * recolours an icon through its alpha, and DisplayableSymbols swaps characters by table for places
 * that take only text.
 */
#include "ui/Symbols.h"

#include "ui/Appearance.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace {
constexpr int kSymbolSize = 48;  // drawn large; the icon scales it down
constexpr qreal kStroke = 3.5;

struct SymbolGlyph {
    char32_t privateUse;
    char32_t glyph;
};

// Glyphs of the fonts the set-up installs (DejaVu, Symbola) that say the same.
constexpr SymbolGlyph kSymbolGlyphs[] = {
    {0x100215, U'▸'}, {0x100902, U'⛁'}, {0x102BA8, U'⤢'}, {0x101461, U'∠'}, {0x1003C5, U'▦'},
    {0x100765, U'◐'}, {0x1009F9, U'⊞'}, {0x1007C0, U'↔'}, {0x100BED, U'≡'}, {0x10039A, U'▭'},
    {0x100184, U'✗'}, {0x100185, U'✓'}, {0x10012F, U'▶'}, {0x101667, U'◑'}, {0x10042B, U'◷'},
    {0x1001BF, U'★'}, {0x100062, U'✓'}, {0x100216, U'▸'}, {0x100903, U'⛁'}, {0x1003ED, U'⧉'},
};

QColor pick(const QPalette& palette, QColor light, QColor dark) {
    return isRunningDarkMode(palette) ? dark : light;
}

QPen markPen(const QColor& tint) {
    return QPen(tint, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The pen is centred on the ellipse, so the ring is inset to keep its outer half inside the
// pixmap. With a stroke of 3.5 the ellipse is 48 - 7 = 41 wide and its outer edge stays 1.75 from
// the border.
void drawRing(QPainter& painter, const QColor& tint) {
    painter.setPen(markPen(tint));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = kStroke;
    painter.drawEllipse(QRectF(inset, inset, kSymbolSize - 2 * inset, kSymbolSize - 2 * inset));
}

// Sets no brush and so relies on drawRing having left Qt::NoBrush; with a brush set, drawPath
// would fill the open tick as a triangle.
void drawCheckmark(QPainter& painter, const QColor& tint) {
    QPainterPath check;
    check.moveTo(kSymbolSize * 0.31, kSymbolSize * 0.52);
    check.lineTo(kSymbolSize * 0.44, kSymbolSize * 0.65);
    check.lineTo(kSymbolSize * 0.69, kSymbolSize * 0.36);
    painter.setPen(markPen(tint));
    painter.drawPath(check);
}

// The bar ends at y = 26.88, plus 1.75 for its round cap, and the dot starts at 34.08 - 2.275 =
// 31.8, which leaves a gap of about 3. The dot is filled without a pen, as an outline would
// enlarge it.
void drawExclamationMark(QPainter& painter, const QColor& tint) {
    painter.setPen(markPen(tint));
    painter.drawLine(QPointF(kSymbolSize * 0.5, kSymbolSize * 0.27), QPointF(kSymbolSize * 0.5, kSymbolSize * 0.56));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawEllipse(QPointF(kSymbolSize * 0.5, kSymbolSize * 0.71), kStroke * 0.65, kStroke * 0.65);
}
}  // namespace

QColor systemGreenColor(const QPalette& p) {
    return pick(p, QColor(52, 199, 89), QColor(48, 209, 88));
}
QColor systemYellowColor(const QPalette& p) {
    return pick(p, QColor(255, 204, 0), QColor(255, 214, 10));
}
QColor systemRedColor(const QPalette& p) {
    return pick(p, QColor(255, 59, 48), QColor(255, 69, 58));
}
QColor systemBlueColor() {
    return QColor(0x00, 0x7A, 0xFF);
}

QColor secondaryLabelColor(const QPalette& p) {
    return pick(p, QColor(0, 0, 0, 128), QColor(255, 255, 255, 140));
}

QColor separatorColor(const QPalette& p) {
    return pick(p, QColor(0, 0, 0, 26), QColor(255, 255, 255, 26));
}

QColor controlBackgroundColor(const QPalette& p) {
    return pick(p, QColor(Qt::white), QColor(30, 30, 30));
}

// Mixes each channel on its own, alpha included: from alpha 0 to alpha 1 at 0.25 gives 0.25. The
// fraction is not clamped, so it has to lie between 0 and 1 for the result to lie between the two
// colours.
QColor blendedColor(const QColor& from, const QColor& to, qreal fraction) {
    const auto mix = [fraction](qreal a, qreal b) { return a + (b - a) * fraction; };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
}

QIcon SymbolIcon(const QString& name, const QColor& tint) {
    const bool check = name == QLatin1String("checkmark.circle");
    const bool exclamation = name == QLatin1String("exclamationmark.circle");
    if (!check && !exclamation) return QIcon();

    QPixmap pixmap(kSymbolSize, kSymbolSize);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawRing(painter, tint);
    if (check)
        drawCheckmark(painter, tint);
    else
        drawExclamationMark(painter, tint);
    painter.end();
    return QIcon(pixmap);
}

QIcon ArrowIcon(bool up) {
    QPixmap pixmap(kSymbolSize, kSymbolSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!up) {  // the same arrow, mirrored
        // Together these map y to 48 - y, so the tip at 9.6 lands at 38.4.
        painter.translate(0, kSymbolSize);
        painter.scale(1, -1);
    }
    painter.setPen(QPen(Qt::black, kStroke * 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal middle = kSymbolSize * 0.5;
    painter.drawLine(QPointF(middle, kSymbolSize * 0.2), QPointF(middle, kSymbolSize * 0.8));
    QPainterPath head;
    head.moveTo(kSymbolSize * 0.27, kSymbolSize * 0.43);
    head.lineTo(middle, kSymbolSize * 0.2);
    head.lineTo(kSymbolSize * 0.73, kSymbolSize * 0.43);
    painter.drawPath(head);
    painter.end();
    return QIcon(pixmap);
}

QPixmap TintedPixmap(const QIcon& icon, const QSize& size, const QColor& tint, qreal devicePixelRatio) {
    QPixmap pixmap = icon.pixmap(size, devicePixelRatio);
    if (pixmap.isNull()) return pixmap;
    QPainter painter(&pixmap);
    // SourceIn takes the colour from the tint and multiplies its alpha by that of the pixel
    // already there, so smooth edges stay smooth.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), tint);
    painter.end();
    return pixmap;
}

QString DisplayableSymbols(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    // Goes by code point, since the private-use codes in the table lie above 0xFFFF and take two
    // UTF-16 units each; a loop over QChar would find no match.
    for (const char32_t c : text.toUcs4()) {
        char32_t drawn = c;
        for (const SymbolGlyph& symbol : kSymbolGlyphs) {
            if (symbol.privateUse == c) drawn = symbol.glyph;
        }
        shown += QString::fromUcs4(&drawn, 1);
    }
    return shown;
}
