/*
 * Paints the sample pictures in memory and returns them as QImage; nothing here touches a file.
 * Layers are painted from back to front, so the order of the drawing calls decides what covers
 * what. Most positions are fractions of the requested size, while boats, pier thickness, wave
 * strokes and the map grid use fixed pixel measures and do not scale. Harbour, portrait and map
 * are opaque RGB, the logo keeps an alpha channel and the stamp ends as 8-bit grey.
 */
#include "sample_art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace sample {

namespace {

// A new QImage has undefined pixels, so it is filled before anyone paints on it.
QImage blank(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(Qt::white);
    return image;
}

// The point is the middle of the deck line and size is half the boat's length; y grows downwards.
// With size 50 the deck is 100 wide, the hull reaches 17.5 below it and the sail 70 above. The
// painter's pen and brush stay changed on return.
void drawBoat(QPainter& p, QPointF at, qreal size, QColor hull) {
    QPainterPath shape;
    shape.moveTo(at + QPointF(-size, 0));
    shape.lineTo(at + QPointF(size, 0));
    shape.lineTo(at + QPointF(size * 0.7, size * 0.35));
    shape.lineTo(at + QPointF(-size * 0.7, size * 0.35));
    shape.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(hull);
    p.drawPath(shape);
    p.setBrush(QColor(250, 245, 230));
    p.drawPolygon(
        QPolygonF({at + QPointF(0, -size * 1.4), at + QPointF(0, -size * 0.1), at + QPointF(size * 0.8, -size * 0.1)}));
}

}  // namespace

QImage drawHarbour(int width, int height) {
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal horizon = height * 0.55;

    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(250, 200, 150));
    p.fillRect(QRectF(0, 0, width, horizon), sky);

    // The outer colour has alpha 0 and a gradient continues its last colour beyond the radius, so
    // filling the whole sky rectangle changes only the disc around the sun.
    QRadialGradient sun(width * 0.75, horizon * 0.8, height * 0.12);
    sun.setColorAt(0, QColor(255, 240, 180));
    sun.setColorAt(1, QColor(255, 200, 120, 0));
    p.fillRect(QRectF(0, 0, width, horizon), sun);

    QLinearGradient sea(0, horizon, 0, height);
    sea.setColorAt(0, QColor(30, 110, 150));
    sea.setColorAt(1, QColor(10, 40, 70));
    p.fillRect(QRectF(0, horizon, width, height - horizon), sea);

    p.setPen(QPen(QColor(255, 255, 255, 60), 2));
    // The remainders of 3 and 4 vary the start and end of the strokes. At height 600 the horizon
    // is 330 and the strokes run from y 342 to 589.5 in steps of 22.5.
    for (int i = 0; i < 12; ++i) {
        const qreal y = horizon + 12 + i * (height - horizon) / 12.0;
        p.drawLine(QPointF(width * 0.1 * (i % 3), y), QPointF(width * (0.4 + 0.05 * (i % 4)), y));
    }

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(QRectF(0, horizon - 10, width * 0.35, 20));
    for (int i = 0; i < 6; ++i) p.drawRect(QRectF(i * width * 0.06, horizon + 10, 8, 40));

    drawBoat(p, {width * 0.55, horizon + 40}, 50, QColor(180, 40, 40));
    drawBoat(p, {width * 0.8, horizon + 90}, 70, QColor(240, 240, 240));
    drawBoat(p, {width * 0.4, horizon + 150}, 35, QColor(40, 120, 60));
    return image;
}

QImage drawPortrait(int width, int height) {
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient backdrop(0, 0, width, height);
    backdrop.setColorAt(0, QColor(120, 140, 170));
    backdrop.setColorAt(1, QColor(40, 50, 70));
    p.fillRect(image.rect(), backdrop);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 60, 110));
    // The ellipse ends at 1.35 times the height; the image edge cuts it off, which leaves the
    // shoulders.
    p.drawEllipse(QRectF(width * 0.1, height * 0.65, width * 0.8, height * 0.7));
    QRadialGradient skin(width * 0.45, height * 0.35, width * 0.3);
    skin.setColorAt(0, QColor(245, 210, 180));
    skin.setColorAt(1, QColor(200, 150, 120));
    p.setBrush(skin);
    p.drawEllipse(QRectF(width * 0.28, height * 0.18, width * 0.44, height * 0.45));
    p.setBrush(QColor(60, 40, 30));
    // Angles count in sixteenths of a degree, anticlockwise from three o'clock, so this is the
    // upper half of the ellipse. Drawn last, it covers the forehead.
    p.drawChord(QRectF(width * 0.26, height * 0.14, width * 0.48, height * 0.3), 0, 180 * 16);
    return image;
}

QImage drawMap(int width, int height) {
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), QColor(170, 210, 235));

    QPainterPath land;
    land.moveTo(0, height * 0.2);
    land.cubicTo(width * 0.3, height * 0.1, width * 0.4, height * 0.6, width * 0.7, height * 0.45);
    land.cubicTo(width * 0.85, height * 0.4, width * 0.9, height * 0.1, width, height * 0.15);
    // Runs down the right edge and back along the bottom, so that the fill covers everything below
    // the coast.
    land.lineTo(width, height);
    land.lineTo(0, height);
    land.closeSubpath();
    p.setPen(QPen(QColor(90, 120, 80), 3));
    p.setBrush(QColor(215, 230, 190));
    p.drawPath(land);

    p.setPen(QPen(QColor(200, 80, 60), 5));
    p.drawLine(QPointF(width * 0.1, height), QPointF(width * 0.6, height * 0.55));
    p.setPen(QPen(QColor(230, 170, 40), 3));
    p.drawLine(QPointF(width * 0.6, height * 0.55), QPointF(width * 0.95, height * 0.9));

    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    // The grid comes last and is translucent, so land and roads show through. A 600 by 450 map
    // gets 12 vertical and 9 horizontal lines.
    for (int x = 0; x < width; x += 50) p.drawLine(x, 0, x, height);
    for (int y = 0; y < height; y += 50) p.drawLine(0, y, width, y);
    return image;
}

QImage drawLogo(int size) {
    // Does not use blank(), whose default format has no alpha: the corners outside the disc have
    // to stay transparent.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient disc(size * 0.4, size * 0.4, size * 0.5);
    disc.setColorAt(0, QColor(255, 190, 60));
    disc.setColorAt(1, QColor(220, 90, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(size * 0.05, size * 0.05, size * 0.9, size * 0.9));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QRectF(size * 0.3, size * 0.3, size * 0.4, size * 0.4));
    QFont font;
    // A pixel size ties the letter to the picture and not to the screen resolution; size 256 gives
    // 51.
    font.setPixelSize(size / 5);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(120, 40, 10));
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, "L");
    return image;
}

QImage drawStamp(int size) {
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, size / 40.0, Qt::DotLine));
    p.drawRect(QRectF(size * 0.05, size * 0.05, size * 0.9, size * 0.9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    p.drawEllipse(QRectF(size * 0.25, size * 0.2, size * 0.5, size * 0.5));
    QFont font;
    font.setPixelSize(size / 8);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, size * 0.72, size, size * 0.2), Qt::AlignCenter, "POST");
    // Painting has to be finished before the pixels are read for the conversion.
    p.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

}  // namespace sample
