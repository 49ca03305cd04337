// The accent colour the window draws its choices in, for light and dark.
#include "ui/Appearance.h"

#include <QColor>
#include <QPalette>

#include <gtest/gtest.h>

TEST(Appearance, AccentColourFollowsTheWindowLightness) {
    QPalette light;
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    EXPECT_FALSE(isRunningDarkMode(light));
    EXPECT_TRUE(isRunningDarkMode(dark));
    EXPECT_EQ(colorForButton(light), QColor("#007AFF"));
    EXPECT_EQ(colorForButton(dark), QColor("#64D2FF"));  // cyan, not blue
}
