// A transparent layer over a window's content that shows transient message
// bubbles: results, cautions and failures that need no answer. Every click
// passes through it to the controls beneath.
#pragma once

#include "ui/MessageBubble.h"

#include <QIcon>
#include <QList>
#include <QWidget>

#include <memory>
#include <vector>

class MessageOverlayView : public QWidget {
    Q_OBJECT

public:
    static constexpr double kMaxTextWidth = 300;
    static constexpr double kTextInset = 40;      // overlay width less this bounds the text
    static constexpr double kMinTextWidth = 100;  // keeps a tiny overlay from folding the text
    static constexpr int kCornerInset = 20;
    static constexpr int kListGraceMs = 1000;  // a bubble stays listed this long after its time
    static constexpr double kCautionSeconds = 5;
    static constexpr double kCannotOpenSeconds = 6;

    // Covers `frame` of `parent` and grows and shrinks with it.
    MessageOverlayView(const QRect& frame, QWidget* parent = nullptr);
    ~MessageOverlayView() override;

    // An overlay over the whole of `contentView` (a zero rectangle without one),
    // added on top of its children.
    static MessageOverlayView* Install(QWidget* contentView);

    // Shows one bubble for `seconds`; bubbles are neither queued nor stacked.
    void displayBubbleWithText(const QString& text, const QIcon& image, MessageBubbleStyle style, double seconds);

    void displayCautionMessage(const QString& text);
    void displaySomeImagesCouldNotBeOpenWithDefaultApp();
    void displaySomeImagesCouldNotBeOpen();
    void displayRelinkedCount(long relinked, long failed, double seconds);
    void displayCollectedCount(long collected, long failed, double seconds);

    // The bubbles shown now, oldest first.
    QList<MessageBubble*> activeMessages() const;

    void setScheduler(DelayedCallScheduler scheduler) { scheduler_ = std::move(scheduler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void display(const QString& text, const QIcon& image, const QString& symbolName, const QColor& symbolTint,
                 MessageBubbleStyle style, double seconds);
    void addAndStart(MessageBubble* bubble, double seconds);
    void displayCount(long done, long failed, double seconds, bool relinking);
    void dropFromList(MessageBubble* bubble);

    std::vector<std::unique_ptr<MessageBubble>> activeMessages_;
    DelayedCallScheduler scheduler_;
    QSize parentSize_;
};
