/*
 * Chooses colours from the palette handed in and paints the round symbols. The dark test on the
 * window colour decides the accent, while the contrast functions work on any two colours and need
 * no palette. The symbols are drawn on a transparent square pixmap within shared bounds, so the
 * disc and the ring line up when one replaces the other.
 */
#include "ui/Appearance.h"

#include "ui/Symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMarkSymbolSize = 32;  // drawn large; the icon scales it down
constexpr qreal kMarkStroke = 2.5;

QPixmap BlankSymbol() {
    QPixmap pixmap(kMarkSymbolSize, kMarkSymbolSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QRectF SymbolBounds() {
    const qreal inset = kMarkStroke;
    return QRectF(inset, inset, kMarkSymbolSize - 2 * inset, kMarkSymbolSize - 2 * inset);
}
}  // namespace

bool isRunningDarkMode(const QPalette& palette) {
    // Lightness runs from 0 to 255, so 127 still counts as dark and 128 as light.
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor colorForButton(const QPalette& palette) {
    // System cyan as dark windows draw it; system blue on light ones.
    return isRunningDarkMode(palette) ? QColor(0x64, 0xD2, 0xFF) : QColor(0x00, 0x7A, 0xFF);
}

QColor labelColor(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}

namespace {
double relativeLuminance(const QColor& colour) {
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}
}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& ground, double ratio) {
    const QColor black(Qt::black), white(Qt::white);
    const QColor away = contrastRatio(black, ground) >= contrastRatio(white, ground) ? black : white;
    // In tenths, at most to black or white, which reads on any ground at 4.5:1.
    QColor shown = colour;
    // Each step blends from the original colour, not from the last result, so step 3 is 30 % of
    // the way. A colour that already reaches the ratio is returned unchanged.
    for (int step = 1; step <= 10 && contrastRatio(shown, ground) < ratio; ++step)
        shown = blendedColor(colour, away, step / 10.0);
    return shown;
}

QIcon CheckmarkCircleFillIcon(const QColor& tint) {
    QPixmap pixmap = BlankSymbol();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawEllipse(SymbolBounds());

    // The check mark is cut out so it shows whatever lies behind the symbol.
    QPainterPath check;
    check.moveTo(kMarkSymbolSize * 0.30, kMarkSymbolSize * 0.52);
    check.lineTo(kMarkSymbolSize * 0.44, kMarkSymbolSize * 0.66);
    check.lineTo(kMarkSymbolSize * 0.70, kMarkSymbolSize * 0.36);
    // Clear mode erases the pixels under the stroke, so the pen's black never shows; only its
    // width and round ends matter.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(QPen(Qt::black, kMarkStroke * 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(check);
    painter.end();
    return QIcon(pixmap);
}

QIcon CircleIcon(const QColor& tint) {
    QPixmap pixmap = BlankSymbol();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tint, kMarkStroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(SymbolBounds());
    painter.end();
    return QIcon(pixmap);
}
