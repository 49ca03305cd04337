/*
 * Paints a row's gradient and, while the row is selected, two tints and two edge lines over it.
 * The selected flag drives both the painting and the icon of the cell's button, so setSelected()
 * refreshes the button and asks for a repaint together. Colours are worked out from the palette at
 * each paint, and the border between the tints from where the cell's tabs lie then.
 */
#include "tools/table/ToolsTableRowView.h"

#include "tools/table/ToolsTableCellView.h"
#include "ui/Appearance.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

ToolsTableRowView::SelectionColors ToolsTableRowView::selectionColors(bool dark) {
    if (dark)
        return {QColor::fromRgbF(0.4, 0.65, 1.0, 0.31), QColor::fromRgbF(0.4, 0.65, 1.0, 0.28),
                QColor::fromRgbF(0.2, 0.2, 0.2, 0.7)};
    return {QColor::fromRgbF(0.26, 0.52, 0.96, 0.18), QColor::fromRgbF(0.26, 0.52, 0.96, 0.15),
            QColor::fromRgbF(0.6, 0.6, 0.6, 0.7)};
}

ToolsTableRowView::BackgroundColors ToolsTableRowView::backgroundColors(bool dark) {
    if (dark) return {QColor::fromRgbF(0.20, 0.20, 0.20), QColor::fromRgbF(0.18, 0.18, 0.18)};
    return {QColor::fromRgbF(0.97, 0.97, 0.97), QColor::fromRgbF(0.93, 0.93, 0.93)};
}

// The layout makes the cell a child of this view, which then deletes it. The button is set here
// because setSelected(false) on a new row returns early and would leave it without an icon.
ToolsTableRowView::ToolsTableRowView(ToolsTableCellView* cell, QWidget* parent) : QWidget(parent), cell_(cell) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cell_);
    updateSelectedButton();
}

void ToolsTableRowView::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    updateSelectedButton();
    update();
}

void ToolsTableRowView::updateSelectedButton() {
    QToolButton* button = cell_ ? cell_->selectedButton() : nullptr;
    if (!button) return;
    button->setIcon(selected_ ? CheckmarkCircleFillIcon(colorForButton(palette())) : CircleIcon(labelColor(palette())));
    button->setProperty("selectedLook", selected_);
}

void ToolsTableRowView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The button's tints follow the appearance.
    if (event->type() == QEvent::PaletteChange) updateSelectedButton();
}

int ToolsTableRowView::splitX() const {
    // Without visible tabs the split is the full width, so the left tint covers the row and the
    // right one is empty.
    QWidget* tabs = cell_ ? cell_->rowToolTabView() : nullptr;
    // The delegate's row is never shown on screen: ask for the tabs' own state.
    if (!tabs || !tabs->isVisibleTo(this)) return width();
    const int tabsX = tabs->mapTo(this, QPoint(0, 0)).x();
    // In a row 600 wide, tabs at 350 give 350, at 700 give 600 and at -10 give 0, so neither tint
    // gets a negative width.
    return std::max(0, std::min(width(), tabsX));
}

void ToolsTableRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = isRunningDarkMode(palette());
    const QRect bounds = rect();
    const BackgroundColors background = backgroundColors(dark);
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, background.top);
    gradient.setColorAt(1, background.bottom);
    painter.fillRect(bounds, background.bottom);
    painter.fillRect(bounds, gradient);
    if (!selected_) return;
    const SelectionColors colors = selectionColors(dark);
    const int split = splitX();
    painter.fillRect(QRect(0, 0, split, height()), colors.left);
    painter.fillRect(QRect(split, 0, width() - split, height()), colors.right);
    // Drawn after the tints, since the lines are translucent and blend with what lies below.
    painter.fillRect(QRect(0, 0, width(), 1), colors.lines);
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors.lines);
}
