/*
 * Watches one widget for palette changes and puts off the redraw to a later turn of the event loop
 * with a zero timer.
 */
#include "ui/AppearanceFollower.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

AppearanceFollower::AppearanceFollower(QWidget* widget, std::function<void()> redraw)
    : QObject(widget), widget_(widget), redraw_(std::move(redraw)) {
    widget_->installEventFilter(this);
}

bool AppearanceFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && event->type() == QEvent::PaletteChange && !pending_) {
        // Palette events that arrive before the timer fires share the redraw already due.
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            redraw_();
        });
    }
    return QObject::eventFilter(watched, event);
}
