/*
 * Supplies the relink code with callbacks that show bubbles and cautions in the window's overlay.
 */
#include "tools/RelinkBubbles.h"

#include "core/MessageOverlay.h"
#include "tools/LumoraCustomPresets.h"

#include <QIcon>

RelinkAndUpdate::Bubbles RelinkBubblesOverWindow() {
    // The window has one overlay; the presets controller installed it.
    const auto overlay = [] { return LumoraCustomPresets::sharedCustomPresetsInstance().messageOverlayView(); };
    // The overlay is looked up at each call, not captured, so the callbacks may be made before it
    // exists; a message without an overlay is dropped.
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
