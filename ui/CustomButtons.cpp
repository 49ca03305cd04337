/*
 * Paints the buttons from their own state instead of through the widget style. The palette button
 * stores the colours it shows now and fades them towards new ones when its hover or checked state
 * changes. The rounded and outlined buttons share a base that records hover and press from the
 * mouse events and asks for a repaint; they work out their look afresh in each paint. The box and
 * the symbol are drawn by common helpers, which take finished colours and know nothing of button
 * state.
 */
#include "ui/CustomButtons.h"

#include "ui/Appearance.h"
#include "ui/Symbols.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace {
// This is the sum of both sides: the title is centred, so 16 remain on each.
constexpr int kTitlePadding = 32;  // left and right of a rounded button's title

QColor white(qreal level, qreal alpha = 1.0) {
    return QColor::fromRgbF(level, level, level, alpha);
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

// The icon scaled proportionally into `bounds` (up or down), centred.
void drawSymbol(QPainter& painter, const QIcon& icon, const QRectF& bounds, const QColor& tint, bool scaleUp) {
    if (icon.isNull() || bounds.isEmpty()) return;
    // Sizes here are in logical pixels, while the pixmap holds device pixels: at a ratio of 2, a
    // 20 x 20 target becomes a 40 x 40 pixmap that is marked with the ratio and so drawn at 20 x
    // 20 again.
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QSize available = bounds.size().toSize();
    // An icon may offer less than the space asked for. Without `scaleUp` it keeps that smaller
    // size and is only ever shrunk to fit.
    QSize target = icon.actualSize(available);
    if (scaleUp || target.width() > available.width() || target.height() > available.height())
        target = target.scaled(available, Qt::KeepAspectRatio);
    if (target.isEmpty()) return;
    QPixmap pixmap = TintedPixmap(icon, target, tint, dpr);
    pixmap = pixmap.scaled(target * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(dpr);
    QRectF place{QPointF(0, 0), QSizeF(target)};
    place.moveCenter(bounds.center());
    painter.drawPixmap(place.topLeft(), pixmap);
}

void drawRoundedBox(QPainter& painter, const QRectF& bounds, qreal radius, const QColor& fill, const QColor& border,
                    qreal borderWidth) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    if (borderWidth > 0)
        painter.setPen(QPen(border, borderWidth));
    else
        painter.setPen(Qt::NoPen);
    // The border lies inside the bounds, as a layer border does.
    const qreal inset = borderWidth / 2;
    // The radius shrinks with the rectangle so that the outer edge keeps the curve asked for:
    // radius 8 with a border of 2 is drawn at radius 7, one pixel in, and the stroke reaches back
    // out to 8.
    painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), std::max<qreal>(0, radius - inset),
                            std::max<qreal>(0, radius - inset));
}
}  // namespace

// ---------------------------------------------------------------------------

PaletteSymbolButton::PaletteSymbolButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // The animation must exist before the first updateAppearanceAnimated call below, which stops
    // it. It only runs from 0 to 1; the colours to blend are bound at each start.
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(kAnimationMs);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(this, &QAbstractButton::toggled, this, [this] { updateAppearanceAnimated(true); });
    // Sets the stored colours without a fade, as there is nothing shown yet to fade from.
    updateAppearanceAnimated(false);
}

QColor PaletteSymbolButton::symbolTint() const {
    // The checked state wins over hover, so a chosen button keeps the accent colour under the
    // pointer and only its background changes.
    if (isChecked()) return colorForButton(palette());
    return hovering_ ? labelColor(palette()) : secondaryLabelColor(palette());
}

QColor PaletteSymbolButton::hoverBackground() const {
    if (!hovering_) return Qt::transparent;
    return isRunningDarkMode(palette()) ? white(0.25) : white(0.85);
}

void PaletteSymbolButton::updateAppearanceAnimated(bool animated) {
    const QColor tint = symbolTint();
    const QColor background = hoverBackground();
    animation_->stop();
    // Drops the handler of the previous fade. Otherwise handlers would pile up, and the old ones
    // would keep blending towards colours that no longer apply.
    animation_->disconnect(this);
    if (!animated) {
        shownTint_ = tint;
        shownBackground_ = background;
        update();
        return;
    }
    // The fade starts from what is on screen, not from the last target, so a pointer that leaves
    // halfway through a fade causes no jump in colour.
    const QColor fromTint = shownTint_;
    const QColor fromBackground = shownBackground_;
    connect(animation_, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& value) {
        const qreal t = value.toReal();
        shownTint_ = blendedColor(fromTint, tint, t);
        shownBackground_ = blendedColor(fromBackground, background, t);
        update();
    });
    animation_->start();
}

void PaletteSymbolButton::setHovering(bool hovering, bool animated) {
    hovering_ = hovering;
    updateAppearanceAnimated(animated);
}

void PaletteSymbolButton::refreshHoverState() {
    const bool inside = rect().contains(mapFromGlobal(QCursor::pos()));
    // Does nothing while the state is right, which also lets a fade under way run on; a correction
    // is shown at once, without a fade.
    if (inside != hovering_) setHovering(inside, false);
}

void PaletteSymbolButton::enterEvent(QEnterEvent* event) {
    setHovering(true, true);
    QAbstractButton::enterEvent(event);
}

void PaletteSymbolButton::leaveEvent(QEvent* event) {
    setHovering(false, true);
    QAbstractButton::leaveEvent(event);
}

void PaletteSymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawRoundedBox(painter, rect(), kCornerRadius, shownBackground_, QColor(), 0);
    drawSymbol(painter, icon(), rect(), shownTint_, true);
}

// ---------------------------------------------------------------------------

CustomRoundedButton::CustomRoundedButton(const QString& title, QWidget* parent) : HoverPressButton(parent, false) {
    setText(title);
    const bool dark = isRunningDarkMode(palette());
    // These are starting values taken once; look() reads them at each paint, so a later palette
    // change leaves them as they are.
    activeColor_ = systemBlueColor();
    hoverColor_ = blendedColor(activeColor_, Qt::white, 0.15);
    disabledColor_ = dark ? white(0.4) : white(0.75);
    borderColor_ = dark ? QColor::fromRgbF(0.88, 0.90, 0.92) : white(0.4);
    setFlat(true);
    // A click leaves the keyboard focus where it was, for instance in a text field.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // A layout short of room may narrow it down to its minimum.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

void CustomRoundedButton::setCornerRadius(qreal radius) {
    cornerRadius_ = radius;
    updateLayerAppearance();
}

void CustomRoundedButton::setBorderWidth(qreal width) {
    borderWidth_ = width;
    updateLayerAppearance();
}

void CustomRoundedButton::setFontSize(qreal size) {
    fontSize_ = size;
    // The size hints depend on the font size, so the layout has to ask for them again; a repaint
    // alone would leave the old size.
    updateGeometry();
    updateLayerAppearance();
}

void CustomRoundedButton::setBorderColor(const QColor& color) {
    borderColor_ = color;
    updateLayerAppearance();
}

void CustomRoundedButton::setTitle(const QString& title) {
    setText(title);
    updateLayerAppearance();
}

CustomRoundedButton::Look CustomRoundedButton::look() const {
    // The order of these tests is the rule: a button disabled during a press looks disabled at
    // once, though its press flag is still set.
    if (!isEnabled()) return {disabledColor_, white(1.0, 0.1), secondaryLabelColor(palette()), 0.7};
    if (isPressed_) return {blendedColor(activeColor_, Qt::black, 0.25), withAlpha(borderColor_, 0.6), Qt::white, 1.0};
    if (isHovered_) return {hoverColor_, withAlpha(borderColor_, 0.8), Qt::white, 1.0};
    return {activeColor_, borderColor_, Qt::white, 1.0};
}

QFont CustomRoundedButton::titleFontAt(qreal pointSize) const {
    QFont font = this->font();
    font.setBold(true);
    font.setPointSizeF(pointSize);
    return font;
}

QSize CustomRoundedButton::sizeHint() const {
    const QFontMetricsF metrics(titleFontAt(fontSize_));
    // Widths are rounded up so the title is never a fraction short: 70.2 gives 71 + 32 = 103.
    return QSize(qCeil(metrics.horizontalAdvance(text())) + kTitlePadding, qCeil(metrics.height()) + 12);
}

QSize CustomRoundedButton::minimumSizeHint() const {
    const QFontMetricsF smallest(titleFontAt(fontSize_ * kSmallestTitleScale));
    // Only the width gives way. The height stays that of the full-size title, so narrowing the
    // button does not change the height of its row.
    return QSize(qCeil(smallest.horizontalAdvance(text())) + kTitlePadding, sizeHint().height());
}

QFont CustomRoundedButton::titleFont() const {
    const QFont whole = titleFontAt(fontSize_);
    const qreal needed = QFontMetricsF(whole).horizontalAdvance(text());
    const qreal room = width() - kTitlePadding;
    // An empty title needs no width and leaves here, before the division below.
    if (needed <= room || needed <= 0) return whole;
    // A title that needs 100 in a button 112 wide has room for 80, so 13 points become 10.4. At a
    // width of 92 the factor would be 0.6 and is held at 0.7.
    return titleFontAt(fontSize_ * std::max(kSmallestTitleScale, room / needed));
}

void CustomRoundedButton::paintEvent(QPaintEvent*) {
    const Look current = look();
    QPainter painter(this);
    // The opacity covers the box and the title alike, so a disabled button fades as a whole.
    painter.setOpacity(current.opacity);
    drawRoundedBox(painter, rect(), cornerRadius_, current.fill, current.border, borderWidth_);
    painter.setFont(titleFont());
    painter.setPen(current.title);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// ---------------------------------------------------------------------------

HoverPressButton::HoverPressButton(QWidget* parent, bool pressClearsHover)
    : QPushButton(parent), pressClearsHover_(pressClearsHover) {}

// A disabled widget is sent no mouse release; the press must still end.
bool HoverPressButton::event(QEvent* event) {
    // The base class does not pass a disabled button's mouse events on to their handlers, so
    // mouseReleaseEvent would not run and the flag is cleared here, ahead of it.
    if (event->type() == QEvent::MouseButtonRelease && !isEnabled() && isPressed_) {
        isPressed_ = false;
        update();
    }
    return QPushButton::event(event);
}

void HoverPressButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) update();
    QPushButton::changeEvent(event);
}

void HoverPressButton::enterEvent(QEnterEvent* event) {
    isHovered_ = true;
    update();
    QPushButton::enterEvent(event);
}

void HoverPressButton::leaveEvent(QEvent* event) {
    isHovered_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void HoverPressButton::mousePressEvent(QMouseEvent* event) {
    // The hover look then stays off after the release too, until the pointer enters the button
    // again.
    if (pressClearsHover_) isHovered_ = false;
    isPressed_ = true;
    update();
    QPushButton::mousePressEvent(event);
}

void HoverPressButton::mouseReleaseEvent(QMouseEvent* event) {
    // The base class emits clicked() from here, so slots run while the button still counts as
    // pressed. The button must outlive them, because its members are written afterwards; a slot
    // that removes it should use deleteLater().
    QPushButton::mouseReleaseEvent(event);
    isPressed_ = false;
    update();
}

// ---------------------------------------------------------------------------

CustomSymbolButton::CustomSymbolButton(QWidget* parent) : HoverPressButton(parent, true) {
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // A layout short of room may narrow it down to its minimum.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

void CustomSymbolButton::setDrawBorder(bool draw) {
    drawBorder_ = draw;
    updateAppearance();
}

CustomSymbolButton::Look CustomSymbolButton::look() const {
    const QColor accent = colorForButton(palette());
    // A width of zero makes drawRoundedBox use no pen, so a button without a border still shows
    // its hover and pressed fill.
    const qreal width = drawBorder_ ? kBorderWidth : 0;
    // Tested before the enabled state, unlike in the rounded button: one disabled during a press
    // keeps the pressed look until the release.
    if (isPressed_) return {withAlpha(accent, 0.25), accent, width};
    if (isHovered_ && isEnabled()) return {withAlpha(accent, 0.15), withAlpha(accent, 0.6), width};
    if (!isEnabled()) return {Qt::transparent, withAlpha(separatorColor(palette()), 0.04), width};
    if (isRunningDarkMode(palette())) return {Qt::transparent, separatorColor(palette()), width};
    return {Qt::transparent, QColor::fromRgbF(0, 0, 0, 0.25), width};
}

QColor CustomSymbolButton::symbolTint() const {
    return colorForButton(palette());
}

void CustomSymbolButton::paintEvent(QPaintEvent*) {
    const Look current = look();
    QPainter painter(this);
    drawRoundedBox(painter, rect(), kCornerRadius, current.fill, current.border, current.borderWidth);
    // At the hinted size of 28 the margins leave 20 x 20 for the symbol, clear of the border; a
    // smaller icon is not enlarged.
    const QRectF inner = QRectF(rect()).marginsRemoved(QMarginsF(4, 4, 4, 4));
    drawSymbol(painter, icon(), inner, symbolTint(), false);
}
