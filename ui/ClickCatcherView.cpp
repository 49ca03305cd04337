#include "ui/ClickCatcherView.h"

#include <QEvent>
#include <QWidget>

ClickCatcherView::ClickCatcherView(QWidget* view) : QObject(view) {
    view->installEventFilter(this);
}

bool ClickCatcherView::eventFilter(QObject* watched, QEvent* event) {
    // A press reaches the view itself only when every widget beneath the
    // pointer let it pass: buttons, fields and lists take their own.
    if (watched == parent() && event->type() == QEvent::MouseButtonPress) {
        if (QWidget* focus = static_cast<QWidget*>(watched)->window()->focusWidget()) focus->clearFocus();
    }
    return false;
}
