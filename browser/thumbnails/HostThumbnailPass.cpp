/*
 * Works through a queue of picture IDs on the event loop, a few exports per timer shot. schedule()
 * fills the queue and arms the step timer; runSlice() exports until its time is spent and arms it
 * again, while user input switches to the longer resume timer. queue_ keeps the order and queued_
 * the same IDs for quick lookup.
 */
#include "browser/thumbnails/HostThumbnailPass.h"

#include <QEvent>
#include <QGuiApplication>

HostThumbnailPass::HostThumbnailPass(ExportPicture exportPicture, QObject* parent)
    : QObject(parent),
      exportPicture_(std::move(exportPicture)),
      userBusy_([] { return QGuiApplication::mouseButtons() != Qt::NoButton; }) {
    stepTimer_.setSingleShot(true);
    stepTimer_.setInterval(0);
    connect(&stepTimer_, &QTimer::timeout, this, &HostThumbnailPass::runSlice);
    resumeTimer_.setSingleShot(true);
    resumeTimer_.setInterval(kDefaultResumeDelayMs);
    connect(&resumeTimer_, &QTimer::timeout, this, &HostThumbnailPass::runSlice);
}

void HostThumbnailPass::setResumeDelay(int milliseconds) {
    resumeTimer_.setInterval(milliseconds);
}

void HostThumbnailPass::watchUserInput(QObject* target) {
    if (target) target->installEventFilter(this);
}

bool HostThumbnailPass::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::TouchBegin:
            if (isRunning()) interrupt();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void HostThumbnailPass::schedule(const QList<long>& pictureIDs) {
    for (long id : pictureIDs) {
        // Given 5, 5, 7 with nothing queued or tried, this queues 5 and 7.
        if (tried_.contains(id) || queued_.contains(id)) continue;
        queue_.append(id);
        queued_.insert(id);
    }
    if (queue_.isEmpty()) return;
    setBusy(true);
    // During a pause the resume timer is left to run, so new pictures don't cut it short.
    if (!resumeTimer_.isActive() && !stepTimer_.isActive()) stepTimer_.start();
}

void HostThumbnailPass::interrupt() {
    stepTimer_.stop();
    if (isRunning()) resumeTimer_.start();  // restarts the quiet period
}

void HostThumbnailPass::cancel() {
    stepTimer_.stop();
    resumeTimer_.stop();
    queue_.clear();
    queued_.clear();
    // Tells a runSlice() still on the stack that its pass is over.
    ++cancelCount_;
    setBusy(false);
}

void HostThumbnailPass::startNewRebuild() {
    cancel();
    tried_.clear();
}

void HostThumbnailPass::runSlice() {
    if (queue_.isEmpty()) return;
    if (userBusy_ && userBusy_()) {
        // A button held still sends no events, so the test is repeated after each delay.
        resumeTimer_.start();
        return;
    }
    const quint64 cancels = cancelCount_;
    QElapsedTimer slice;
    slice.start();
    while (!queue_.isEmpty()) {
        const long id = queue_.takeFirst();
        queued_.remove(id);
        // Marked before the export, so a handler that schedules this picture again can't requeue
        // it.
        tried_.insert(id);
        QElapsedTimer one;
        one.start();
        if (exportPicture_) exportPicture_(id);
        slowestExportMs_ = std::max(slowestExportMs_, one.elapsed());
        emit pictureExported(id);
        // A handler may have canceled or paused the pass.
        if (resumeTimer_.isActive() || queue_.isEmpty()) break;
        // With a slowest export of 20 ms, a slice goes on at 20 (40 < 50) and stops at 40 (60 >=
        // 50). The test follows the export, so even a slower picture gets its turn.
        if (slice.elapsed() + slowestExportMs_ >= sliceBudgetMs_) break;
    }
    // A canceled pass must not report that it finished, and a handler may already have scheduled a
    // new one.
    if (cancels != cancelCount_) return;
    if (!queue_.isEmpty()) {
        if (!resumeTimer_.isActive()) stepTimer_.start();
        return;
    }
    setBusy(false);
    emit passFinished();
}

void HostThumbnailPass::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    emit busyChanged(busy);
}
