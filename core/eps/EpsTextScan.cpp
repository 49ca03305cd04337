/*
 * Checks that text is 7-bit ASCII and records where the comment markers stand in it. Text may come
 * in successive windows: scan returns how many bytes it is done with, and the caller must put the
 * rest in front of the next window and advance base by the same amount.
 */
#include "core/eps/EpsTextScan.h"

#include <cstdint>
#include <cstring>

namespace eps {

// scan holds back a tail by this length; a smaller constant could miss a marker cut by a window's
// end.
static_assert([] {
    std::size_t longest = 0;
    for (auto m : kMarkers) longest = m.size() > longest ? m.size() : longest;
    return longest == kLongestMarker;
}());

bool isPureAscii(std::string_view text) {
    // OR whole words together and test the high bits once per block: the
    // loop vectorises and still stops early on a binary file.
    constexpr std::size_t kBlock = 4096;
    const char* p = text.data();
    std::size_t n = text.size();
    while (n >= kBlock) {
        std::uint64_t acc = 0;
        for (std::size_t i = 0; i < kBlock; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            acc |= word;
        }
        if (acc & 0x8080808080808080ULL) return false;
        p += kBlock;
        n -= kBlock;
    }
    unsigned char acc = 0;
    for (std::size_t i = 0; i < n; ++i) acc |= static_cast<unsigned char>(p[i]);
    return (acc & 0x80) == 0;
}

std::size_t MarkerScanner::scan(std::string_view window, std::size_t base, bool atEnd) {
    const char* const begin = window.data();
    const char* const end = begin + window.size();
    const char* p = begin;
    while (p < end) {
        p = static_cast<const char*>(std::memchr(p, '%', static_cast<std::size_t>(end - p)));
        if (!p) break;
        const std::string_view rest(p, static_cast<std::size_t>(end - p));
        // A marker may be cut off here, so the scan stops at this percent sign and the caller
        // presents it again with more text.
        if (!atEnd && rest.size() < kLongestMarker) return static_cast<std::size_t>(p - begin);
        for (int m = 0; m < MarkerCount; ++m) {
            if (!rest.starts_with(kMarkers[m])) continue;
            const std::size_t at = base + static_cast<std::size_t>(p - begin);
            if (m == SubsetFont) index_.subsetFonts.push_back(at);
            // Two positions are enough to bound the first comment; subset fonts keep all of theirs
            // in the list above.
            if (index_.first[m] == kNotFound)
                index_.first[m] = at;
            else if (index_.second[m] == kNotFound)
                index_.second[m] = at;
            break;
        }
        ++p;
    }
    return window.size();
}

MarkerIndex indexMarkers(std::string_view text) {
    MarkerScanner scanner;
    scanner.scan(text, 0, true);
    return scanner.index();
}

}  // namespace eps
