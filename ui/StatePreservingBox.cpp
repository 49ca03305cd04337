#include "ui/StatePreservingBox.h"

StatePreservingBox::StatePreservingBox(QWidget* content) : content_(content) {}

namespace {

// Depth first, as the box shows them. A window of its own inside the box
// (a pop-up) is not one of its controls.
void CollectControls(const QWidget* parent, QList<QWidget*>& controls) {
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        controls.append(child);
        CollectControls(child, controls);
    }
}

}  // namespace

QList<QWidget*> StatePreservingBox::controls() const {
    QList<QWidget*> widgets;
    if (content_) CollectControls(content_, widgets);
    return widgets;
}

void StatePreservingBox::setControlsEnabled(bool enabled) {
    const QList<QWidget*> widgets = controls();
    if (!enabled) {
        storedControlStates_.clear();
        // The widget's own flag, not what its parent makes of it: a control
        // shut only because its group was would otherwise stay shut for good.
        for (QWidget* widget : widgets)
            storedControlStates_.emplace_back(widget, !widget->testAttribute(Qt::WA_ForceDisabled));
        for (QWidget* widget : widgets) widget->setEnabled(false);
        return;
    }
    for (QWidget* widget : widgets) widget->setEnabled(true);
    for (const auto& [widget, wasEnabled] : storedControlStates_)
        if (widget) widget->setEnabled(wasEnabled);
}
