/*
 * Rates how well a file name fits a wanted name. Both sides are folded to a comparison form first;
 * NameMatcher then tries equality, containment and edit distance in that order, so the better
 * score wins and the costly distance runs last. The fuzzy limit comes from FuzzyMaximumFor, and
 * zero switches that stage off.
 */
#include "tools/match/MatchScore.h"

#include <algorithm>
#include <vector>

// Index 0 allows one edit and index 2 allows three; a negative index (nothing selected) counts as
// 0.
long FuzzyMaximumFor(bool fuzzyOn, long thresholdIndex, bool exact) {
    if (!fuzzyOn || exact) return 0;
    return std::max(0L, thresholdIndex) + 1;
}

long LevenshteinDistance(const QString& a, const QString& b) {
    if (a.isEmpty()) return b.size();
    if (b.isEmpty()) return a.size();
    // Only two rows of the distance table are kept: `previous` for the first i characters of `a`,
    // `current` for one more. Entry j is the cost of reaching the first j characters of `b`.
    std::vector<long> previous(b.size() + 1);
    std::vector<long> current(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j) previous[j] = j;
    for (qsizetype i = 0; i < a.size(); ++i) {
        current[0] = i + 1;
        for (qsizetype j = 0; j < b.size(); ++j) {
            const long substitution = previous[j] + (a[i] == b[j] ? 0 : 1);
            current[j + 1] = std::min({current[j] + 1, previous[j + 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    // The last swap moved the finished row into `previous`. For "cat" and "cart" its last entry is
    // 1, one insertion.
    return previous[b.size()];
}

QString FileNameBase(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString FoldForMatching(const QString& text, bool ignoreCase, bool ignoreDiacritics) {
    QString folded;
    if (ignoreDiacritics) {
        const QString decomposed = text.normalized(QString::NormalizationForm_D);
        folded.reserve(decomposed.size());
        for (const QChar c : decomposed)
            if (c.category() != QChar::Mark_NonSpacing) folded.append(c);
        // Decomposing also splits characters that have no marks to lose, such as Hangul syllables,
        // so the rest is composed again to give the same form as the other branch.
        folded = folded.normalized(QString::NormalizationForm_C);
    } else {
        folded = text.normalized(QString::NormalizationForm_C);
    }
    return ignoreCase ? folded.toCaseFolded() : folded;
}

NameMatcher::NameMatcher(const QString& wantedName, const MatchOptions& options) : options_(options) {
    const QString name = options.ignoreExtensions ? FileNameBase(wantedName) : wantedName;
    wanted_ = FoldForMatching(name, options.ignoreCase, options.ignoreDiacritics);
    wantedBase_ = FoldForMatching(FileNameBase(wantedName), options.ignoreCase, options.ignoreDiacritics);
}

FoldedFileName FoldFileName(const QString& fileName, const MatchOptions& options) {
    FoldedFileName folded;
    folded.base = FoldForMatching(FileNameBase(fileName), options.ignoreCase, options.ignoreDiacritics);
    folded.name = options.ignoreExtensions ? folded.base
                                           : FoldForMatching(fileName, options.ignoreCase, options.ignoreDiacritics);
    return folded;
}

long NameMatcher::score(const FoldedFileName& file) const {
    // An empty name would be "contained" in every file on the volume.
    if (file.name.isEmpty() || wanted_.isEmpty()) return MatchScoreNone;
    if (file.name == wanted_) return MatchScoreEqual;
    if (options_.exact) return MatchScoreNone;
    if (file.name.contains(wanted_)) return MatchScoreContains;
    // Lets a match survive something between base and extension, or another extension: wanted
    // "photo.jpg" is not in "photo-2.jpg", but "photo" is in "photo-2", so the score is 2.
    if (!wantedBase_.isEmpty() && file.base.contains(wantedBase_)) return MatchScoreContains;
    if (options_.fuzzyMaximum <= 0) return MatchScoreNone;
    // The distance is at least the difference in length: skip the table.
    if (std::abs(file.name.size() - wanted_.size()) > options_.fuzzyMaximum) return MatchScoreNone;
    const long distance = LevenshteinDistance(file.name, wanted_);
    // With a maximum of 2, "img_12.jpg" against "img_13.jpg" has distance 1 and scores 101; at
    // distance 3 it would be no match.
    return distance <= options_.fuzzyMaximum ? MatchScoreFuzzyBase + distance : MatchScoreNone;
}

long MatchesFilename(const QString& fileName, const QString& wantedName, const MatchOptions& options) {
    return NameMatcher(wantedName, options).score(fileName);
}

// The test runs one way: picture folder "Holiday 2020" matches candidate "holiday", but picture
// folder "holiday" does not match candidate "Holiday 2020".
bool FolderNameMatches(const QString& pictureFolderName, const QString& candidateFolderName) {
    if (candidateFolderName.isEmpty()) return false;
    return FoldForMatching(pictureFolderName, true, true).contains(FoldForMatching(candidateFolderName, true, true));
}
