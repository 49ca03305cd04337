#pragma once

// Counts this process's file-status calls (stat, lstat, fstat, fstatat,
// statx and their 64-bit names): the benchmark program stands in for the C
// library's functions, counts each call and hands it on. Calls the library
// makes inside itself are not seen; those of Qt, GLib and our own code are.

namespace bench {

long statCalls();

}  // namespace bench
