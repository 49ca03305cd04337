/*
 * Turns a symbol name and a tint into an icon, resolves colour roles against a palette, and
 * translates private-use code points into symbol names. ToolsSymbolIcon hands three names to the
 * shared icon helpers; for the others it picks a draw function, which paints on a transparent
 * square pixmap. The draw functions share one pen, so the symbols drawn here keep the same line
 * weight. The names SymbolNameForGlyph returns can be passed straight to ToolsSymbolIcon.
 */
#include "tools/look/ToolsSymbols.h"

#include "ui/Appearance.h"
#include "ui/Symbols.h"

#include <QPainter>

#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QRegularExpression>
#include <cmath>

namespace {

// Side of the pixmap in pixels. The folder, drive, squares, pencil and arrow use absolute
// coordinates on this 48-unit grid, so changing the size alone would not scale them.
constexpr int kSize = 48;
constexpr qreal kStroke = 3.5;

QPen pen(const QColor& tint) {
    return QPen(tint, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Inset by a whole stroke: the ring runs from 3.5 to 44.5, and half the pen width takes its outer
// edge to 46.25, so antialiasing is not cut off at the pixmap's border.
const QRectF kRing(kStroke, kStroke, kSize - 2 * kStroke, kSize - 2 * kStroke);

// Two digits get a smaller font (20 pixels instead of 26) to stay inside the ring. The text takes
// its colour from the pen set for the ring.
void drawNumberCircle(QPainter& p, const QColor& tint, const QString& number) {
    p.setPen(pen(tint));
    p.drawEllipse(kRing);
    QFont font;
    font.setPixelSize(number.size() > 1 ? 20 : 26);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, number);
}

void drawXmarkFill(QPainter& p, const QColor& tint) {
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(kRing);
    // Clear erases what the pen covers, so the cross becomes a transparent hole in the disc and
    // the black is never seen. The mode stays set on the painter, so the cross has to come last.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(pen(Qt::black));
    p.drawLine(QPointF(kSize * 0.35, kSize * 0.35), QPointF(kSize * 0.65, kSize * 0.65));
    p.drawLine(QPointF(kSize * 0.65, kSize * 0.35), QPointF(kSize * 0.35, kSize * 0.65));
}

void drawSeal(QPainter& p, const QColor& tint) {
    QPainterPath seal;
    const QPointF centre(kSize / 2.0, kSize / 2.0);
    // 24 points, 15 degrees apart, alternate between radius 22.08 (even) and 19.2 (odd), which
    // gives an edge with 12 bumps. With half the stroke the outer points reach 23.83 from the
    // centre, just inside the 24 available.
    for (int i = 0; i < 24; ++i) {
        const qreal radius = (i % 2 ? 0.40 : 0.46) * kSize;
        const qreal angle = i * 3.14159265 / 12;
        const QPointF point = centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        if (i == 0)
            seal.moveTo(point);
        else
            seal.lineTo(point);
    }
    seal.closeSubpath();
    p.setPen(pen(tint));
    p.drawPath(seal);
    QPainterPath check;
    check.moveTo(kSize * 0.33, kSize * 0.52);
    check.lineTo(kSize * 0.45, kSize * 0.64);
    check.lineTo(kSize * 0.67, kSize * 0.38);
    p.drawPath(check);
}

void drawFolder(QPainter& p, const QColor& tint) {
    QPainterPath folder;
    folder.moveTo(6, 12);
    folder.lineTo(19, 12);
    folder.lineTo(23, 17);
    folder.lineTo(42, 17);
    folder.lineTo(42, 38);
    folder.lineTo(6, 38);
    folder.closeSubpath();
    p.setPen(pen(tint));
    p.drawPath(folder);
}

// The question mark is centred in the folder's body below the tab (x 6 to 42, y 17 to 38) and uses
// the pen drawFolder leaves set.
void drawQuestionFolder(QPainter& p, const QColor& tint) {
    drawFolder(p, tint);
    QFont font;
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(6, 17, 36, 21), Qt::AlignCenter, QStringLiteral("?"));
}

void drawDrive(QPainter& p, const QColor& tint) {
    p.setPen(pen(tint));
    p.drawRoundedRect(QRectF(5, 14, 38, 20), 5, 5);
    // The brush is set only after the outline is drawn; set earlier, it would fill the whole case
    // and hide the light.
    p.setBrush(tint);
    p.drawEllipse(QPointF(35, 24), 1.5, 1.5);
}

void drawSquares(QPainter& p, const QColor& tint) {
    p.setPen(pen(tint));
    p.drawRoundedRect(QRectF(6, 14, 24, 24), 4, 4);
    p.drawRoundedRect(QRectF(16, 6, 24, 24), 4, 4);
}

void drawPencil(QPainter& p, const QColor& tint) {
    p.setPen(pen(tint));
    QPainterPath pencil;
    pencil.moveTo(10, 38);
    pencil.lineTo(13, 28);
    pencil.lineTo(32, 9);
    pencil.lineTo(39, 16);
    pencil.lineTo(20, 35);
    pencil.closeSubpath();
    p.drawPath(pencil);
}

// The two directions mirror each other: the tip is at y 40 or 8, and the wings start 12 units back
// from it and 12 to each side, so the head opens at 45 degrees either way.
void drawArrow(QPainter& p, const QColor& tint, bool down) {
    p.setPen(pen(tint));
    const qreal tip = down ? 40 : 8;
    const qreal base = down ? 8 : 40;
    const qreal wing = down ? 28 : 20;
    p.drawLine(QPointF(24, base), QPointF(24, tip));
    p.drawLine(QPointF(12, wing), QPointF(24, tip));
    p.drawLine(QPointF(36, wing), QPointF(24, tip));
}

}  // namespace

QIcon ToolsSymbolIcon(const QString& name, const QColor& tint) {
    if (name == QLatin1String("checkmark.circle")) return SymbolIcon(name, tint);
    if (name == QLatin1String("checkmark.circle.fill")) return CheckmarkCircleFillIcon(tint);
    if (name == QLatin1String("circle")) return CircleIcon(tint);

    // Accepts one or two digits, so "7.circle" and "12.circle" match but "123.circle" does not.
    // Static, so the pattern is built once.
    static const QRegularExpression numbered(QStringLiteral("^(\\d{1,2})\\.circle$"));
    const QRegularExpressionMatch number = numbered.match(name);
    using Draw = void (*)(QPainter&, const QColor&);
    // Stays null for a numbered circle, which needs the captured digits as an extra argument and
    // so does not fit the Draw signature. A name that is neither listed nor numbered returns
    // before a pixmap is made.
    Draw draw = nullptr;
    if (name == QLatin1String("xmark.circle.fill"))
        draw = drawXmarkFill;
    else if (name == QLatin1String("checkmark.seal"))
        draw = drawSeal;
    else if (name == QLatin1String("folder"))
        draw = drawFolder;
    else if (name == QLatin1String("questionmark.folder"))
        draw = drawQuestionFolder;
    else if (name == QLatin1String("externaldrive"))
        draw = drawDrive;
    else if (name == QLatin1String("square.on.square"))
        draw = drawSquares;
    else if (name == QLatin1String("pencil"))
        draw = drawPencil;
    else if (name == QLatin1String("arrow.down"))
        draw = [](QPainter& p, const QColor& t) { drawArrow(p, t, true); };
    else if (name == QLatin1String("arrow.up"))
        draw = [](QPainter& p, const QColor& t) { drawArrow(p, t, false); };
    else if (!number.hasMatch())
        return QIcon();

    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (draw)
        draw(painter, tint);
    else
        drawNumberCircle(painter, tint, number.captured(1));
    // The painter must let go of the pixmap before the icon takes a copy of it.
    painter.end();
    return QIcon(pixmap);
}

QColor ToolsColor(ToolsColorRole role, const QPalette& palette) {
    const bool dark = isRunningDarkMode(palette);
    switch (role) {
        case ToolsColorRole::Label:
            return labelColor(palette);
        case ToolsColorRole::Secondary:
            return secondaryLabelColor(palette);
        case ToolsColorRole::Disabled:
            return palette.color(QPalette::Disabled, QPalette::WindowText);
        case ToolsColorRole::Accent:
            return colorForButton(palette);
        case ToolsColorRole::Green:
            return systemGreenColor(palette);
        case ToolsColorRole::Red:
            return systemRedColor(palette);
        case ToolsColorRole::Brown:
            return dark ? QColor(172, 142, 104) : QColor(162, 132, 94);
        case ToolsColorRole::Orange:
            return dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
    }
    // Reached only by a role value outside the cases above; it is then shown as ordinary label
    // text.
    return labelColor(palette);
}

// Takes a whole code point: these values lie above 0xFFFF, so in a QString each is a surrogate
// pair that the caller has to combine first.
QString SymbolNameForGlyph(char32_t codePoint) {
    switch (codePoint) {
        case 0x100062:
            return QStringLiteral("checkmark.circle");
        case 0x100184:
            return QStringLiteral("xmark.circle.fill");
        case 0x100185:
            return QStringLiteral("checkmark.circle.fill");
        case 0x100216:
            return QStringLiteral("folder");
        case 0x100903:
            return QStringLiteral("externaldrive");
        case 0x1003ED:
            return QStringLiteral("square.on.square");
        default:
            return QString();
    }
}
