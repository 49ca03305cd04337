// Runs the event loop until a condition holds or the time is up.
#pragma once

#include <QTest>

#include <functional>

inline bool WaitFor(const std::function<bool()>& done, int milliseconds = 60000) {
    return QTest::qWaitFor(done, milliseconds);
}
