/*
 * Keeps a row of exclusive buttons and a stack of panels in step by giving both the same index. A
 * click switches the panel and then emits segmentChosen; a choice made in code switches silently.
 * Each change of panel also resets the size policies, so the stack's size follows the visible one.
 */
#include "tools/table/ToolsCategoryControl.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

ToolsCategoryControl::ToolsCategoryControl(const QList<Segment>& segments, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    segmentRow_ = row;
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    stack_ = new QStackedWidget(this);
    for (int i = 0; i < segments.size(); ++i) {
        auto* segment = new QPushButton(segments[i].title, this);
        segment->setObjectName(segments[i].name);
        segment->setCheckable(true);
        // The button's ID is its stack index, which is what lets a clicked ID select the panel
        // directly.
        group_->addButton(segment, i);
        row->addWidget(segment);
        segments_.append(segment);
        QWidget* panel = segments[i].panel;
        if (!panel) {
            auto* frame = new QFrame(stack_);
            frame->setFrameShape(QFrame::StyledPanel);
            panel = frame;
        }
        stack_->addWidget(panel);
    }
    column->addLayout(row);
    column->addWidget(stack_, 1);
    if (!segments_.isEmpty()) segments_.first()->setChecked(true);
    // Only the shown panel counts for the size: a stack sized by its
    // tallest and widest panel would squeeze the table beside it.
    connect(stack_, &QStackedWidget::currentChanged, this, &ToolsCategoryControl::fitToShownPanel);
    // The stack made its first panel current when it was added, before the connection above
    // existed, so the first fit has to be called by hand.
    fitToShownPanel();
    // idClicked comes from clicks and not from setChecked, which keeps setSelectedSegment silent.
    // The panel is switched first, so listeners already see the new one.
    connect(group_, &QButtonGroup::idClicked, this, [this](int segment) {
        stack_->setCurrentIndex(segment);
        emit segmentChosen(segment);
    });
}

void ToolsCategoryControl::fitToShownPanel() {
    for (int i = 0; i < stack_->count(); ++i) {
        QWidget* panel = stack_->widget(i);
        // Ignored drops a hidden panel's size hint from the layout, while Preferred restores it
        // for the shown one.
        const QSizePolicy::Policy policy = i == stack_->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        panel->setSizePolicy(policy, policy);
    }
    stack_->updateGeometry();
}

int ToolsCategoryControl::selectedSegment() const {
    // Gives -1 after clearSelectedSegment, when no button is checked.
    return group_->checkedId();
}

void ToolsCategoryControl::setSelectedSegment(int segment) {
    if (segment < 0 || segment >= segmentCount()) return;
    segments_[segment]->setChecked(true);
    stack_->setCurrentIndex(segment);
}

void ToolsCategoryControl::clearSelectedSegment() {
    // An exclusive group always keeps one button checked.
    group_->setExclusive(false);
    for (QPushButton* segment : segments_) segment->setChecked(false);
    // Restored at once, so the next click again leaves exactly one button checked.
    group_->setExclusive(true);
}

QWidget* ToolsCategoryControl::panel(int segment) const {
    return stack_->widget(segment);
}

void ToolsCategoryControl::addToSegmentRow(QWidget* widget) {
    segmentRow_->addSpacing(12);
    segmentRow_->addWidget(widget);
}
