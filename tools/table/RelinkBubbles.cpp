/*
 * Connects the relink result texts to the message overlay of a window, through two callbacks that
 * look the overlay up at each call.
 */
#include "tools/table/RelinkBubbles.h"

#include "ui/MessageOverlay.h"

#include <QPointer>

#include <QIcon>

// The guarded pointer turns null when the overlay is destroyed, so late results are dropped. A
// null window gives callbacks that are set but do nothing.
RelinkAndUpdate::Bubbles RelinkBubblesOverWindow(QWidget* window) {
    // The window's one overlay, shared with every other part reporting there.
    QPointer<MessageOverlayView> view = window ? MessageOverlayView::Install(window) : nullptr;
    const auto overlay = [view] { return view.data(); };
    RelinkAndUpdate::Bubbles bubbles;
    bubbles.show = [overlay](const QString& text, double seconds) {
        if (MessageOverlayView* view = overlay())
            view->displayBubbleWithText(text, QIcon(), kMessageBubbleCentered, seconds);
    };
    bubbles.caution = [overlay](const QString& text) {
        if (MessageOverlayView* view = overlay()) view->displayCautionMessage(text);
    };
    return bubbles;
}
