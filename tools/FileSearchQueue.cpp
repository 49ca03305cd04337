#include "tools/FileSearchQueue.h"

SerialSearchQueue::SerialSearchQueue(const QString& label) : label_(label) {
    // One thread and equal priorities: the pool starts tasks first in, first out.
    pool_.setMaxThreadCount(1);
    pool_.setObjectName(label);
}

SerialSearchQueue::~SerialSearchQueue() {
    pool_.clear();
    pool_.waitForDone();
}

void SerialSearchQueue::async(std::function<void()> task) {
    pool_.start(std::move(task));
}

void SerialSearchQueue::waitUntilIdle() {
    pool_.waitForDone();
}
