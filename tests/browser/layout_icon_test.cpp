#include "PluginFixture.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// The window loads it by name from the bundle's resources and shows it at
// 20 × 20 points: it must be there, and be a picture with something on it.
TEST(BundleResources, LayoutIconIsStagedAsADrawnPicture) {
    lumora_test::App();
    const QImage icon(lumora_test::StagedBundle() + QStringLiteral("/Contents/Resources/LayoutIcon.png"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(40, 40));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(icon.pixel(20, 20)), 0);
}

}  // namespace
