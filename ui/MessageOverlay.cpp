/*
 * Shows message bubbles over a window's content and keeps each alive until its fade is over. The
 * public calls choose text, image and duration and end in display, which sizes and places a new
 * bubble; addAndStart then parents it, starts its fade and schedules dropFromList. Until that drop
 * a bubble is both a child widget and owned by activeMessages_, so the two ways out of the list
 * treat ownership differently. One scheduler drives both the hold and the cleanup, so a
 * replacement has to be set before a bubble is displayed.
 */
#include "ui/MessageOverlay.h"

#include "ui/Symbols.h"

#include <QApplication>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>

namespace {
// These names are reported through the bubble's symbolName. The first two also select the picture
// drawn by SymbolIcon, while the caution picture comes from the application style.
const QString kCheckSymbol = QStringLiteral("checkmark.circle");
const QString kExclamationSymbol = QStringLiteral("exclamationmark.circle");
const QString kCautionImage = QStringLiteral("caution");
}  // namespace

MessageOverlayView::MessageOverlayView(const QRect& frame, QWidget* parent)
    : QWidget(parent), scheduler_(MainThreadScheduler()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(frame);
    if (parent) {
        // The baseline for the first size change that eventFilter sees.
        parentSize_ = parent->size();
        parent->installEventFilter(this);
    }
}

// The list is destroyed before the QWidget base deletes its children. A bubble deleted by the list
// removes itself from its parent, so it is not deleted twice.
MessageOverlayView::~MessageOverlayView() = default;

MessageOverlayView* MessageOverlayView::Install(QWidget* contentView) {
    // One overlay a window: every part that reports over it shares it, so
    // bubbles stack instead of drawing over each other.
    if (contentView)
        if (auto* existing = contentView->findChild<MessageOverlayView*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Siblings added since the last call may lie above it.
            existing->raise();
            return existing;
        }
    // Without a content view the overlay has no parent, and the caller has to delete it.
    auto* overlay = new MessageOverlayView(contentView ? contentView->rect() : QRect(), contentView);
    overlay->raise();
    overlay->show();
    return overlay;
}

bool MessageOverlayView::eventFilter(QObject* watched, QEvent* event) {
    // Follows the content view by the change in its size, as a view that
    // resizes with its superview in width and height.
    if (watched == parent() && event->type() == QEvent::Resize) {
        // Measured against the size last seen: a hidden window sends its resize
        // only when shown, without the old size.
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        const QSize delta = size - parentSize_;
        parentSize_ = size;
        // Applying the change rather than the new size preserves a frame that covers only part of
        // the parent: when the parent goes from 800x600 to 1000x500, a 400x300 overlay becomes
        // 600x200.
        resize(std::max(0, width() + delta.width()), std::max(0, height() + delta.height()));
    }
    // Passed on, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void MessageOverlayView::displayBubbleWithText(const QString& text, const QIcon& image, MessageBubbleStyle style,
                                               double seconds) {
    display(text, image, QString(), QColor(), style, seconds);
}

void MessageOverlayView::display(const QString& text, const QIcon& image, const QString& symbolName,
                                 const QColor& symbolTint, MessageBubbleStyle style, double seconds) {
    // An overlay 200 wide allows 160, one 500 wide is capped at 300, and one 100 wide is raised
    // from 60 to 100.
    const double maxTextWidth = std::max(kMinTextWidth, std::min(kMaxTextWidth, width() - kTextInset));
    auto* bubble = new MessageBubble(text, image, style, maxTextWidth);
    bubble->setSymbolName(symbolName, symbolTint);

    // Qt's origin is top-left, so the bottom corners are measured from the bottom edge.
    const QSize size = bubble->size();
    // For a 156x36 bubble in an 800x600 overlay, centred gives (322, 282), bottom right (624, 544)
    // and bottom left (20, 544).
    QPoint origin;
    if (style == kMessageBubbleCentered)
        origin = QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
    else if (style == kMessageBubbleBottomRight)
        origin = QPoint(width() - size.width() - kCornerInset, height() - size.height() - kCornerInset);
    else
        origin = QPoint(kCornerInset, height() - size.height() - kCornerInset);
    // The position is computed once; a later resize of the overlay does not move bubbles already
    // shown.
    bubble->move(origin);
    addAndStart(bubble, seconds);
}

void MessageOverlayView::addAndStart(MessageBubble* bubble, double seconds) {
    // Changing the parent hides a widget, so show has to come after this.
    bubble->setParent(this);
    // Has to precede the start of the fade, or the bubble would time its hold with its default
    // scheduler.
    bubble->setScheduler(scheduler_);
    bubble->QWidget::show();
    bubble->raise();
    raise();  // views added to the content later must not hide the message
    activeMessages_.emplace_back(bubble);
    bubble->fadeOutAndRemoveAfterDelay(seconds);
    // The grace period covers both fades: for 2 seconds the bubble is normally gone after 2700 ms
    // and dropped after 3000 ms.
    scheduler_(MillisecondsFromSeconds(seconds) + kListGraceMs, this, [this, bubble] { dropFromList(bubble); });
}

void MessageOverlayView::dropFromList(MessageBubble* bubble) {
    // Looks the bubble up by address before using it, so a pointer no longer in the list is never
    // dereferenced.
    const auto it = std::find_if(activeMessages_.begin(), activeMessages_.end(),
                                 [bubble](const auto& owned) { return owned.get() == bubble; });
    if (it == activeMessages_.end()) return;
    if (bubble->phase() == MessageBubble::Phase::Removed) {
        // The bubble has left the overlay, so the list is its owner and erasing the entry deletes
        // it.
        activeMessages_.erase(it);
        return;
    }
    // Still fading (the main thread ran late): it goes once it has left the overlay.
    it->release();
    activeMessages_.erase(it);
    // After the release the overlay still owns the bubble as its parent, until the bubble detaches
    // and this connection deletes it. Deletion is deferred because the signal comes from the
    // bubble's own code.
    connect(bubble, &MessageBubble::removedFromOverlay, bubble, &QObject::deleteLater);
}

// The pointers are borrowed: the bubbles stay owned by the overlay and can go once control returns
// to the event loop.
QList<MessageBubble*> MessageOverlayView::activeMessages() const {
    QList<MessageBubble*> bubbles;
    for (const auto& bubble : activeMessages_) bubbles << bubble.get();
    return bubbles;
}

void MessageOverlayView::displayCautionMessage(const QString& text) {
    // The symbol name only describes the picture to readers of the bubble; it does not select the
    // icon.
    display(text, QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning), kCautionImage, QColor(),
            kMessageBubbleCentered, kCautionSeconds);
}

void MessageOverlayView::displaySomeImagesCouldNotBeOpenWithDefaultApp() {
    displayBubbleWithText(QStringLiteral("Some pictures cannot be open because they are missing, have no disk file, "
                                         "or no default application was found."),
                          QIcon(), kMessageBubbleCentered, kCannotOpenSeconds);
}

void MessageOverlayView::displaySomeImagesCouldNotBeOpen() {
    displayBubbleWithText(QStringLiteral("Some pictures cannot be open because they are missing or have no disk file."),
                          QIcon(), kMessageBubbleCentered, kCannotOpenSeconds);
}

void MessageOverlayView::displayRelinkedCount(long relinked, long failed, double seconds) {
    displayCount(relinked, failed, seconds, true);
}

void MessageOverlayView::displayCollectedCount(long collected, long failed, double seconds) {
    displayCount(collected, failed, seconds, false);
}

// Three wordings: 5 done and 0 failed reads "5 image(s) successfully relinked."; 3 and 2 adds "; 2
// failed."; 0 and 4 reads "4 image(s) failed to relink." Zero of both takes the success wording.
void MessageOverlayView::displayCount(long done, long failed, double seconds, bool relinking) {
    const QString verb = relinking ? QStringLiteral("relinked") : QStringLiteral("collected");
    QString text;
    if (failed == 0)
        text = QStringLiteral(" %1 image(s) successfully %2.").arg(done).arg(verb);
    else if (done != 0)
        text = QStringLiteral(" %1 image(s) successfully %2; %3 failed.").arg(done).arg(verb).arg(failed);
    else
        text = QStringLiteral(" %1 image(s) failed to %2.")
                   .arg(failed)
                   .arg(relinking ? QStringLiteral("relink") : QStringLiteral("collect"));
    // A single failure is enough for the exclamation mark and yellow, even when other images
    // succeeded.
    const QString symbol = failed == 0 ? kCheckSymbol : kExclamationSymbol;
    const QColor tint = failed == 0 ? systemGreenColor(palette()) : systemYellowColor(palette());
    display(text, SymbolIcon(symbol, tint), symbol, tint, kMessageBubbleCentered, seconds);
}
