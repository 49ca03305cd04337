/*
 * Builds the automaton that scan runs. add grows a trie with a node per distinct prefix, and build
 * goes through it breadth first to fill the transition, failure and output tables, then frees it.
 * The patterns must all be added before build.
 */
#include "tools/search/MultiPatternMatcher.h"

#include <deque>

int MultiPatternMatcher::add(std::u16string_view classes) {
    int node = 0;
    for (const char16_t c : classes) {
        int child = -1;
        for (const auto& [unit, index] : trie_[node].children)
            if (unit == c) child = index;
        if (child < 0) {
            child = static_cast<int>(trie_.size());
            trie_[node].children.push_back({c, child});
            trie_.emplace_back();
        }
        node = child;
    }
    if (patternAt_.size() < trie_.size()) patternAt_.resize(trie_.size(), -1);
    if (patternAt_[node] < 0) {
        patternAt_[node] = static_cast<int>(patterns_.size());
        patterns_.emplace_back(classes);
    }
    return patternAt_[node];
}

void MultiPatternMatcher::build(int classCount) {
    classCount_ = classCount;
    const std::size_t states = trie_.size();
    patternAt_.resize(states, -1);
    // Zero is the root, so a class that starts no pattern leads back there.
    next_.assign(states * classCount_, 0);
    outputLink_.assign(states, 0);
    std::vector<int> failure(states, 0);
    std::deque<int> queue;
    for (const auto& [unit, child] : trie_[0].children) {
        next_[unit] = child;
        queue.push_back(child);
    }
    while (!queue.empty()) {
        const int state = queue.front();
        queue.pop_front();
        const int fail = failure[state];
        // With "she" and "he", the end of "she" fails to the end of "he", so one step reports
        // both.
        outputLink_[state] = patternAt_[fail] >= 0 ? fail : outputLink_[fail];
        // Missing transitions follow the failure state's, already complete.
        for (int c = 0; c < classCount_; ++c)
            next_[std::size_t(state) * classCount_ + c] = next_[std::size_t(fail) * classCount_ + c];
        for (const auto& [unit, child] : trie_[state].children) {
            // fail is shallower than state, so breadth-first order has already completed its row.
            failure[child] = next_[std::size_t(fail) * classCount_ + unit];
            next_[std::size_t(state) * classCount_ + unit] = child;
            queue.push_back(child);
        }
    }
    // scan reads the flat tables, never the trie.
    trie_.clear();
    trie_.shrink_to_fit();
}
