// Disables every control of a group of the window and later gives back
// exactly the enabled flags they had: a control that was already disabled
// stays disabled. The tools tab shuts its filter, sort and option groups
// with it while a batch, a search or a swap scan runs.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

class StatePreservingBox {
public:
    // The box's controls are every widget inside `content` (not `content`
    // itself, which stays as it is). They are not owned; one deleted
    // meanwhile is skipped.
    explicit StatePreservingBox(QWidget* content);

    // false: records each widget's own enabled flag, then disables every
    // one. true: enables every one, then puts the recorded flags back. The
    // record stays until the next disable; a second disable before an enable
    // records the flags it finds, all of them off.
    void setControlsEnabled(bool enabled);

private:
    QList<QWidget*> controls() const;

    QPointer<QWidget> content_;
    std::vector<std::pair<QPointer<QWidget>, bool>> storedControlStates_;
};
