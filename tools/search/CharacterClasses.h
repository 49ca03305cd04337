#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Maps UTF-16 units to small class numbers: the units that occur in the
// patterns get 1 … n, every other unit 0, which no pattern contains.
class CharacterClasses {
public:
    CharacterClasses() : classOf_(65536, 0) {}
    // The class of `unit`, giving it a new one when it has none yet.
    std::uint16_t intern(char16_t unit);
    void map(std::u16string_view text, std::u16string& out) const;
    int count() const { return count_ + 1; }

private:
    std::vector<std::uint16_t> classOf_;
    int count_ = 0;
};
