#pragma once

// Scoring of a file name against a wanted picture name. Pure logic, safe on
// any thread.
//
// Scores (lower is better): 1 the names are equal, 2 the file name contains
// the wanted name (or its base contains the wanted base), 100 + d a fuzzy
// match at edit distance d, 0 no match.

#include <QString>

enum MatchScore : long {
    MatchScoreNone = 0,
    MatchScoreEqual = 1,
    MatchScoreContains = 2,
    MatchScoreFuzzyBase = 100,
};

struct MatchOptions {
    bool exact = false;
    bool ignoreCase = true;
    bool ignoreDiacritics = true;
    bool ignoreExtensions = false;
    long fuzzyMaximum = 0;  // largest edit distance accepted; 0 turns fuzzy matching off
};

// The fuzzy maximum of the settings: threshold pop-up index + 1, or 0 when
// fuzzy matching is off or the names must match exactly.
long FuzzyMaximumFor(bool fuzzyOn, long thresholdIndex, bool exact);

// Edit distance over UTF-16 code units, unit costs.
long LevenshteinDistance(const QString& a, const QString& b);

// "photo.jpg" -> "photo"; a name without an extension (or a dot file such
// as ".profile") is its own base.
QString FileNameBase(const QString& name);

// The form two names are compared in. Always canonically composed, so the
// same text stored decomposed on disk compares equal; diacritics stripped and
// case folded on request.
QString FoldForMatching(const QString& text, bool ignoreCase, bool ignoreDiacritics);

// A file name folded under the options, made once per file and scored
// against every wanted name.
struct FoldedFileName {
    QString name;  // the base when extensions are ignored
    QString base;
};
FoldedFileName FoldFileName(const QString& fileName, const MatchOptions& options);

// One wanted name, folded once, scored against many file names.
class NameMatcher {
public:
    NameMatcher(const QString& wantedName, const MatchOptions& options);
    long score(const QString& fileName) const { return score(FoldFileName(fileName, options_)); }
    // `file` must be folded under the same options.
    long score(const FoldedFileName& file) const;

private:
    MatchOptions options_;
    QString wanted_;      // folded; the base when extensions are ignored
    QString wantedBase_;  // folded
};

long MatchesFilename(const QString& fileName, const QString& wantedName, const MatchOptions& options);

// Match file and folder: the name of the folder that held the missing
// picture contains the name of the folder holding the candidate, ignoring
// case and diacritics. An empty folder name (the file system root) matches
// nothing.
bool FolderNameMatches(const QString& pictureFolderName, const QString& candidateFolderName);
