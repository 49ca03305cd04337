#pragma once

// The wanted names of a search run, indexed once so that each file name is
// matched against all of them at once instead of pair by pair: a hash of the
// folded names for equality, one automaton for "contains", and for fuzzy
// matching pieces of every name (an edit within the limit leaves enough of
// them intact) checked by a bounded bit-parallel edit distance. Scores are
// those of NameMatcher. Built on the main thread, then used by one worker.

#include "tools/match/MatchScore.h"
#include "tools/search/CharacterClasses.h"
#include "tools/search/EditDistance.h"
#include "tools/search/MultiPatternMatcher.h"

#include <QList>
#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A file name folded under the match options, in UTF-16 units.
struct FoldedName {
    std::u16string name;  // the base when extensions are ignored
    std::u16string base;
};

// Folds a name read from a folder. Plain ASCII names (nearly all) take a
// short path; others go through FoldFileName. False when `bytes` is not valid
// UTF-8.
bool FoldFileNameBytes(std::string_view bytes, const MatchOptions& options, FoldedName& out);

struct NameHit {
    int wanted = 0;  // position in the list given to the index
    long score = MatchScoreNone;
};

class WantedNameIndex {
public:
    WantedNameIndex(const QList<QString>& wantedNames, const MatchOptions& options);

    // The wanted names `file` matches, in wanted order, each with its score.
    // Names marked in `skip` (when given) are passed over.
    void match(const FoldedName& file, const std::vector<char>* skip, std::vector<NameHit>& hits);

    int size() const { return static_cast<int>(wanted_.size()); }

private:
    struct Wanted {
        std::u16string name;  // folded; the base when extensions are ignored
        std::u16string base;  // folded
        int masksAt = -1;     // offset of its class masks, or -1 past 64 units
        int piecesNeeded = 0;
    };
    struct PieceRef {
        int wanted;
        int piece;
        int offset;
    };

    void indexPieces(int position);
    bool wantedNow(int position, const std::vector<char>* skip) const;
    void addHit(int position, long score, std::vector<NameHit>& hits);
    int distance(int position) const;

    MatchOptions options_;
    std::vector<Wanted> wanted_;
    CharacterClasses classes_;
    std::unordered_map<std::u16string, std::vector<int>> byName_;
    MultiPatternMatcher nameMatcher_;  // wanted names, for "contains"
    std::vector<std::vector<int>> nameHolders_;
    MultiPatternMatcher baseMatcher_;  // wanted bases; unused when extensions are ignored
    std::vector<std::vector<int>> baseHolders_;
    bool separateBases_ = false;
    MultiPatternMatcher pieceMatcher_;  // pieces of the wanted names, for fuzzy matching
    std::vector<std::vector<PieceRef>> pieceHolders_;
    std::vector<int> alwaysFuzzyCandidates_;  // names too short to cut into pieces
    std::vector<std::uint64_t> classMasks_;

    // Per file.
    std::u16string nameClasses_, baseClasses_;
    std::vector<unsigned> stamp_;
    std::vector<unsigned> pieceStamp_;
    std::vector<std::uint64_t> pieceMask_;
    std::vector<int> fuzzyCandidates_;
    unsigned fileStamp_ = 0;
};
