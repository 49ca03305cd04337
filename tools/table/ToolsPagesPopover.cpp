/*
 * Shows the page range and the master-page choice in a small pop-up window and reports what the
 * user picks there. It stores nothing: loadPages fills the two pop-ups, showRange and
 * showIncludeMasterPages display values held elsewhere, and choices leave as signals. loadPages
 * has to run before showRange, which can select only pages that are listed.
 */
#include "tools/table/ToolsPagesPopover.h"

#include "ui/PopUpPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

ToolsPagesPopover::ToolsPagesPopover(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("toolsPagesPopover"));
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("toolsPagesPopoverCloseButton"));
    close_->setText(QStringLiteral("\u2715"));
    close_->setAutoRaise(true);
    grid->addWidget(close_, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Pages"), this), 0, 1, 1, 3);
    from_ = new QComboBox(this);
    from_->setObjectName(QStringLiteral("toolsFromPagePopUp"));
    to_ = new QComboBox(this);
    to_->setObjectName(QStringLiteral("toolsToPagePopUp"));
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 1, 0);
    grid->addWidget(from_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("to"), this), 1, 2);
    grid->addWidget(to_, 1, 3);
    masters_ = new QCheckBox(QStringLiteral("Include master pages"), this);
    masters_->setObjectName(QStringLiteral("toolsIncludeMasterPagesButton"));
    grid->addWidget(masters_, 2, 0, 1, 4);
    connect(close_, &QToolButton::clicked, this, &QWidget::hide);
    // activated fires for a user's pick but not for setCurrentIndex, so showing a range is never
    // reported as a choice. The index counts from 0: picking page 3 reports 2.
    connect(from_, &QComboBox::activated, this, [this](int index) { emit fromPageChosen(index); });
    connect(to_, &QComboBox::activated, this, [this](int index) { emit toPageChosen(index); });
    // clicked, unlike toggled, stays silent on setChecked, so showIncludeMasterPages does not come
    // back as a user's choice.
    connect(masters_, &QCheckBox::clicked, this, &ToolsPagesPopover::includeMasterPagesToggled);
}

void ToolsPagesPopover::loadPages(long pageCount) {
    for (QComboBox* popUp : {from_, to_}) {
        const QSignalBlocker quiet(popUp);
        popUp->clear();
        for (long page = 1; page <= pageCount; ++page) popUp->addItem(QString::number(page));
        // With a page count of 0 the list stays empty and nothing is selected.
        popUp->setCurrentIndex(popUp->count() > 0 ? 0 : -1);
    }
}

void ToolsPagesPopover::showRange(PageRange range) {
    const QSignalBlocker quietFrom(from_);
    const QSignalBlocker quietTo(to_);
    // An end beyond the listed pages leaves its pop-up unchanged: with 3 pages, index 2 selects
    // page 3 and index 3 is ignored.
    if (range.fromPage < from_->count()) from_->setCurrentIndex(static_cast<int>(range.fromPage));
    if (range.toPage < to_->count()) to_->setCurrentIndex(static_cast<int>(range.toPage));
}

void ToolsPagesPopover::showIncludeMasterPages(bool include) {
    masters_->setChecked(include);
}

void ToolsPagesPopover::toggleBelow(QWidget* button) {
    if (isVisible()) {
        hide();
        return;
    }
    close_->show();
    // The size must be final before the move, as the position is worked out from it.
    adjustSize();
    if (button) move(PopUpOriginBelow(button, size()));
    show();
}
