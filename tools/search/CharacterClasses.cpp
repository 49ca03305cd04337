/*
 * Numbers UTF-16 units in order of first interning: a, b, a gives 1, 2, 1. Patterns must be
 * interned before map, which adds no classes.
 */
#include "tools/search/CharacterClasses.h"

std::uint16_t CharacterClasses::intern(char16_t unit) {
    std::uint16_t& cls = classOf_[unit];
    if (cls == 0) cls = static_cast<std::uint16_t>(++count_);
    return cls;
}

void CharacterClasses::map(std::u16string_view text, std::u16string& out) const {
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<char16_t>(classOf_[text[i]]);
}
