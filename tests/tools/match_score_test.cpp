/*
 * Checks a file name matcher through one table of file name, wanted name, options and expected
 * score, and then its helper functions one at a time. Each row becomes a test of its own, named
 * after its label, and calls MatchesFilename once. The tests share nothing but the constant option
 * sets, so they can run in any order.
 */
#include "tools/MatchScore.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// The first four arguments are all bool, so swapping two of them still compiles and quietly
// changes what a row tests. Keep them in the order exact, case, diacritics, extensions.
MatchOptions Options(bool exact, bool ignoreCase, bool ignoreDiacritics, bool ignoreExtensions, long fuzzyMaximum) {
    return {exact, ignoreCase, ignoreDiacritics, ignoreExtensions, fuzzyMaximum};
}

const MatchOptions kDefaults = Options(false, true, true, false, 0);
const MatchOptions kLiteral = Options(false, false, false, false, 0);
const MatchOptions kExact = Options(true, true, true, false, 0);
const MatchOptions kNoExtensions = Options(false, true, true, true, 0);
const MatchOptions kFuzzy1 = Options(false, true, true, false, 1);
const MatchOptions kFuzzy2 = Options(false, true, true, false, 2);

// A score reads as 0 for no match, 1 for equal and 2 for contained. From 101 on it is a fuzzy
// match, and the distance is the score less 100.
struct MatchCase {
    const char* label;
    QString fileName;
    QString wantedName;
    MatchOptions options;
    long expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of MatchCase.
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.label;
}

// Turns a label into a name GoogleTest accepts: "case kept, contains" becomes case_kept__contains.
// Two labels that end up alike would be refused as duplicates.
std::string TestName(const ::testing::TestParamInfo<MatchCase>& info) {
    std::string name;
    // The cast matters because std::isalnum is undefined for a negative char.
    for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

class MatchesFilenameTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchesFilenameTable, Scores) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(MatchesFilename(c.fileName, c.wantedName, c.options), c.expected)
        << c.label << ": " << c.fileName.toStdString() << " for " << c.wantedName.toStdString();
}

// "phxta.jpg" needs two substitutions to become "photo.jpg", so it scores 102 with a maximum of 2
// and 0 with a maximum of 1. With extensions ignored, "phota.tif" is measured by its base alone:
// "phota" to "photo" is one edit, hence 101. An e followed by U+0301 equals U+00E9 even under
// kLiteral, as both spell the same character.
INSTANTIATE_TEST_SUITE_P(
    Names, MatchesFilenameTable,
    ::testing::Values(MatchCase{"equal", "photo.jpg", "photo.jpg", kDefaults, 1},
                      MatchCase{"name contains wanted", "my_photo.jpg_old", "photo.jpg", kDefaults, 2},
                      MatchCase{"base contains wanted base", "photo.tif", "photo.jpg", kDefaults, 2},
                      MatchCase{"extension-less file, base contained", "photo", "photo.jpg", kDefaults, 2},
                      MatchCase{"extension-less wanted name", "photo.jpg", "photo", kDefaults, 2},
                      MatchCase{"containment is one way", "pho.jpg", "photo.jpg", kDefaults, 0},
                      MatchCase{"unrelated", "house.jpg", "photo.jpg", kDefaults, 0},
                      MatchCase{"empty wanted name matches nothing", "photo.jpg", "", kDefaults, 0},
                      MatchCase{"empty file name", "", "photo.jpg", kDefaults, 0},
                      // Case.
                      MatchCase{"case ignored", "PHOTO.JPG", "photo.jpg", kDefaults, 1},
                      MatchCase{"case kept", "PHOTO.JPG", "photo.jpg", kLiteral, 0},
                      MatchCase{"case kept, contains", "my_photo.jpg", "photo.jpg", kLiteral, 2},
                      // Diacritics.
                      MatchCase{"diacritics ignored", QString::fromUtf8("Café.jpg"), "Cafe.jpg", kDefaults, 1},
                      MatchCase{"diacritics ignored, other way", "Cafe.jpg", QString::fromUtf8("Café.jpg"), kDefaults,
                                1},
                      MatchCase{"diacritics kept", QString::fromUtf8("Café.jpg"), "Cafe.jpg", kLiteral, 0},
                      MatchCase{"decomposed text is the same text", QString::fromUtf8("Cafe\u0301.jpg"),
                                QString::fromUtf8("Caf\u00e9.jpg"), kLiteral, 1},
                      // Extensions.
                      MatchCase{"extensions ignored", "photo.png", "photo.jpg", kNoExtensions, 1},
                      MatchCase{"extensions ignored, file without one", "photo", "photo.jpg", kNoExtensions, 1},
                      MatchCase{"extensions ignored, contains", "old_photo.png", "photo.jpg", kNoExtensions, 2},
                      // Exact.
                      MatchCase{"exact, equal", "Photo.JPG", "photo.jpg", kExact, 1},
                      MatchCase{"exact, contains is no match", "my_photo.jpg", "photo.jpg", kExact, 0},
                      MatchCase{"exact, fuzzy off whatever the switch", "phota.jpg", "photo.jpg",
                                Options(true, true, true, false, FuzzyMaximumFor(true, 3, true)), 0},
                      // Fuzzy, at and past the threshold.
                      MatchCase{"fuzzy off", "phota.jpg", "photo.jpg", kDefaults, 0},
                      MatchCase{"fuzzy distance 1 at maximum 1", "phota.jpg", "photo.jpg", kFuzzy1, 101},
                      MatchCase{"fuzzy deletion", "phot.jpg", "photo.jpg", kFuzzy1, 101},
                      MatchCase{"fuzzy distance 2 past maximum 1", "phxta.jpg", "photo.jpg", kFuzzy1, 0},
                      MatchCase{"fuzzy distance 2 at maximum 2", "phxta.jpg", "photo.jpg", kFuzzy2, 102},
                      MatchCase{"fuzzy folds case", "PHOTA.jpg", "photo.jpg", kFuzzy1, 101},
                      MatchCase{"fuzzy folds diacritics", QString::fromUtf8("phötá.jpg"), "photo.jpg", kFuzzy1, 101},
                      MatchCase{"fuzzy without folding counts case", "PHOTA.jpg", "photo.jpg",
                                Options(false, false, true, false, 1), 0},
                      MatchCase{"fuzzy length gap past maximum", "ph.jpg", "photo.jpg", kFuzzy2, 0},
                      MatchCase{"fuzzy on bases when extensions ignored", "phota.tif", "photo.jpg",
                                Options(false, true, true, true, 1), 101}),
    TestName);

// "kitten" becomes "sitting" by two substitutions and one insertion, and "flaw" becomes "lawn" by
// dropping the f and appending an n. Lengths are counted in UTF-16 units, so the emoji, a
// surrogate pair, is 2 away from the empty string.
TEST(LevenshteinDistance, CountsUnitEdits) {
    struct Case {
        QString a, b;
        long expected;
    };
    const Case cases[] = {
        {"", "", 0},
        {"", "abc", 3},
        {"abc", "", 3},
        {"abc", "abc", 0},
        {"kitten", "sitting", 3},
        {"flaw", "lawn", 2},
        {"photo", "phtoo", 2},
        {QString::fromUtf8("\U0001F600"), "", 2},  // UTF-16 code units
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevenshteinDistance(c.a, c.b), c.expected) << c.a.toStdString() << " / " << c.b.toStdString();
        EXPECT_EQ(LevenshteinDistance(c.b, c.a), c.expected) << "symmetric";
    }
}

// The last dot starts the extension unless it is the first character: ".profile" has no extension
// and stays whole.
TEST(FileNameBase, DropsOnlyTheLastExtension) {
    EXPECT_EQ(FileNameBase("photo.jpg"), "photo");
    EXPECT_EQ(FileNameBase("archive.tar.gz"), "archive.tar");
    EXPECT_EQ(FileNameBase("photo"), "photo");
    EXPECT_EQ(FileNameBase(".profile"), ".profile");
}

// The index counts from 0 and the maximum from 1, so index 3 allows four edits. Exact matching
// wins over the fuzzy switch and gives 0.
TEST(FuzzyMaximumFor, ThresholdIndexPlusOneOnlyWhenFuzzyAndNotExact) {
    EXPECT_EQ(FuzzyMaximumFor(false, 3, false), 0);
    EXPECT_EQ(FuzzyMaximumFor(true, 0, false), 1);
    EXPECT_EQ(FuzzyMaximumFor(true, 3, false), 4);
    EXPECT_EQ(FuzzyMaximumFor(true, 3, true), 0);
}

// The picture's folder comes first and must contain the candidate. QString::contains finds an
// empty string in any text, so the empty candidate needs a refusal of its own.
TEST(FolderNameMatches, PictureFolderContainsCandidateFolder) {
    EXPECT_TRUE(FolderNameMatches("Artwork", "Art"));
    EXPECT_TRUE(FolderNameMatches("Artwork", "artwork"));
    EXPECT_TRUE(FolderNameMatches(QString::fromUtf8("Ärtwork"), "art"));
    EXPECT_FALSE(FolderNameMatches("Artwork", "Photos"));
    EXPECT_FALSE(FolderNameMatches("Art", "Artwork"));
    EXPECT_FALSE(FolderNameMatches("Artwork", ""));  // the root holds no named folder
}

}  // namespace
