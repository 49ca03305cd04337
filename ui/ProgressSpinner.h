#pragma once

// An indeterminate progress indicator that spins: a ring of spokes, the
// brightest one going round, in the palette's text colour.

#include <QBasicTimer>
#include <QWidget>

class ProgressSpinner : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSpokes = 12;
    static constexpr int kStepMs = 80;  // about one turn a second

    explicit ProgressSpinner(QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return timer_.isActive(); }
    int leadingSpoke() const { return leading_; }

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer timer_;
    int leading_ = 0;
};
