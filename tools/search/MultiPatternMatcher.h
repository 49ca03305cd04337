#pragma once

// Finds every occurrence of many patterns in one pass over a text (an
// Aho-Corasick automaton). Texts and patterns are given as character
// classes (CharacterClasses), so the transition table stays small.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MultiPatternMatcher {
public:
    // Adds a non-empty pattern and returns its number (equal patterns share one).
    int add(std::u16string_view classes);
    // Builds the automaton; `classCount` bounds every class in the patterns
    // and texts. No add() afterwards.
    void build(int classCount);
    int patternLength(int pattern) const { return static_cast<int>(patterns_[pattern].size()); }

    // Calls found(pattern, end) for every occurrence, `end` one past its last unit.
    template <class Found>
    void scan(std::u16string_view text, Found&& found) const {
        if (patterns_.empty()) return;
        int state = 0;
        for (int i = 0; i < static_cast<int>(text.size()); ++i) {
            state = next_[std::size_t(state) * classCount_ + text[i]];
            for (int out = state; out > 0; out = outputLink_[out])
                if (patternAt_[out] >= 0) found(patternAt_[out], i + 1);
        }
    }

private:
    struct Node {
        std::vector<std::pair<std::uint16_t, int>> children;
    };
    std::vector<std::u16string> patterns_;
    std::vector<Node> trie_{1};
    int classCount_ = 1;
    std::vector<int> next_;        // dense transitions, states × classes
    std::vector<int> patternAt_;   // pattern ending at a state, or -1
    std::vector<int> outputLink_;  // nearest suffix state that ends a pattern (0 none)
};
