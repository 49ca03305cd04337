/*
 * Paints the two toggle icons at run time on a transparent pixmap, so their lines follow the tint
 * given by the caller. Each public function hands a drawing callback to a shared helper, which
 * sets up pen and painter and runs it before returning.
 */
#include "browser/views/OptionToggleIcons.h"

#include <QPainter>
#include <QPixmap>

#include <functional>

namespace {

// The callbacks' coordinates are written for this edge, so changing it alone would clip or shrink
// the drawings.
constexpr int kEdge = 32;  // drawn large; the icon scales it down

QIcon drawn(const QColor& tint, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(kEdge, kEdge);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tint, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

void arrow(QPainter& painter, QPointF from, QPointF tip) {
    painter.drawLine(from, tip);
    // The head strokes run back towards the start: from (13,13) to tip (5,5) the step is (8,8),
    // giving strokes to (13,5) and (5,13).
    const QPointF step((tip.x() - from.x()) > 0 ? -8 : 8, (tip.y() - from.y()) > 0 ? -8 : 8);
    painter.drawLine(tip, tip + QPointF(step.x(), 0));
    painter.drawLine(tip, tip + QPointF(0, step.y()));
}

}  // namespace

QIcon squareThumbnailsIcon(const QColor& tint) {
    return drawn(tint, [](QPainter& painter) {
        arrow(painter, QPointF(13, 13), QPointF(5, 5));
        arrow(painter, QPointF(19, 19), QPointF(27, 27));
    });
}

QIcon instancesIcon(const QColor& tint) {
    return drawn(tint, [&tint](QPainter& painter) {
        painter.drawRect(QRectF(4, 4, 17, 14));
        // The second rectangle is filled so that it hides the corner of the first where they
        // overlap.
        painter.setBrush(tint);
        painter.drawRect(QRectF(11, 13, 17, 14));
    });
}
