// The update check's "please wait" indicator reads as a spinner: a ring of
// spokes around an empty middle, turning.
#include "ui/ProgressSpinner.h"

#include "TestApplication.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Share of pixels that are not fully transparent, from 0 to 1. Faint antialiased edges count as
// painted. The image must not be empty, as its area is the divisor.
double PaintedShare(const QImage& image) {
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
    return double(painted) / (image.width() * image.height());
}

TEST(ProgressSpinner, TurnsARingOfSpokesNotABlock) {
    lumora_test::App();
    ProgressSpinner spinner;
    spinner.setFixedSize(32, 32);
    // grab() paints the widget without showing it. The fixed format gives readable alpha and lets
    // the later picture be compared pixel by pixel.
    const QImage first = spinner.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_LT(PaintedShare(first), 0.6) << "a ring of spokes, not a filled square";
    EXPECT_EQ(qAlpha(first.pixel(16, 16)), 0) << "the middle is empty";
    EXPECT_EQ(qAlpha(first.pixel(1, 1)), 0) << "so are the corners";

    spinner.startAnimation();
    EXPECT_TRUE(spinner.isAnimating());
    // qWait runs the event loop, which the animation needs in order to step.
    QTest::qWait(3 * ProgressSpinner::kStepMs);
    EXPECT_NE(spinner.leadingSpoke(), 0);
    EXPECT_NE(spinner.grab().toImage().convertToFormat(QImage::Format_ARGB32), first) << "it does not turn";
    spinner.stopAnimation();
    EXPECT_FALSE(spinner.isAnimating());
}

}  // namespace
