#pragma once
// The host's import of a file into a picture box: the path as a host string,
// a URI from it, the filter group's import. Main thread (host calls).
#include "core/host/HostGroups.h"

#include <xt/xtapi.h>

#include <QString>

struct HostImportAnswer {
    bool madeString = false;  // the host gave a string for the path
    bool emptyString = true;  // ... and called it empty: nothing was imported
    long result = 0;          // the 32-bit result of the URI step or the import
    long status = 0;          // the import's 16-bit status
    bool imported() const { return madeString && !emptyString && result == 0 && status == 0; }
};

HostImportAnswer ImportFileIntoBox(const HostGroups& host, xtboxid box, const QString& path);
