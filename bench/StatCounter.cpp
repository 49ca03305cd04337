/*
 * Defines functions under the C library's own names, so that the dynamic linker binds the
 * program's calls to them. Each one adds to a single shared counter and forwards to the real
 * function. The total is never reset, so a caller reads it before and after the work and
 * subtracts.
 */
#include "bench/StatCounter.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<long> calls{0};

// The C library's own function of that name.
template <typename Function>
Function next(const char* name) {
    // RTLD_NEXT searches past this object; an ordinary lookup could find the wrapper again and
    // recurse without end.
    auto* function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    if (!function) {
        std::fprintf(stderr, "no %s in the C library\n", name);
        std::abort();
    }
    return function;
}

}  // namespace

// The static local looks the real function up once, on the first call, and its initialization is
// thread-safe. Both params and args carry their own parentheses.
#define LUMORA_COUNTED(name, result, params, args)              \
    extern "C" result name params {                             \
        static const auto real = next<result(*) params>(#name); \
        calls.fetch_add(1, std::memory_order_relaxed);          \
        return real args;                                       \
    }

LUMORA_COUNTED(stat, int, (const char* path, struct stat* buf), (path, buf))
LUMORA_COUNTED(stat64, int, (const char* path, struct stat64* buf), (path, buf))
LUMORA_COUNTED(lstat, int, (const char* path, struct stat* buf), (path, buf))
LUMORA_COUNTED(lstat64, int, (const char* path, struct stat64* buf), (path, buf))
LUMORA_COUNTED(fstat, int, (int fd, struct stat* buf), (fd, buf))
LUMORA_COUNTED(fstat64, int, (int fd, struct stat64* buf), (fd, buf))
LUMORA_COUNTED(fstatat, int, (int dir, const char* path, struct stat* buf, int flags), (dir, path, buf, flags))
LUMORA_COUNTED(fstatat64, int, (int dir, const char* path, struct stat64* buf, int flags), (dir, path, buf, flags))
LUMORA_COUNTED(statx, int, (int dir, const char* path, int flags, unsigned int mask, struct statx* buf),
               (dir, path, flags, mask, buf))

long bench::statCalls() {
    return calls.load(std::memory_order_relaxed);
}
