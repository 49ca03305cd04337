#pragma once

// Raised whenever the tool settings may no longer match the selected preset
// (a tracked settings write, new preferences, a preset applied or saved), so
// that the presets controller checks its marker then instead of polling.
// Receivers on the main thread connect with a queued connection: the check
// runs once the write that raised it is over.

#include <QObject>

class PresetChangeSignal : public QObject {
    Q_OBJECT

public:
    void raise() { emit raised(); }

signals:
    void raised();
};
