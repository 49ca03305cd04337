#pragma once

// The driver reaches a control by its object name as the user sees it: when
// a view has replaced a control by a new one of the same name and the old one
// lingers hidden until it is deleted, the shown one is meant.
#include <QString>
#include <QWidget>

namespace xthost::shell {

template <typename T>
T* shownChild(const QWidget& window, const QString& name) {
    T* first = nullptr;
    for (T* child : window.findChildren<T*>(name)) {
        if (child->isVisible()) return child;
        if (!first) first = child;
    }
    return first;
}

}  // namespace xthost::shell
