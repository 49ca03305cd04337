#pragma once

// A click on the window's background, where no control takes it, ends text
// editing: the window's focus goes, so the field being edited finishes as
// when the user moves on. The click then goes on as usual.

#include <QObject>

class QWidget;

class ClickCatcherView : public QObject {
    Q_OBJECT

public:
    // Catches the clicks that reach `view` (the window, or its content) with
    // no control below the pointer taking them. Owned by `view`.
    explicit ClickCatcherView(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
