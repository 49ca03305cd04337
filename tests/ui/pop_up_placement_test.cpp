/*
 * Checks, on plain rectangles and without a window, where a pop-up opens relative to its button.
 */
#include "ui/PopUpPlacement.h"

#include <gtest/gtest.h>

namespace {

// At x 1000 the pop-up would end at 1300, past 1098, so right edges meet: 1000 + 80 - 300 = 780.
// At y 700 it would end at 920, past 767, so it opens above: 700 - 200 = 500.
TEST(PopUpPlacement, BelowTheButtonUnlessThatLeavesTheScreen) {
    const QRect screen(0, 0, 1098, 767);
    const QSize popUp(300, 200);
    const struct {
        const char* what;
        QRect button;
        QPoint origin;
    } cases[] = {
        {"room below and to the right", {100, 50, 80, 20}, {100, 70}},
        {"at the right edge: the button's right edge", {1000, 50, 80, 20}, {780, 70}},
        {"at the bottom: above the button", {100, 700, 80, 20}, {100, 500}},
        {"in the bottom right corner", {1000, 700, 80, 20}, {780, 500}},
        {"a button wider than the pop-up, near the right", {900, 50, 198, 20}, {798, 70}},
    };
    for (const auto& c : cases) EXPECT_EQ(PopUpOriginBelow(c.button, popUp, screen), c.origin) << c.what;

    // Larger than the screen: its top left corner stays on it.
    EXPECT_EQ(PopUpOriginBelow(QRect(500, 300, 80, 20), QSize(1200, 900), screen), QPoint(0, 0));
    // A screen that does not start at 0.
    EXPECT_EQ(PopUpOriginBelow(QRect(1900, 50, 80, 20), popUp, QRect(1098, 0, 1000, 800)), QPoint(1680, 70));
}

}  // namespace
