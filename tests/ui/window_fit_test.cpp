// Where the main window opens: the stored size within the screen's room and
// the window's minimum, whatever number was stored, centred with its title
// bar on the screen.
#include "ui/WindowFit.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(WindowFit, StoredLengthsAreClampedBeforeTheyBecomePixels) {
    const struct {
        const char* what;
        double stored;
        int expected;
    } cases[] = {
        {"within the range", 1000.4, 1000},
        {"far beyond any screen", 1e12, 1200},
        {"hugely negative", -1e300, 1098},
        {"not a number", kNaN, 1098},
        {"infinite", kInfinity, 1098},
        {"negative", -5, 1098},
        {"zero", 0, 1098},
        {"below the minimum", 300, 900},
    };
    for (const auto& c : cases) EXPECT_EQ(FittedLength(c.stored, 900, 1200, 1098), c.expected) << c.what;
    // A fallback beyond the room is clamped too; a room below the minimum
    // leaves the minimum.
    EXPECT_EQ(FittedLength(kNaN, 900, 1000, 1098), 1000);
    EXPECT_EQ(FittedLength(2000, 900, 800, 1098), 900);
}

TEST(WindowFit, TheWindowAndItsFrameLieOnTheScreenCentred) {
    const QSize minimum(920, 560), fallback(1098, 767);
    const QMargins frame(1, 20, 1, 5);
    const struct {
        const char* what;
        double width, height;
        QRect available;
        QRect expected;
    } cases[] = {
        {"the default on a large screen", 1098, 767, {0, 0, 1920, 1080}, {411, 164, 1098, 767}},
        {"the default on 1280 x 720: shortened to the room", 1098, 767, {0, 0, 1280, 720}, {91, 20, 1098, 695}},
        {"the default on 1024 x 768: narrowed and shortened", 1098, 767, {0, 0, 1024, 768}, {1, 20, 1022, 743}},
        {"a stored size below the minimum, centred", 400, 300, {0, 0, 1920, 1080}, {500, 267, 920, 560}},
        {"a stored 1e12", 1e12, 1e12, {0, 0, 1280, 720}, {1, 20, 1278, 695}},
        {"a second screen right of the first, below a panel", 1098, 767, {1920, 30, 1280, 690}, {2011, 50, 1098, 665}},
        {"a screen narrower than the minimum: the title bar stays on it",
         1098,
         767,
         {0, 0, 800, 600},
         {1, 20, 920, 575}},
    };
    for (const auto& c : cases) {
        const QRect fitted = FittedWindowGeometry(c.width, c.height, minimum, fallback, c.available, frame);
        EXPECT_EQ(fitted, c.expected) << c.what;
        // Wherever the minimum fits, the frame lies wholly on the screen.
        if (c.available.width() >= minimum.grownBy(frame).width()) {
            EXPECT_TRUE(c.available.contains(fitted.marginsAdded(frame))) << c.what;
        }
    }
}

}  // namespace
