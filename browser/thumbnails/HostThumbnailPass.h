// Has the host render the pictures that have no preview of their own, on the
// main thread (the host requires it) but in short slices between the user's
// events: a zero-delay timer exports one picture after another until the
// slice's time is spent, and a click, a scroll, a key or a held mouse button
// pauses the pass until the user has been quiet for a moment. Each picture is
// tried once per rebuild, so a box the host cannot render is not exported
// again and again.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

class HostThumbnailPass : public QObject {
    Q_OBJECT
public:
    // Exports every box of one picture and records the outcome (see
    // exportHostThumbnailsForPicture).
    using ExportPicture = std::function<void(long pictureID)>;

    static constexpr int kDefaultSliceMs = 50;
    static constexpr int kDefaultResumeDelayMs = 200;

    explicit HostThumbnailPass(ExportPicture exportPicture, QObject* parent = nullptr);
    // How long the user must leave the mouse and keys alone before a paused
    // pass goes on.
    void setResumeDelay(int milliseconds);
    // Whether the user is busy with the mouse; the default asks whether any
    // mouse button is down.
    void setUserBusyTest(std::function<bool()> busy) { userBusy_ = std::move(busy); }
    // Pauses the pass at every mouse press, wheel turn or key press that
    // reaches `target` (the application, or the window).
    void watchUserInput(QObject* target);

    // Adds the pictures not tried yet in this rebuild, in order, and starts.
    void schedule(const QList<long>& pictureIDs);
    // Pauses now; the pass goes on after the resume delay.
    void interrupt();
    // Drops what is queued (the pictures tried stay tried).
    void cancel();
    // A rebuild: drops the queue and forgets which pictures were tried.
    void startNewRebuild();
    // One picture was read again (relinked, updated): it may be tried again.
    void forgetPicture(long pictureID) { tried_.remove(pictureID); }

    bool isRunning() const { return !queue_.isEmpty(); }
    qsizetype queuedCount() const { return queue_.size(); }

signals:
    void pictureExported(long pictureID);
    // The queue ran dry (not sent when it is canceled).
    void passFinished();
    // True when a pass starts, false when it finishes or is canceled
    // (the spinning indicator follows it).
    void busyChanged(bool busy);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runSlice();
    void setBusy(bool busy);

    ExportPicture exportPicture_;
    std::function<bool()> userBusy_;
    QList<long> queue_;
    QSet<long> queued_;
    QSet<long> tried_;
    QTimer stepTimer_;
    QTimer resumeTimer_;
    int sliceBudgetMs_ = kDefaultSliceMs;
    qint64 slowestExportMs_ = 0;
    bool busy_ = false;
    quint64 cancelCount_ = 0;
};
