/*
 * Draws a ring of spokes and moves the brightest one a step at each timer tick. The timer changes
 * only leading_ and requests a repaint; paintEvent derives every spoke's opacity from it. Stopping
 * keeps leading_, so a restart continues from the same spoke.
 */
#include "ui/ProgressSpinner.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

ProgressSpinner::ProgressSpinner(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void ProgressSpinner::startAnimation() {
    timer_.start(kStepMs, this);
}

void ProgressSpinner::stopAnimation() {
    timer_.stop();
}

void ProgressSpinner::timerEvent(QTimerEvent* event) {
    // Other timers of the widget belong to the base class.
    if (event->timerId() != timer_.timerId()) return QWidget::timerEvent(event);
    leading_ = (leading_ + 1) % kSpokes;
    update();
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(width(), height()) / 2.0;
    const qreal spokeWidth = std::max(2.0, radius / 5);
    painter.translate(width() / 2.0, height() / 2.0);
    QColor ink = palette().color(QPalette::WindowText);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // The leading spoke is solid; those behind it fade.
        const int behind = (leading_ - spoke + kSpokes) % kSpokes;
        // Opacity falls evenly from 1.0 at the leading spoke to 0.25 at the one 11 steps behind.
        // With spoke 2 leading, spoke 5 is (2 - 5 + 12) % 12 = 9 steps behind, at about 0.39.
        ink.setAlphaF(1.0 - 0.75 * behind / (kSpokes - 1));
        painter.setPen(QPen(ink, spokeWidth, Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(360.0 * spoke / kSpokes);
        // The round cap reaches half a spoke width past the end, so the line stops that much short
        // of the radius.
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius + spokeWidth / 2));
        painter.restore();
    }
}
