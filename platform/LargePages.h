#pragma once

// A hint for a large block of memory about to be filled: the system may back
// it with large pages. Each small page's first touch is a fault of its own,
// and on a virtual machine a costly one; a list of tens of thousands of
// records would take thousands of them. Nothing else changes, and a system
// without the hint ignores it.

#include <cstddef>

namespace platform {

void adviseLargePages(void* data, std::size_t bytes);

}  // namespace platform
