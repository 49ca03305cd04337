#pragma once

// Edit distances bounded by a small maximum, for fuzzy name matching over
// many file names: no allocation per pair, and an early exit as soon as the
// maximum can no longer be met.

#include <cstdint>
#include <string_view>

// The bit-parallel form of one pattern (at most 64 UTF-16 units): for every
// character class, the bit mask of the pattern positions holding it.
struct BitParallelPattern {
    const std::uint64_t* classMasks = nullptr;  // indexed by character class
    int length = 0;
};

// Edit distance (unit costs) between the pattern and `textClasses`, the text
// already mapped to character classes; returns maximum + 1 once the distance
// is known to exceed `maximum`.
int BoundedDistance(const BitParallelPattern& pattern, std::u16string_view textClasses, int maximum);

// The same over plain text of any length, with a banded table; for patterns
// longer than 64 units.
int BoundedDistance(std::u16string_view a, std::u16string_view b, int maximum);
