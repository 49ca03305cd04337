// One transient message: a rounded box with a text and an optional 24-point
// image. It fades in, stays for a given time, fades out and leaves its
// overlay. It takes no input.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QLabel;

// Where a bubble sits in its overlay; any value other than these two means
// the bottom-left corner.
using MessageBubbleStyle = int;
constexpr MessageBubbleStyle kMessageBubbleCentered = 0;
constexpr MessageBubbleStyle kMessageBubbleBottomRight = 1;
constexpr MessageBubbleStyle kMessageBubbleBottomLeft = 2;

// Runs `call` on the main thread `delayMs` from now unless `context` is gone
// by then. Tests put in one they run by hand.
using DelayedCallScheduler = std::function<void(int delayMs, QObject* context, std::function<void()> call)>;
DelayedCallScheduler MainThreadScheduler();

// Seconds as whole milliseconds; negative or not-a-number counts as 0.
int MillisecondsFromSeconds(double seconds);

class MessageBubble : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString symbolName READ symbolName)

public:
    static constexpr int kFadeInMs = 200;
    static constexpr int kFadeOutMs = 500;
    static constexpr int kImageSize = 24;
    static constexpr int kMargin = 12;  // left and right of the contents
    static constexpr int kImageTextGap = 8;
    static constexpr int kVerticalPadding = 6;  // at least, above and below
    static constexpr qreal kCornerRadius = 10;

    enum class Phase { Made, FadingIn, Shown, FadingOut, Removed };

    // Lays the bubble out at once; it has no parent until an overlay adds it.
    MessageBubble(const QString& text, const QIcon& image, MessageBubbleStyle style, double maxTextWidth);

    // The whole lifetime: fade in, stay `seconds`, fade out, leave the parent.
    void fadeOutAndRemoveAfterDelay(double seconds);

    QLabel* textField() const { return textField_; }
    QLabel* imageView() const { return imageView_; }  // none without an image
    qreal alpha() const;
    Phase phase() const { return phase_; }
    QPropertyAnimation* runningFade() const { return fade_; }  // none while holding

    // The name of the symbol shown, for readers that cannot look at pixels.
    QString symbolName() const { return symbolName_; }
    void setSymbolName(const QString& name, const QColor& tint);
    QColor symbolTint() const { return symbolTint_; }

    void setScheduler(DelayedCallScheduler scheduler) { scheduler_ = std::move(scheduler); }

signals:
    void removedFromOverlay();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut(double maxTextWidth);
    void fadeTo(qreal alpha, int durationMs, std::function<void()> then);
    void fadeOut();

    QLabel* textField_ = nullptr;
    QLabel* imageView_ = nullptr;
    QGraphicsOpacityEffect* opacity_ = nullptr;
    QPointer<QPropertyAnimation> fade_;
    QColor background_;
    QString symbolName_;
    QColor symbolTint_;
    Phase phase_ = Phase::Made;
    int holdMs_ = 0;
    DelayedCallScheduler scheduler_;
};
