/*
 * Builds the sort key pull-down and the order button and keeps the shown order, 0 for ascending
 * and 1 for descending. Choices by the user go out as signals, while load sets the same controls
 * silently from stored values. showOrder draws the arrow, its tip and the accent colour, and runs
 * after each change of order or palette.
 */
#include "tools/table/ToolsSortingBox.h"

#include "tools/look/ToolsSymbols.h"
#include "ui/Appearance.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

ToolsSortingBox::ToolsSortingBox(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Sort by:"), this));
    pullDown_ = new QComboBox(this);
    pullDown_->setObjectName(QStringLiteral("toolsSortingTypePullDown"));
    // The item index is the stored sort key.
    pullDown_->addItems({QStringLiteral("Document Order"), QStringLiteral("Folder"), QStringLiteral("Format"),
                         QStringLiteral("File Name"), QStringLiteral("Color Model"), QStringLiteral("Page"),
                         QStringLiteral("Status"), QStringLiteral("Volume")});
    row->addWidget(pullDown_);
    order_ = new QToolButton(this);
    order_->setObjectName(QStringLiteral("toolsSortOrderButton"));
    order_->setAutoRaise(true);
    order_->setIconSize({16, 16});
    row->addWidget(order_);
    // `activated` fires only for a choice by the user, so the setCurrentIndex call in load emits
    // nothing.
    connect(pullDown_, &QComboBox::activated, this, [this](int index) { emit sortingTypeChosen(index); });
    connect(order_, &QToolButton::clicked, this, [this] {
        // The new order is set and shown before the signal, which carries no value: the listener
        // has to flip its own stored order.
        sortingOrder_ = sortingOrder_ == 0 ? 1 : 0;
        showOrder();
        emit sortOrderToggled();
    });
    showOrder();
}

void ToolsSortingBox::load(long sortingType, long sortingOrder) {
    // A key outside the list selects nothing: with eight items, 8 or -1 leaves the pull-down
    // blank.
    pullDown_->setCurrentIndex(sortingType >= 0 && sortingType < pullDown_->count() ? static_cast<int>(sortingType)
                                                                                    : -1);
    sortingOrder_ = sortingOrder == 0 ? 0 : 1;
    showOrder();
}

void ToolsSortingBox::showOrder() {
    const QColor accent = colorForButton(palette());
    order_->setIcon(
        ToolsSymbolIcon(sortingOrder_ == 0 ? QStringLiteral("arrow.down") : QStringLiteral("arrow.up"), accent));
    order_->setToolTip(sortingOrder_ == 0 ? QStringLiteral("Ascending") : QStringLiteral("Descending"));
    QPalette tinted = pullDown_->palette();
    tinted.setColor(QPalette::ButtonText, accent);
    pullDown_->setPalette(tinted);
}

void ToolsSortingBox::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The icon and text colour are fixed values taken from the old palette, so they have to be
    // made again.
    if (event->type() == QEvent::PaletteChange) showOrder();
}
