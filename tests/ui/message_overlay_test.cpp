/*
 * Tests the message overlay without letting real time pass. The fixture hands the overlay a
 * ManualScheduler, so delayed calls wait on a hand-moved clock, while FinishFade pushes a running
 * animation to its end. The two are independent: a test shows a message, takes the newest bubble
 * through latest(), then moves the clock and finishes fades in whichever order it wants to
 * examine. Further tests cover texts, placement, wrapping, stacking, mouse clicks and painting.
 */
#include "ui/MessageOverlay.h"

#include "DrawnText.h"
#include "TestApplication.h"
#include "ui/Symbols.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Delayed calls kept on a virtual clock and run by hand.
class ManualScheduler {
public:
    // The context is a weak pointer: if that object is destroyed while the call waits, the pointer
    // turns null and advanceTo drops the call instead of running it.
    struct Pending {
        int dueMs;
        QPointer<QObject> context;
        std::function<void()> call;
    };

    // The returned function keeps a pointer to this object, which must therefore outlive whatever
    // schedules through it. Delays count from nowMs at the moment of scheduling.
    DelayedCallScheduler scheduler() {
        return [this](int delayMs, QObject* context, std::function<void()> call) {
            pending.push_back({nowMs + delayMs, context, std::move(call)});
        };
    }

    // Moves the clock to `ms` and runs every call due by then, in due order.
    void advanceTo(int ms) {
        // The clock jumps first, so a call that runs inside this function and schedules another
        // counts from the new time. In advanceTo(150), a call due at 100 that asks for 50 ms more
        // gets 200, not 150, and stays pending; one that asks for 0 ms still runs in this pass.
        nowMs = ms;
        for (;;) {
            // The search restarts after each call, because a call may add to pending and so
            // invalidate iterators. The strict comparison lets the one scheduled first win when
            // two are due at the same time.
            auto next = pending.end();
            for (auto it = pending.begin(); it != pending.end(); ++it)
                if (it->dueMs <= nowMs && (next == pending.end() || it->dueMs < next->dueMs)) next = it;
            if (next == pending.end()) return;
            // Taken out of the list before it runs, so that the call may itself schedule, and a
            // repeated search cannot find it again.
            Pending due = std::move(*next);
            pending.erase(next);
            if (due.context) due.call();
        }
    }

    std::vector<int> dueTimes() const {
        std::vector<int> times;
        for (const auto& p : pending) times.push_back(p.dueMs);
        return times;
    }

    int nowMs = 0;
    std::vector<Pending> pending;
};

// Ends the bubble's running fade as if its duration had passed.
void FinishFade(MessageBubble* bubble) {
    // A failed assertion leaves just this helper, not the calling test, which then goes on with
    // the phase unchanged.
    QPropertyAnimation* fade = bubble->runningFade();
    ASSERT_NE(fade, nullptr);
    // On reaching the full duration Qt stops the animation and emits finished() before this
    // returns, so callers can check the next phase at once.
    fade->setCurrentTime(fade->duration());
}

// Members are built in the order they are declared, so the application comes before the window.
// The button fills the window and is created before the overlay is installed, which leaves it
// underneath. The clock is a member because the overlay calls into it through the scheduler.
class MessageOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(600, 400);
        button = new QPushButton(QStringLiteral("Beneath"), &window);
        button->setGeometry(window.rect());
        overlay = MessageOverlayView::Install(&window);
        // Set before a message is shown, so that the delays the tests look at land on the manual
        // clock.
        overlay->setScheduler(clock.scheduler());
    }

    // Needs at least one listed message, since back() on an empty list is undefined. New bubbles
    // are appended, so the last is the newest.
    MessageBubble* latest() const { return overlay->activeMessages().back(); }

    QApplication& app = lumora_test::App();  // before any widget
    QWidget window;
    QPushButton* button = nullptr;
    MessageOverlayView* overlay = nullptr;
    ManualScheduler clock;
};

// For displayRelinkedCount(3, 2, 6) both counts are above zero, so the text names both, the symbol
// is the yellow exclamation mark, and the list clean-up falls due at 6 * 1000 + 1000 = 7000 ms.
// Two zero counts read as a success.
TEST_F(MessageOverlayTest, CannedMessagesHaveTheirTextsSymbolsAndTimes) {
    const QPalette& palette = overlay->palette();
    const QColor green = systemGreenColor(palette);
    const QColor yellow = systemYellowColor(palette);
    struct Case {
        const char* name;
        std::function<void(MessageOverlayView&)> show;
        QString text;
        QString symbol;
        // A default QColor is invalid and stands for a symbol without a tint, or for no symbol.
        QColor tint;
        int seconds;
    };
    const std::vector<Case> cases = {
        {"caution", [](auto& o) { o.displayCautionMessage(QStringLiteral("Careful.")); }, "Careful.", "caution",
         QColor(), 5},
        {"cannot open, default app", [](auto& o) { o.displaySomeImagesCouldNotBeOpenWithDefaultApp(); },
         "Some pictures cannot be open because they are missing, have no disk file, or no default application was "
         "found.",
         "", QColor(), 6},
        {"cannot open", [](auto& o) { o.displaySomeImagesCouldNotBeOpen(); },
         "Some pictures cannot be open because they are missing or have no disk file.", "", QColor(), 6},
        {"nothing relinked", [](auto& o) { o.displayRelinkedCount(0, 0, 5); }, " 0 image(s) successfully relinked.",
         "checkmark.circle", green, 5},
        {"relinked", [](auto& o) { o.displayRelinkedCount(7, 0, 5); }, " 7 image(s) successfully relinked.",
         "checkmark.circle", green, 5},
        {"relinked partly", [](auto& o) { o.displayRelinkedCount(3, 2, 6); },
         " 3 image(s) successfully relinked; 2 failed.", "exclamationmark.circle", yellow, 6},
        {"relink failed", [](auto& o) { o.displayRelinkedCount(0, 2, 6); }, " 2 image(s) failed to relink.",
         "exclamationmark.circle", yellow, 6},
        {"collected", [](auto& o) { o.displayCollectedCount(4, 0, 5); }, " 4 image(s) successfully collected.",
         "checkmark.circle", green, 5},
        {"collected partly", [](auto& o) { o.displayCollectedCount(3, 1, 5); },
         " 3 image(s) successfully collected; 1 failed.", "exclamationmark.circle", yellow, 5},
        {"collect failed", [](auto& o) { o.displayCollectedCount(0, 9, 5); }, " 9 image(s) failed to collect.",
         "exclamationmark.circle", yellow, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bubbles from earlier rows stay listed, as the clock never moves here. Dropping their
        // pending clean-ups leaves the new bubble's as the single due time to compare.
        clock.pending.clear();
        c.show(*overlay);
        MessageBubble* bubble = latest();
        EXPECT_EQ(bubble->textField()->text(), c.text);
        EXPECT_EQ(bubble->symbolName(), c.symbol);
        EXPECT_EQ(bubble->symbolTint(), c.tint);
        EXPECT_EQ(bubble->imageView() != nullptr, c.symbol != "") << "an image shows exactly when one is named";
        // Every canned message is centred.
        EXPECT_EQ(bubble->geometry().center(), overlay->rect().center());
        // The list clean-up is the only delayed call so far: seconds + 1 s.
        EXPECT_EQ(clock.dueTimes(), std::vector<int>{c.seconds * 1000 + MessageOverlayView::kListGraceMs});
    }
}

// Seconds, with the moments the bubble leaves the overlay and the list.
class BubbleTimelineTest : public MessageOverlayTest, public ::testing::WithParamInterface<int> {};

// With 5 seconds the hold ends at kFadeInMs + 5000 and the list clean-up comes at 6000. The bubble
// is still listed after its fade-out only because kFadeInMs is shorter than the one-second grace.
TEST_P(BubbleTimelineTest, FadesInHoldsFadesOutThenLeavesOverlayAndList) {
    const int seconds = GetParam();
    overlay->displayBubbleWithText(QStringLiteral("Done."), QIcon(), kMessageBubbleCentered, seconds);
    MessageBubble* bubble = latest();
    EXPECT_EQ(bubble->parentWidget(), overlay);
    EXPECT_EQ(bubble->phase(), MessageBubble::Phase::FadingIn);
    EXPECT_DOUBLE_EQ(bubble->alpha(), 0.0);
    EXPECT_EQ(bubble->runningFade()->duration(), MessageBubble::kFadeInMs);

    // The clock moves before the fade is finished: the hold is scheduled when the fade ends and
    // must count from kFadeInMs, not from 0.
    clock.advanceTo(MessageBubble::kFadeInMs);
    FinishFade(bubble);
    EXPECT_EQ(bubble->phase(), MessageBubble::Phase::Shown);
    EXPECT_DOUBLE_EQ(bubble->alpha(), 1.0);

    // The hold starts when the fade-in ends.
    clock.advanceTo(MessageBubble::kFadeInMs + seconds * 1000 - 1);
    // With 0 seconds the step above sets the clock back by 1 ms, to just before the hold is over,
    // so the call stays pending until the next step.
    EXPECT_EQ(bubble->phase(), MessageBubble::Phase::Shown);
    clock.advanceTo(MessageBubble::kFadeInMs + seconds * 1000);
    ASSERT_EQ(bubble->phase(), MessageBubble::Phase::FadingOut);
    EXPECT_EQ(bubble->runningFade()->duration(), MessageBubble::kFadeOutMs);

    FinishFade(bubble);
    EXPECT_EQ(bubble->phase(), MessageBubble::Phase::Removed);
    EXPECT_DOUBLE_EQ(bubble->alpha(), 0.0);
    // Out of the overlay but still listed, so the object is alive and its phase can be read. After
    // the clean-up below the pointer is no longer used.
    EXPECT_EQ(bubble->parentWidget(), nullptr);
    EXPECT_TRUE(overlay->activeMessages().contains(bubble)) << "listed until seconds + 1";

    clock.advanceTo(seconds * 1000 + 1000);
    EXPECT_TRUE(overlay->activeMessages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Seconds, BubbleTimelineTest, ::testing::Values(0, 5));

// A text that carries a private-use symbol (the check mark before "Replaced")
// shows it as a glyph of the installed fonts, never as an empty box.
TEST_F(MessageOverlayTest, SymbolsInATextAreDrawn) {
    overlay->displayBubbleWithText(QStringLiteral("\U00100185 Replaced"), QIcon(), kMessageBubbleCentered, 5);
    const QLabel* label = latest()->textField();
    EXPECT_TRUE(UndrawnCharacters(label->text(), label->font()).isEmpty()) << label->text().toStdString();
    // Only the ending is compared, since the symbol itself may have been exchanged for a character
    // the fonts can draw.
    EXPECT_TRUE(label->text().endsWith(QStringLiteral(" Replaced")));
}
// With 0 seconds the hold falls due at 0 and the clean-up at 1000. One advance runs both in that
// order: the fade-out starts, then the list lets go of the bubble, which must survive as the
// overlay's child until its fade ends.
TEST_F(MessageOverlayTest, LateFadeOutKeepsBubbleUntilItHasLeft) {
    overlay->displayBubbleWithText(QStringLiteral("Late."), QIcon(), kMessageBubbleCentered, 0);
    QPointer<MessageBubble> bubble = latest();
    FinishFade(bubble);
    clock.advanceTo(1000);  // hold over and list clean-up due while the fade-out still runs
    ASSERT_EQ(bubble->phase(), MessageBubble::Phase::FadingOut);
    EXPECT_TRUE(overlay->activeMessages().isEmpty());
    EXPECT_EQ(bubble->parentWidget(), overlay) << "still fading out in view";

    FinishFade(bubble);
    // Deferred deletions wait for an event loop, and none runs here, so they are delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(bubble.isNull());
}

TEST_F(MessageOverlayTest, LaterBubbleCoversEarlierOneWithoutCancellingIt) {
    overlay->displaySomeImagesCouldNotBeOpen();
    overlay->displaySomeImagesCouldNotBeOpen();
    const QList<MessageBubble*> shown = overlay->activeMessages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0]->geometry(), shown[1]->geometry());
    // Qt paints siblings in the order of children(), so a higher index means nearer the top.
    EXPECT_EQ(overlay->children().indexOf(shown[1]) > overlay->children().indexOf(shown[0]), true)
        << "the later one is on top";
    EXPECT_EQ(shown[0]->phase(), MessageBubble::Phase::FadingIn);
    EXPECT_EQ(shown[1]->phase(), MessageBubble::Phase::FadingIn);
}

TEST_F(MessageOverlayTest, ClicksOnBubblePassThroughToControlBeneath) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    overlay->displayCautionMessage(QStringLiteral("Look beneath."));
    FinishFade(latest());
    QSignalSpy clicked(button, &QPushButton::clicked);
    // Bubble coordinates are relative to the overlay. They serve as window coordinates because the
    // overlay starts at the window's top left corner.
    const QPoint onBubble = latest()->geometry().center();
    EXPECT_EQ(window.childAt(onBubble), button);
    // Sent to the native window rather than to the button, so Qt's own hit testing has to choose
    // the receiver.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, onBubble);
    EXPECT_EQ(clicked.count(), 1);
}

// In a 600 by 400 area, a bubble of 100 by 40 goes to (480, 340) at the bottom right and to (20,
// 340) at the bottom left. An unknown style such as 7 falls back to the bottom left.
TEST_F(MessageOverlayTest, PlacementFollowsStyle) {
    struct Case {
        MessageBubbleStyle style;
        std::function<QPoint(const QRect&)> expectedTopLeft;
    };
    const QRect area = overlay->rect();
    const std::vector<Case> cases = {
        {kMessageBubbleBottomRight,
         [&](const QRect& b) { return QPoint(area.width() - b.width() - 20, area.height() - b.height() - 20); }},
        {kMessageBubbleBottomLeft, [&](const QRect& b) { return QPoint(20, area.height() - b.height() - 20); }},
        {7, [&](const QRect& b) { return QPoint(20, area.height() - b.height() - 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        overlay->displayBubbleWithText(QStringLiteral("Corner"), QIcon(), c.style, 5);
        EXPECT_EQ(latest()->pos(), c.expectedTopLeft(latest()->geometry()));
    }
}

TEST_F(MessageOverlayTest, LongTextWrapsWithinWidthLimit) {
    const QString longText = QStringLiteral(
        "A message long enough to need several lines in any bubble that is no "
        "wider than three hundred points, so it has to wrap.");
    overlay->displayBubbleWithText(QStringLiteral("Short"), QIcon(), kMessageBubbleCentered, 5);
    const int oneLine = latest()->height();
    overlay->displayBubbleWithText(longText, QIcon(), kMessageBubbleCentered, 5);
    EXPECT_LE(latest()->textField()->width(), 300);
    // 24 is a margin of 12 on either side of the text.
    EXPECT_EQ(latest()->width(), latest()->textField()->width() + 24);
    EXPECT_GT(latest()->height(), oneLine);

    window.resize(220, 400);  // the overlay follows once shown; text now wraps at 220 - 40
    window.show();
    EXPECT_EQ(overlay->width(), 220);
    overlay->displayBubbleWithText(longText, QIcon(), kMessageBubbleCentered, 5);
    EXPECT_LE(latest()->textField()->width(), 180);
    // The lower bound shows that the text uses the room it has instead of shrinking to a narrow
    // column.
    EXPECT_GT(latest()->textField()->width(), 150);

    // A zero-sized overlay (no window yet) still gives the text room.
    MessageOverlayView empty(QRect(), nullptr);
    empty.setScheduler(clock.scheduler());
    empty.displayBubbleWithText(longText, QIcon(), kMessageBubbleCentered, 5);
    // Width minus 40 would be negative here, so a minimum width has to take over.
    EXPECT_GE(empty.activeMessages().back()->textField()->width(), 90);
}

// The image is 24 square. Text starts at 12 + 24 + 8 = 44, and with 12 more at the right the
// bubble is 56 wider than its text. In a bubble 36 high the image sits at y = (36 - 24) / 2 = 6.
TEST_F(MessageOverlayTest, BubbleWithImageIsAtLeastImageHighPlusMargins) {
    overlay->displayBubbleWithText(QStringLiteral("Small"), SymbolIcon("checkmark.circle", Qt::green),
                                   kMessageBubbleBottomRight, 5);
    MessageBubble* bubble = latest();
    EXPECT_GE(bubble->height(), 36);
    EXPECT_EQ(bubble->imageView()->geometry(), QRect(12, (bubble->height() - 24) / 2, 24, 24));
    EXPECT_EQ(bubble->textField()->x(), 44);
    EXPECT_EQ(bubble->width(), bubble->textField()->width() + 56);
}

TEST_F(MessageOverlayTest, BubbleLooksRight) {
    overlay->displayRelinkedCount(3, 2, 5);
    MessageBubble* bubble = latest();
    // Before the fade-in ends alpha is 0 and the picture would be empty.
    FinishFade(bubble);
    QImage image(bubble->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    bubble->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    image.save(QStringLiteral("/tmp/message_bubble.png"));
    // Corners are rounded (transparent), the middle carries the background.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(image.pixel(image.width() / 2, 2)), 200);
}

}  // namespace
