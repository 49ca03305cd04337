/*
 * Computes sort values from a record's fields, pinning integer results that overflow to the limits
 * of long.
 */
#include "core/PicInfo.h"

#include <limits>

namespace {

// Sizes come from picture files; saturate rather than overflow on absurd ones.
long saturate(bool overflowed, long result, bool negative) {
    if (!overflowed) return result;
    return negative ? std::numeric_limits<long>::min() : std::numeric_limits<long>::max();
}

}  // namespace

float PicInfo::scalingValue() const {
    return horizontalScale * verticalScale;
}

long PicInfo::dimensionsValue() const {
    long product = 0;
    const bool overflowed = __builtin_mul_overflow(width, height, &product);
    // An overflowing product has no zero factor, so unequal signs mean a negative result.
    return saturate(overflowed, product, (width < 0) != (height < 0));
}

long PicInfo::totalEPSFontsValue() const {
    long sum = 0;
    const bool overflowed = __builtin_add_overflow(postScriptFontsCount, embeddedFontsCount, &sum);
    // A sum overflows only when both signs agree; one tells the direction.
    return saturate(overflowed, sum, postScriptFontsCount < 0);
}
