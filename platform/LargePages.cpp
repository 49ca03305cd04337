#include "platform/LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

void adviseLargePages(void* data, std::size_t bytes) {
    // Blocks smaller than a large page cannot use one.
    constexpr std::size_t kLargePage = std::size_t(2) << 20;
    if (!data || bytes < kLargePage) return;
    // Only whole pages inside the block: the pages around it are another's.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace platform
