#pragma once

// What the rename tool needs of the host's document save: renaming changes
// the layout's links, so the layout is saved after every rename. The host
// wiring implements it on the main thread; tests use a fake.

#include "platform/Result.h"

class DocumentSaver {
public:
    virtual ~DocumentSaver() = default;
    // Saves the host's front document. Main thread only.
    virtual Result<void> saveFrontDocument() = 0;
};

// The text the window shows when the save after a rename failed.
QString DocumentSaveFailureText(const Failure& failure);
