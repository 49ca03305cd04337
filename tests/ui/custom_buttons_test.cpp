/*
 * Pins the colours, borders and state rules of three button classes by reading the values they
 * report instead of comparing pixels. The parameterised tests run once with a light and once with
 * a dark palette, set on the parent window so that the button inherits it. Hover is produced with
 * synthetic events and presses through QTest, after which look(), symbolTint() or
 * hoverBackground() is read. The last two tests show a window because they depend on real
 * geometry: the cursor's position, and the width a layout grants.
 */
#include "ui/CustomButtons.h"

#include "TestApplication.h"
#include "ui/Appearance.h"
#include "ui/Symbols.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QPalette PaletteFor(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(40, 40, 40) : QColor(236, 236, 236));
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    return palette;
}

// sendEvent delivers before it returns, so callers can read the new hover state at once. The real
// cursor does not move.
void Enter(QWidget& w) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&w, &enter);
}

void Leave(QWidget& w) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&w, &leave);
}

// The alpha is replaced, not multiplied: a colour that was already translucent ends up at exactly
// the given value. The parameter is a copy, so the caller's colour stays as it was.
QColor WithAlpha(QColor c, qreal a) {
    c.setAlphaF(a);
    return c;
}

class CustomButtonsTest : public ::testing::TestWithParam<bool> {
protected:
    // Qt needs the application object before the first widget is constructed.
    void SetUp() override { lumora_test::App(); }
    bool dark() const { return GetParam(); }
};

TEST_P(CustomButtonsTest, RoundedButtonLooksByState) {
    QWidget window;
    window.setPalette(PaletteFor(dark()));
    CustomRoundedButton button(QStringLiteral("Go"), &window);
    const QColor border = dark() ? QColor::fromRgbF(0.88, 0.90, 0.92) : QColor::fromRgbF(0.4, 0.4, 0.4);
    EXPECT_EQ(button.borderColor(), border);
    EXPECT_EQ(button.disabledColor(), dark() ? QColor::fromRgbF(0.4, 0.4, 0.4) : QColor::fromRgbF(0.75, 0.75, 0.75));

    EXPECT_EQ(button.look().fill, systemBlueColor());
    EXPECT_EQ(button.look().border, border);
    EXPECT_EQ(button.look().title, QColor(Qt::white));

    Enter(button);
    EXPECT_EQ(button.look().fill, blendedColor(systemBlueColor(), Qt::white, 0.15));
    EXPECT_EQ(button.look().border, WithAlpha(border, 0.8));

    // The button is still hovered, so this also shows that pressed wins over hover.
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(button.look().fill, blendedColor(systemBlueColor(), Qt::black, 0.25));
    EXPECT_EQ(button.look().border, WithAlpha(border, 0.6));
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_FALSE(button.isPressed());

    // Disabled wins over hover and dims the whole button.
    button.setEnabled(false);
    EXPECT_TRUE(button.isHovered());
    const CustomRoundedButton::Look disabled = button.look();
    EXPECT_EQ(disabled.fill, button.disabledColor());
    EXPECT_EQ(disabled.border, QColor::fromRgbF(1, 1, 1, 0.1));
    EXPECT_EQ(disabled.title, secondaryLabelColor(button.palette()));
    // The dimming is a separate opacity, which is why the fill and title above are compared at
    // full strength.
    EXPECT_DOUBLE_EQ(disabled.opacity, 0.7);
}

TEST_P(CustomButtonsTest, SymbolButtonLooksByState) {
    QWidget window;
    window.setPalette(PaletteFor(dark()));
    CustomSymbolButton button(&window);
    const QColor accent = colorForButton(button.palette());
    EXPECT_EQ(accent, dark() ? QColor(0x64, 0xD2, 0xFF) : QColor(0x00, 0x7A, 0xFF));
    EXPECT_EQ(button.symbolTint(), accent);

    EXPECT_EQ(button.look().fill, QColor(Qt::transparent));
    EXPECT_EQ(button.look().border, dark() ? separatorColor(button.palette()) : QColor::fromRgbF(0, 0, 0, 0.25));
    EXPECT_EQ(button.look().borderWidth, 2);

    Enter(button);
    EXPECT_EQ(button.look().fill, WithAlpha(accent, 0.15));
    EXPECT_EQ(button.look().border, WithAlpha(accent, 0.6));

    // A press ends the hover look; pressed wins even once disabled.
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_FALSE(button.isHovered());
    button.setEnabled(false);
    EXPECT_EQ(button.look().fill, WithAlpha(accent, 0.25));
    EXPECT_EQ(button.look().border, accent);
    // The release is not delivered to a disabled widget; the press must end anyway.
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_FALSE(button.isPressed());

    // The press cleared the hover flag, so it is set again here. Together with the checks above
    // this gives the order pressed, disabled, hovered, normal.
    Enter(button);
    EXPECT_EQ(button.look().fill, QColor(Qt::transparent)) << "hovered and disabled draws disabled";
    EXPECT_EQ(button.look().border, WithAlpha(separatorColor(button.palette()), 0.04));

    button.setEnabled(true);
    button.setDrawBorder(false);
    EXPECT_EQ(button.look().borderWidth, 0);
    // Hover is still set from the last Enter, so enabling the button brings back the 0.15 hover
    // fill.
    EXPECT_EQ(button.look().fill, WithAlpha(accent, 0.15)) << "fill states stay without a border";
}

TEST_P(CustomButtonsTest, PaletteButtonKeepsAccentWhenLeftWhileOn) {
    QWidget window;
    window.setPalette(PaletteFor(dark()));
    PaletteSymbolButton button(&window);
    const QPalette& palette = button.palette();
    EXPECT_EQ(button.symbolTint(), secondaryLabelColor(palette));
    EXPECT_EQ(button.hoverBackground(), QColor(Qt::transparent));

    Enter(button);
    EXPECT_TRUE(button.hovering());
    EXPECT_EQ(button.symbolTint(), labelColor(palette));
    EXPECT_EQ(button.hoverBackground(),
              dark() ? QColor::fromRgbF(0.25, 0.25, 0.25) : QColor::fromRgbF(0.85, 0.85, 0.85));

    // Turning the button on while hovered and leaving afterwards is the critical order: a leave
    // that just restored the resting tint would lose the accent.
    button.setState(true);
    Leave(button);
    EXPECT_EQ(button.symbolTint(), colorForButton(palette));
    EXPECT_EQ(button.hoverBackground(), QColor(Qt::transparent));
}

// The generator makes the suffix readable, as in RoundedButtonLooksByState/Dark, in place of a
// bare index.
INSTANTIATE_TEST_SUITE_P(LightAndDark, CustomButtonsTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

TEST(PaletteSymbolButtonTest, RefreshHoverStateFollowsPointerWithoutEvents) {
    lumora_test::App();
    QWidget window;
    window.resize(200, 200);
    PaletteSymbolButton button(&window);
    button.setGeometry(10, 10, 28, 28);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCursor::setPos(button.mapToGlobal(QPoint(5, 5)));
    // No event loop runs between moving the cursor and this call, so the button has to look up the
    // position itself. Point (5, 5) in the button is (15, 15) in the window; (150, 150) lies
    // outside its 28-pixel square.
    button.refreshHoverState();
    EXPECT_TRUE(button.hovering());
    QCursor::setPos(window.mapToGlobal(QPoint(150, 150)));
    button.refreshHoverState();
    EXPECT_FALSE(button.hovering());
}

}  // namespace

namespace {

// A rounded button short of room narrows as far as its title at 70% and
// draws the title smaller, whole, instead of cutting it.
TEST(CustomRoundedButtonRoom, ANarrowButtonDrawsItsWholeTitleSmaller) {
    lumora_test::App();
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* button = new CustomRoundedButton(QStringLiteral("Rename & Relink Selected"), &row);
    layout->addWidget(button);
    const QSize whole = button->sizeHint();
    EXPECT_LT(button->minimumSizeHint().width(), whole.width());
    row.resize(row.sizeHint());
    row.show();
    EXPECT_EQ(button->titleFont().pointSizeF(), button->fontSize()) << "with its room, the whole size";

    row.resize(row.minimumSizeHint());
    // Delivers pending layout requests now, so the button has its final width before it is
    // measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_LT(button->width(), whole.width()) << "the layout could not narrow it";
    const QFont smaller = button->titleFont();
    EXPECT_LT(smaller.pointSizeF(), button->fontSize());
    // With a scale of 0.7, a 10-point title may shrink to 7 points; the 0.01 allows for rounding.
    EXPECT_GE(smaller.pointSizeF(), button->fontSize() * CustomRoundedButton::kSmallestTitleScale - 0.01);
    EXPECT_LE(QFontMetricsF(smaller).horizontalAdvance(button->text()), button->width() - 32 + 0.5)
        << "the title is cut";
}

}  // namespace
