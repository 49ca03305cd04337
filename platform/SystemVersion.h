#pragma once

// A version of the running system, as major, minor and patch.
struct SystemVersion {
    long major = 0, minor = 0, patch = 0;
};
