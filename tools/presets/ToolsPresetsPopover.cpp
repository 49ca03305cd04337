/*
 * Builds the presets pop-up and the small yellow marker that the preset strip uses too. The
 * widgets hold no preset logic: attach hands them to the controller, which fills the table,
 * connects most of the buttons and shows or hides the marker.
 */
#include "tools/presets/ToolsPresetsPopover.h"

#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class YellowDot : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {10, 10}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(systemYellowColor(palette()));
        // Leaves a pixel free on each side so the smoothed edge is not cut off: a 10 by 10 widget
        // gives a circle of 8 at (1, 1).
        const int side = std::min(width(), height()) - 2;
        painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
    }
};

}  // namespace

// The marker starts hidden, and the controller shows it once a check finds a difference.
QWidget* MakeModifiedPresetMarker(QWidget* parent) {
    auto* dot = new YellowDot(parent);
    dot->setFixedSize(10, 10);
    dot->setToolTip(QStringLiteral("The settings differ from the preset"));
    dot->hide();
    return dot;
}

// The Popup flag makes this a window of its own even with a parent, so Qt closes it on a click
// outside and togglePresetsPopover places it below the button.
ToolsPresetsPopover::ToolsPresetsPopover(LumoraCustomPresets& presets, QWidget* parent)
    : QFrame(parent, Qt::Popup), presets_(presets) {
    setObjectName(QStringLiteral("presetsPopover"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    close_ = new QToolButton(this);
    close_->setText(QStringLiteral("\u2715"));
    close_->setAutoRaise(true);
    close_->setObjectName(QStringLiteral("presetsPopoverCloseButton"));
    title_ = new QLabel(this);
    marker_ = MakeModifiedPresetMarker(this);
    marker_->setObjectName(QStringLiteral("modifiedPresetView"));
    header->addWidget(close_);
    header->addWidget(title_, 1);
    header->addWidget(marker_);
    column->addLayout(header);
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("presetsTableView"));
    table_->setMinimumSize(240, 160);
    column->addWidget(table_, 1);
    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("+"), this);
    add_->setObjectName(QStringLiteral("addPresetButton"));
    add_->setToolTip(QStringLiteral("Add a preset of the current settings"));
    remove_ = new QPushButton(QStringLiteral("\u2212"), this);
    remove_->setObjectName(QStringLiteral("removePresetButton"));
    remove_->setToolTip(QStringLiteral("Remove the preset"));
    overwrite_ = new QPushButton(QStringLiteral("Overwrite"), this);
    overwrite_->setObjectName(QStringLiteral("overwriteButton"));
    revert_ = new QPushButton(QStringLiteral("Revert"), this);
    revert_->setObjectName(QStringLiteral("revertButton"));
    for (QPushButton* b : {add_, remove_, overwrite_, revert_}) buttons->addWidget(b);
    column->addLayout(buttons);
    // Connected here because Outlets has no slot for the add button; the other buttons are
    // connected in setOutlets.
    connect(add_, &QPushButton::clicked, &presets_, &LumoraCustomPresets::addCustomPresetButtonAction);
}

// Takes a set whose per-panel slots are already filled, such as the one from
// ToolsPresetBar::panelOutlets, and adds the pop-up's widgets. Those slots must be filled
// beforehand, because setOutlets replaces the controller's whole set.
void ToolsPresetsPopover::attach(LumoraCustomPresets::Outlets outlets) {
    outlets.presetsTableView = table_;
    outlets.removePresetButton = remove_;
    outlets.presetsPopover = this;
    outlets.presetsPopoverCloseButton = close_;
    outlets.presetWindowTitle = title_;
    outlets.revertButton = revert_;
    outlets.overwriteButton = overwrite_;
    outlets.modifiedPresetView = marker_;
    presets_.setOutlets(outlets);
}
