#include "tools/search/EditDistance.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

// Myers' bit-vector algorithm in Hyyrö's form for the distance of whole
// strings: one column of the table per text unit, held as vertical deltas.
int BoundedDistance(const BitParallelPattern& pattern, std::u16string_view textClasses, int maximum) {
    const int m = pattern.length;
    const int n = static_cast<int>(textClasses.size());
    if (m == 0) return std::min(n, maximum + 1);
    if (std::abs(m - n) > maximum) return maximum + 1;
    const std::uint64_t high = std::uint64_t(1) << (m - 1);
    std::uint64_t pv = m == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << m) - 1;
    std::uint64_t mv = 0;
    int score = m;
    for (int j = 0; j < n; ++j) {
        const std::uint64_t eq = pattern.classMasks[textClasses[j]];
        const std::uint64_t xv = eq | mv;
        const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
        std::uint64_t ph = mv | ~(xh | pv);
        std::uint64_t mh = pv & xh;
        if (ph & high)
            ++score;
        else if (mh & high)
            --score;
        // The last row can fall by at most one per text unit still to come.
        if (score - (n - j - 1) > maximum) return maximum + 1;
        ph = (ph << 1) | 1;  // the top row grows by one per column
        mh <<= 1;
        pv = mh | ~(xv | ph);
        mv = ph & xv;
    }
    return std::min(score, maximum + 1);
}

int BoundedDistance(std::u16string_view a, std::u16string_view b, int maximum) {
    const int m = static_cast<int>(a.size());
    const int n = static_cast<int>(b.size());
    if (std::abs(m - n) > maximum) return maximum + 1;
    if (m == 0 || n == 0) return std::max(m, n);
    const int outside = maximum + 1;
    std::vector<int> previous(n + 1), current(n + 1);
    for (int j = 0; j <= n; ++j) previous[j] = std::min(j, outside);
    for (int i = 1; i <= m; ++i) {
        // Only cells within `maximum` of the diagonal can stay within reach.
        const int from = std::max(1, i - maximum);
        const int to = std::min(n, i + maximum);
        current[from - 1] = from == 1 ? std::min(i, outside) : outside;
        int rowBest = current[from - 1];
        for (int j = from; j <= to; ++j) {
            const int substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            const int above = j <= i - 1 + maximum ? previous[j] + 1 : outside;
            current[j] = std::min({current[j - 1] + 1, above, substitution, outside});
            rowBest = std::min(rowBest, current[j]);
        }
        if (to < n) current[to + 1] = outside;
        if (rowBest > maximum) return outside;
        std::swap(previous, current);
    }
    return std::min(previous[n], outside);
}
