/*
 * Keeps a side panel, its divider and a toggle button in step with one stored setting. The
 * constructor finds the panel and divider by object name, builds the button and the animation, and
 * applies the setting at once and again whenever the LumoraWindow signals that it opened. A click
 * stores the flipped setting first and then animates the panel's fixed width; a panel being hidden
 * stays visible until that animation ends.
 */
#include "browser/panels/LumoraPanels.h"

#include "core/settings/SettingsKeys.h"
#include "ui/CustomButtons.h"
#include "ui/LumoraWindow.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr auto kShowTools = SettingsKey::showTools;

// A window with a sidebar at its left, drawn as a template the button tints.
QIcon sidebarSymbol() {
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    // At 15 by 11 from (6.5, 8.5), the frame is centred on (14, 14), the middle of the pixmap.
    const QRectF frame(6.5, 8.5, 15, 11);
    painter.drawRoundedRect(frame, 2, 2);
    painter.fillRect(QRectF(frame.left(), frame.top(), 5, frame.height()), Qt::black);
    return QIcon(pixmap);
}

}  // namespace

LumoraPanels::LumoraPanels(QDialog* window, SettingsStore& settings, std::function<LumoraWindow&()> lumoraWindow)
    : QObject(window), settings_(settings), lumoraWindow_(std::move(lumoraWindow)) {
    panel_ = window->findChild<QWidget*>(QStringLiteral("leftPanelView"));
    divider_ = window->findChild<QWidget*>(QStringLiteral("leftPanelVerticalLineDivider"));
    // Without the panel, button_ and animation_ stay null, so the methods below test panel_ before
    // touching either.
    if (!panel_) return;
    panel_->setFixedWidth(kPanelWidth);

    button_ = new PaletteSymbolButton(window);
    button_->setObjectName(QStringLiteral("leftPanelButton"));
    button_->setCheckable(true);
    button_->setIcon(sidebarSymbol());
    button_->setToolTip(tr("Show or hide the info panel"));
    // Beside Reload, at the left of the top bar, over the panel it toggles.
    if (auto* bar = window->findChild<QBoxLayout*>(QStringLiteral("topBarLayout"))) {
        auto* reload = window->findChild<QWidget*>(QStringLiteral("reloadPictureListButton"));
        const int at = reload ? bar->indexOf(reload) : -1;
        // With no reload button, at is -1 and the toggle goes to index 0, the front of the bar.
        bar->insertWidget(at + 1, button_);
    }
    // The button's own click would flip its state before the action reads it.
    connect(button_, &QAbstractButton::clicked, this, [this] { leftPanelButtonAction(); });

    animation_ = new QVariantAnimation(this);
    animation_->setDuration(kAnimationMs);
    animation_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& width) {
        if (panel_) panel_->setFixedWidth(width.toInt());
    });
    // showing_ is read when the slide ends, so it holds the direction of the latest click.
    connect(animation_, &QVariantAnimation::finished, this, [this] { finishAnimation(showing_); });
    setInitialPanelStatus();
    connect(&lumoraWindow_(), &LumoraWindow::opened, this, &LumoraPanels::setInitialPanelStatus);
}

void LumoraPanels::setInitialPanelStatus() {
    if (!panel_) return;
    // Stopping a slide midway does not emit finished, so it can't later override the state set
    // here.
    animation_->stop();
    const bool shown = settings_.get(kShowTools);
    button_->setState(shown);
    panel_->setFixedWidth(kPanelWidth);
    panel_->setVisible(shown);
    if (divider_) divider_->setVisible(shown);
    button_->refreshHoverState();
}

void LumoraPanels::leftPanelButtonAction() {
    if (!panel_) return;
    const bool wasShown = settings_.get(kShowTools);
    const bool show = !wasShown;
    settings_.set(kShowTools, show);
    button_->setState(show);
    if (divider_) divider_->setVisible(show);
    animation_->stop();
    if (show) panel_->show();
    // A hide clicked while the panel is 120 wide runs from 120 to 0; a show runs from 0 to 300.
    animation_->setStartValue(show ? 0 : panel_->width());
    animation_->setEndValue(show ? kPanelWidth : 0);
    showing_ = show;
    animation_->start();
    button_->refreshHoverState();
}

void LumoraPanels::finishAnimation(bool shown) {
    if (!panel_) return;
    // A hide ends at width 0, so the full width is restored on the now hidden panel.
    panel_->setFixedWidth(kPanelWidth);
    panel_->setVisible(shown);
    // The grid's column count follows the width its views now have.
    if (settings_.get(SettingsKey::viewType) == 1) lumoraWindow_().forceWindowUpdate();
    button_->refreshHoverState();
}
