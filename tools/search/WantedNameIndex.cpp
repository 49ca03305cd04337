/*
 * Finds which of many wanted names a file name matches, from tables built once in the constructor.
 * FoldFileNameBytes folds a raw name, and match() then tries equality, containment and fuzzy
 * matching in that order, so a name keeps the score of the first test it passes. Per-file state is
 * marked with a running stamp instead of being cleared for each file. Fuzzy matching first looks
 * for intact pieces of the wanted names and measures the edit distance just for names with enough
 * of them.
 */
#include "tools/search/WantedNameIndex.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>

namespace {

std::u16string toU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
}

// Gives -1 without a dot. Callers test for more than 0, so a leading dot does not start an
// extension either.
qsizetype lastDot(std::u16string_view name) {
    const std::size_t dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? -1 : qsizetype(dot);
}

}  // namespace

bool FoldFileNameBytes(std::string_view bytes, const MatchOptions& options, FoldedName& out) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) {
        // ASCII text is already composed and has no marks; case folding is lower-casing.
        out.name.resize(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            char c = bytes[i];
            if (options.ignoreCase && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            out.name[i] = char16_t(c);
        }
        const qsizetype dot = lastDot(out.name);
        // "a.tar.gz" has the base "a.tar", while ".profile" is its own base, as its dot is at 0.
        out.base.assign(out.name, 0, dot > 0 ? std::size_t(dot) : out.name.size());
        if (options.ignoreExtensions) out.name = out.base;
        return true;
    }
    const QByteArray raw(bytes.data(), qsizetype(bytes.size()));
    const QString decoded = QFile::decodeName(raw);
    // Bytes that do not come back the same after decoding and encoding are refused, and `out` is
    // left as it was.
    if (QFile::encodeName(decoded) != raw) return false;
    const FoldedFileName folded = FoldFileName(decoded, options);
    out.name = toU16(folded.name);
    out.base = toU16(folded.base);
    return true;
}

WantedNameIndex::WantedNameIndex(const QList<QString>& wantedNames, const MatchOptions& options) : options_(options) {
    separateBases_ = !options.ignoreExtensions;
    wanted_.reserve(wantedNames.size());
    for (const QString& name : wantedNames) {
        const QString shown = options.ignoreExtensions ? FileNameBase(name) : name;
        Wanted w;
        w.name = toU16(FoldForMatching(shown, options.ignoreCase, options.ignoreDiacritics));
        w.base = toU16(FoldForMatching(FileNameBase(name), options.ignoreCase, options.ignoreDiacritics));
        wanted_.push_back(std::move(w));
    }
    // Every unit has to be interned before the first map() and before indexPieces, which sizes a
    // name's mask block by the number of classes. A class added later would fall outside the
    // blocks already made.
    for (const Wanted& w : wanted_)
        for (const char16_t unit : w.name) classes_.intern(unit);
    if (!options.exact && separateBases_)
        for (const Wanted& w : wanted_)
            for (const char16_t unit : w.base) classes_.intern(unit);

    std::u16string mapped;
    for (int i = 0; i < size(); ++i) {
        // An empty name is left out of the tables but keeps its place in wanted_, so positions
        // still agree with the caller's list and with `skip`.
        Wanted& w = wanted_[i];
        // An empty name would be "contained" in every file on the volume.
        if (w.name.empty()) continue;
        byName_[w.name].push_back(i);
        if (options.exact) continue;
        classes_.map(w.name, mapped);
        const int pattern = nameMatcher_.add(mapped);
        if (pattern >= int(nameHolders_.size())) nameHolders_.resize(pattern + 1);
        // A pattern number leads to a list of holders, so several wanted names can share one
        // pattern and are all reported when it is found.
        nameHolders_[pattern].push_back(i);
        if (separateBases_ && !w.base.empty()) {
            classes_.map(w.base, mapped);
            const int basePattern = baseMatcher_.add(mapped);
            if (basePattern >= int(baseHolders_.size())) baseHolders_.resize(basePattern + 1);
            baseHolders_[basePattern].push_back(i);
        }
        if (options.fuzzyMaximum > 0) indexPieces(i);
    }
    nameMatcher_.build(classes_.count());
    baseMatcher_.build(classes_.count());
    pieceMatcher_.build(classes_.count());
    // Stamps start at 0 and match() raises fileStamp_ to 1 before the first file, so no name
    // counts as already hit.
    stamp_.assign(wanted_.size(), 0);
    pieceStamp_.assign(wanted_.size(), 0);
    pieceMask_.assign(wanted_.size(), 0);
}

void WantedNameIndex::indexPieces(int position) {
    Wanted& w = wanted_[position];
    const int k = int(options_.fuzzyMaximum);
    const int m = int(w.name.size());
    std::u16string mapped;
    classes_.map(w.name, mapped);
    if (m <= 64) {
        w.masksAt = int(classMasks_.size());
        classMasks_.resize(classMasks_.size() + classes_.count(), 0);
        // Bit i of a class's mask is set where the name has that class at position i: for "aba"
        // the mask of a is binary 101 and that of b is 010. The block is kept as an offset because
        // classMasks_ may move as it grows.
        for (int i = 0; i < m; ++i) classMasks_[w.masksAt + mapped[i]] |= std::uint64_t(1) << i;
    }
    // With at most k edits, of k + s disjoint pieces at least s stay intact,
    // each within k units of its place. Pieces are cut from the part before
    // the extension, which is shared by too many files to tell much.
    const qsizetype dot = separateBases_ ? lastDot(w.name) : -1;
    int region = dot > 0 ? int(dot) : m;
    int pieces = 0;
    // With k = 2, "holiday_2019.jpg" has a region of 12 units: 12 / 4 = 3, so it gets four pieces
    // of 3, and two edits leave at least two intact. Asking for two pieces lets fewer chance
    // matches through to the distance check.
    if (region / (k + 2) >= 3) {
        w.piecesNeeded = 2;
        pieces = k + 2;
    } else {
        // Pieces under 2 units would turn up nearly everywhere, so the extension is taken in after
        // all. For "photo.jpg" and k = 2, 5 / 3 = 1, so the region grows to 9 and gives three
        // pieces of 3, one of them needed.
        if (region / (k + 1) < 2) region = m;
        if (region / (k + 1) >= 1) {
            w.piecesNeeded = 1;
            pieces = k + 1;
        }
    }
    // Without pieces nothing could ever propose this name, as with 2 units and k = 2, so its
    // distance is tried directly for each file of fitting length.
    if (pieces == 0) {
        alwaysFuzzyCandidates_.push_back(position);
        return;
    }
    for (int p = 0; p < pieces; ++p) {
        // Multiplying before dividing spreads the remainder and leaves no gap: 11 units in three
        // pieces are cut at 0, 3, 7 and 11.
        const int from = region * p / pieces;
        const int to = region * (p + 1) / pieces;
        const int pattern = pieceMatcher_.add(std::u16string_view(mapped).substr(from, to - from));
        if (pattern >= int(pieceHolders_.size())) pieceHolders_.resize(pattern + 1);
        pieceHolders_[pattern].push_back({position, p, from});
    }
}

// A name already hit for this file is no longer wanted, which keeps a later, weaker test from
// adding it a second time.
bool WantedNameIndex::wantedNow(int position, const std::vector<char>* skip) const {
    return stamp_[position] != fileStamp_ && !(skip && (*skip)[position]);
}

void WantedNameIndex::addHit(int position, long score, std::vector<NameHit>& hits) {
    stamp_[position] = fileStamp_;
    hits.push_back({position, score});
}

// Compares against nameClasses_, so match() must have mapped the current file name before this is
// called.
int WantedNameIndex::distance(int position) const {
    const Wanted& w = wanted_[position];
    const int k = int(options_.fuzzyMaximum);
    if (w.masksAt >= 0) return BoundedDistance({&classMasks_[w.masksAt], int(w.name.size())}, nameClasses_, k);
    // Long names: compare the texts themselves; classes would do as well.
    std::u16string mapped;
    classes_.map(w.name, mapped);
    return BoundedDistance(mapped, nameClasses_, k);
}

void WantedNameIndex::match(const FoldedName& file, const std::vector<char>* skip, std::vector<NameHit>& hits) {
    hits.clear();
    if (file.name.empty()) return;
    // When the counter wraps to 0, old stamps could equal new ones and hide matches. Both stamp
    // lists are cleared and counting restarts at 1, since 0 means never stamped.
    if (++fileStamp_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        std::fill(pieceStamp_.begin(), pieceStamp_.end(), 0);
        fileStamp_ = 1;
    }
    if (const auto it = byName_.find(file.name); it != byName_.end())
        for (const int position : it->second)
            if (wantedNow(position, skip)) addHit(position, MatchScoreEqual, hits);
    if (!options_.exact) {
        classes_.map(file.name, nameClasses_);
        nameMatcher_.scan(nameClasses_, [&](int pattern, int) {
            for (const int position : nameHolders_[pattern])
                if (wantedNow(position, skip)) addHit(position, MatchScoreContains, hits);
        });
        // Comparing bases finds a file despite a different extension: wanted "img_12.jpg" is not
        // contained in "img_12 copy.png", but its base "img_12" is contained in "img_12 copy".
        if (separateBases_) {
            classes_.map(file.base, baseClasses_);
            baseMatcher_.scan(baseClasses_, [&](int pattern, int) {
                for (const int position : baseHolders_[pattern])
                    if (wantedNow(position, skip)) addHit(position, MatchScoreContains, hits);
            });
        }
        if (options_.fuzzyMaximum > 0) {
            const int k = int(options_.fuzzyMaximum);
            const int n = int(nameClasses_.size());
            fuzzyCandidates_.clear();
            pieceMatcher_.scan(nameClasses_, [&](int pattern, int end) {
                const int start = end - pieceMatcher_.patternLength(pattern);
                std::vector<PieceRef>& refs = pieceHolders_[pattern];
                for (std::size_t r = 0; r < refs.size(); ++r) {
                    const PieceRef& ref = refs[r];
                    // A name with all the candidates it may keep leaves the index
                    // for good: common pieces ("img_") stop costing anything.
                    if (skip && (*skip)[ref.wanted]) {
                        // The last entry fills the gap and r steps back so that it is looked at
                        // next; at r = 0 the unsigned index wraps and the loop's ++r brings it
                        // back to 0. The removal outlasts this file, so a name once marked in
                        // `skip` must stay marked.
                        refs[r--] = refs.back();
                        refs.pop_back();
                        continue;
                    }
                    // At most k edits can shift an intact piece by at most k units, so one found
                    // farther away is no evidence for this name.
                    if (std::abs(start - ref.offset) > k) continue;
                    if (pieceStamp_[ref.wanted] != fileStamp_) {
                        pieceStamp_[ref.wanted] = fileStamp_;
                        pieceMask_[ref.wanted] = 0;
                        fuzzyCandidates_.push_back(ref.wanted);
                    }
                    // One bit per piece, so a piece that occurs twice in the file name still
                    // counts once.
                    pieceMask_[ref.wanted] |= std::uint64_t(1) << ref.piece;
                }
            });
            const auto tryFuzzy = [&](int position) {
                if (!wantedNow(position, skip)) return;
                // Each edit changes the length by at most one, so a larger difference rules the
                // name out without computing the distance.
                if (std::abs(int(wanted_[position].name.size()) - n) > k) return;
                const int d = distance(position);
                if (d <= k) addHit(position, MatchScoreFuzzyBase + d, hits);
            };
            for (const int position : fuzzyCandidates_) {
                const std::uint64_t mask = pieceMask_[position];
                // mask & (mask - 1) drops the lowest set bit, so it is nonzero when at least two
                // pieces were found: 0101 leaves 0100, while 0100 leaves 0.
                const bool enough = wanted_[position].piecesNeeded == 1 ? mask != 0 : (mask & (mask - 1)) != 0;
                if (enough) tryFuzzy(position);
            }
            for (const int position : alwaysFuzzyCandidates_) tryFuzzy(position);
        }
    }
    // Hits were added test by test, so the wanted order is restored here. No position occurs
    // twice, which makes the result unambiguous.
    std::sort(hits.begin(), hits.end(), [](const NameHit& a, const NameHit& b) { return a.wanted < b.wanted; });
}
