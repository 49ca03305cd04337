/*
 * Builds, measures, paints and fades one message box. The constructor fills the labels, sizes the
 * bubble around them and leaves it at opacity 0. fadeOutAndRemoveAfterDelay then starts a chain in
 * which each finished fade or elapsed delay triggers the next step: fade in, hold, fade out,
 * detach from the parent. phase_ records the step reached, and one opacity effect fades the box
 * together with its labels. A replacement scheduler has to be set before the fade-in ends, because
 * the hold is handed to whichever one is set then.
 */
#include "ui/MessageBubble.h"

#include "ui/Appearance.h"
#include "ui/Symbols.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

DelayedCallScheduler MainThreadScheduler() {
    return [](int delayMs, QObject* context, std::function<void()> call) {
        // Qt drops the call if the context object is destroyed first, so a callback that captures
        // the context never runs on a dead object.
        QTimer::singleShot(delayMs, context, std::move(call));
    };
}

int MillisecondsFromSeconds(double seconds) {
    if (!(seconds > 0)) return 0;  // also catches NaN
    // Clamped before the conversion because a larger value would not fit an int: 2.5 gives 2500,
    // while 3,000,000 seconds gives INT_MAX.
    return static_cast<int>(std::lround(std::min(seconds * 1000.0, static_cast<double>(INT_MAX))));
}

MessageBubble::MessageBubble(const QString& text, const QIcon& image, MessageBubbleStyle style, double maxTextWidth)
    : scheduler_(MainThreadScheduler()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    background_ = controlBackgroundColor(palette());

    // The private-use symbols of a text have no glyph in any installed font.
    textField_ = new QLabel(DisplayableSymbols(text), this);
    // Without this QLabel guesses the format, and a message that looks like markup would be
    // rendered as rich text.
    textField_->setTextFormat(Qt::PlainText);
    textField_->setWordWrap(true);
    textField_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textField_->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = QApplication::font();
    if (style == 1) {
        font.setPointSizeF(11);
        font.setWeight(QFont::Normal);
    } else {
        font.setPointSizeF(14);
        font.setWeight(QFont::Medium);
    }
    // Has to be set before layOut, which measures the text with the label's font.
    textField_->setFont(font);
    QPalette labelPalette = textField_->palette();
    labelPalette.setColor(QPalette::WindowText, labelColor(palette()));
    textField_->setPalette(labelPalette);

    if (!image.isNull()) {
        imageView_ = new QLabel(this);
        // Asks for enough pixels for the screen: at a device pixel ratio of 2 the pixmap is 48
        // pixels wide but still takes up 24 units.
        imageView_->setPixmap(image.pixmap(QSize(kImageSize, kImageSize), devicePixelRatioF()));
        imageView_->setScaledContents(false);
        imageView_->setAlignment(Qt::AlignCenter);
    }
    layOut(maxTextWidth);

    opacity_ = new QGraphicsOpacityEffect(this);
    // Starts invisible, so showing the bubble before its fade-in begins does not flash it at full
    // strength.
    opacity_->setOpacity(0);
    setGraphicsEffect(opacity_);
}

void MessageBubble::layOut(double maxTextWidth) {
    const QFontMetricsF metrics(textField_->font());
    const qreal natural = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), 0, textField_->text()).width();
    // Short text gets its unwrapped width, rounded up so that a lost fraction cannot force a wrap;
    // longer text wraps at the limit. With a limit of 300, 120.3 gives 121 and 450 gives 300.
    // Empty text still gets 1.
    const int width = std::max(1, static_cast<int>(std::ceil(std::min(natural, maxTextWidth))));
    int height = textField_->heightForWidth(width);
    if (height <= 0) height = static_cast<int>(std::ceil(metrics.height()));

    if (imageView_) {
        // The taller of text and image sets the height and both are centred in it: text 17 high
        // gives a bubble of 24 + 12 = 36, with the image at y 6 and the text at y 9.
        const int bubbleHeight = std::max(height, kImageSize) + 2 * kVerticalPadding;
        resize(width + 2 * kMargin + kImageSize + kImageTextGap, bubbleHeight);
        imageView_->setGeometry(kMargin, (bubbleHeight - kImageSize) / 2, kImageSize, kImageSize);
        textField_->setGeometry(kMargin + kImageSize + kImageTextGap, (bubbleHeight - height) / 2, width, height);
    } else {
        const int bubbleHeight = height + 2 * kVerticalPadding;
        resize(width + 2 * kMargin, bubbleHeight);
        textField_->setGeometry(kMargin, (bubbleHeight - height) / 2, width, height);
    }
}

void MessageBubble::setSymbolName(const QString& name, const QColor& tint) {
    symbolName_ = name;
    symbolTint_ = tint;
}

qreal MessageBubble::alpha() const {
    return opacity_->opacity();
}

void MessageBubble::fadeOutAndRemoveAfterDelay(double seconds) {
    // Kept in a member because the hold starts only after the fade-in. For 2 seconds the whole run
    // takes 200 + 2000 + 500 = 2700 ms.
    holdMs_ = MillisecondsFromSeconds(seconds);
    phase_ = Phase::FadingIn;
    fadeTo(1.0, kFadeInMs, [this] {
        phase_ = Phase::Shown;
        scheduler_(holdMs_, this, [this] { fadeOut(); });
    });
}

void MessageBubble::fadeOut() {
    phase_ = Phase::FadingOut;
    fadeTo(0.0, kFadeOutMs, [this] {
        // Set before the signal, so listeners find the bubble marked as removed and already
        // detached. Once detached, it is no longer deleted along with the overlay, so another
        // owner has to do that.
        phase_ = Phase::Removed;
        hide();
        setParent(nullptr);
        emit removedFromOverlay();
    });
}

void MessageBubble::fadeTo(qreal alpha, int durationMs, std::function<void()> then) {
    auto* animation = new QPropertyAnimation(opacity_, "opacity", this);
    animation->setDuration(durationMs);
    animation->setStartValue(opacity_->opacity());
    animation->setEndValue(alpha);
    connect(animation, &QAbstractAnimation::finished, this, [this, animation, then = std::move(then)] {
        // Cleared before the continuation runs, since that may start another fade and store it
        // here.
        if (fade_ == animation) fade_ = nullptr;
        // Deferred because the animation is still emitting its own signal.
        animation->deleteLater();
        then();
    });
    fade_ = animation;
    animation->start();
}

void MessageBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background_);
    painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
}
