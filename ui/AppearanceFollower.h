// Redraws a widget's own colours after the desktop's palette changed while
// it is shown: once per change, when the change has reached every widget,
// so the colours are chosen from the new palette whatever order the widgets
// heard of it in. The same drawing as when the widget was first loaded: a
// live switch looks like opening in that palette.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class AppearanceFollower : public QObject {
    Q_OBJECT

public:
    // `redraw` sets colours on `widget`'s children, never on `widget` itself.
    AppearanceFollower(QWidget* widget, std::function<void()> redraw);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_;
    std::function<void()> redraw_;
    bool pending_ = false;
};
