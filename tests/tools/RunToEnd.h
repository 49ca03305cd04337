// Starts a job (unless it runs already) and runs the event loop until it ends.
#pragma once

#include "platform/Job.h"

#include <QEventLoop>

inline void RunToEnd(Job& job) {
    QEventLoop loop;
    QObject::connect(&job, &Job::finished, &loop, &QEventLoop::quit);
    if (!job.isRunning()) job.start();
    if (!job.isFinished()) loop.exec();
}
