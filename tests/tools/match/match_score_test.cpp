/*
 * Holds the file name matcher to one table of expected scores, twice: through MatchesFilename,
 * which compares a single pair, and through WantedNameIndex, which matches a folded file name
 * against a list of wanted names in one call. Randomised tests then use the plain functions as the
 * reference for the others: LevenshteinDistance for both forms of BoundedDistance, and
 * MatchesFilename for the index. A file name goes through FoldFileNameBytes, with the options the
 * index was built with, before it is matched. The random generators have fixed seeds, so a failing
 * trial comes back on the next run.
 */
#include "tools/match/MatchScore.h"
#include "tools/search/EditDistance.h"
#include "tools/search/WantedNameIndex.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

MatchOptions Options(bool exact, bool ignoreCase, bool ignoreDiacritics, bool ignoreExtensions, long fuzzyMaximum) {
    return {exact, ignoreCase, ignoreDiacritics, ignoreExtensions, fuzzyMaximum};
}

const MatchOptions kDefaults = Options(false, true, true, false, 0);
const MatchOptions kLiteral = Options(false, false, false, false, 0);
const MatchOptions kExact = Options(true, true, true, false, 0);
const MatchOptions kNoExtensions = Options(false, true, true, true, 0);
const MatchOptions kFuzzy1 = Options(false, true, true, false, 1);
const MatchOptions kFuzzy2 = Options(false, true, true, false, 2);

// fileName is the name found and wantedName the name looked for. The order matters, as containment
// counts only when the file name holds the wanted one. expected is 0 for no match, 1 for equal, 2
// for contained, and 100 plus the edit distance for a fuzzy match.
struct MatchCase {
    const char* label;
    QString fileName;
    QString wantedName;
    MatchOptions options;
    long expected;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.label;
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name and wants each
// name once per suite. Labels that differ just in punctuation would therefore collide: "fuzzy off"
// and "fuzzy-off" both become fuzzy_off.
std::string TestName(const ::testing::TestParamInfo<MatchCase>& info) {
    std::string name;
    for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

class MatchesFilenameTable : public ::testing::TestWithParam<MatchCase> {};

// The score of the indexed matcher the walk uses, for one wanted name.
long IndexedScore(const QString& fileName, const QString& wantedName, const MatchOptions& options) {
    WantedNameIndex index({wantedName}, options);
    FoldedName folded;
    // No row expects -1, so a name that fails to fold shows up as a wrong score and not as a
    // missed match.
    if (!FoldFileNameBytes(fileName.toStdString(), options, folded)) return -1;
    std::vector<NameHit> hits;
    index.match(folded, nullptr, hits);
    return hits.empty() ? MatchScoreNone : hits.front().score;
}

TEST_P(MatchesFilenameTable, Scores) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(MatchesFilename(c.fileName, c.wantedName, c.options), c.expected)
        << c.label << ": " << c.fileName.toStdString() << " for " << c.wantedName.toStdString();
    EXPECT_EQ(IndexedScore(c.fileName, c.wantedName, c.options), c.expected) << c.label << " (indexed)";
}

// Distances are counted after folding: "phötá.jpg" becomes "phota.jpg", one substitution from
// "photo.jpg", so 100 + 1 = 101. Without case folding "PHOTA.jpg" differs in five letters, past
// the maximum of 1, and scores 0. "photo.tif" scores 2 because just the bases agree; with
// extensions ignored such a pair scores 1.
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

// Insertions, deletions and substitutions cost 1 each, and a swap of neighbours has no price of
// its own: "photo" to "phtoo" is two substitutions. The distance must not depend on the argument
// order, so each pair is measured both ways.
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

// Both bounds are inclusive: 0 and 12 give random() % 13, so lengths 0 to 12. maxLength may not be
// less than minLength, and alphabet may not be empty, since both sizes end up in a divisor.
std::string RandomName(std::mt19937& random, const std::string& alphabet, int minLength, int maxLength) {
    std::string name;
    const int length = minLength + int(random() % unsigned(maxLength - minLength + 1));
    for (int i = 0; i < length; ++i) name += alphabet[random() % alphabet.size()];
    return name;
}

// The bounded distances agree with the full table wherever it is within the
// bound, and say "beyond" everywhere else.
TEST(BoundedDistance, AgreesWithTheFullTable) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 3000; ++trial) {
        // One trial in ten allows up to 70 characters, enough to pass the 64 bits of a mask word;
        // the others stay short so that small distances come up often.
        const std::string a = RandomName(random, "abc", 0, trial % 10 == 0 ? 70 : 12);
        const std::string b = RandomName(random, "abcd", 0, trial % 10 == 0 ? 70 : 12);
        const int maximum = int(random() % 4);
        const long full = LevenshteinDistance(QString::fromStdString(a), QString::fromStdString(b));
        // Everything past the limit is reported as maximum + 1: a full distance of 5 with maximum
        // 2 is expected as 3, while a distance of 2 stays 2.
        const int expected = full <= maximum ? int(full) : maximum + 1;
        const std::u16string ua(a.begin(), a.end()), ub(b.begin(), b.end());
        EXPECT_EQ(BoundedDistance(ua, ub, maximum), expected) << a << " / " << b << " within " << maximum;
        if (a.size() <= 64) {
            // Classes: a 1, b 2, c 3, d 0 (not in the pattern).
            std::vector<std::uint64_t> masks(4, 0);
            // Bit i of a class's mask says that the pattern has that class at position i. For
            // "abca", a sits at 0 and 3, so masks[1] is 9, masks[2] is 2 and masks[3] is 4. With
            // one 64-bit word per class, a longer pattern does not fit.
            for (std::size_t i = 0; i < a.size(); ++i) masks[a[i] - 'a' + 1] |= std::uint64_t(1) << i;
            std::u16string text;
            // The letter d occurs only in the alphabet of b, so it maps to class 0, whose mask
            // stays 0 and matches no pattern position.
            for (const char c : b) text += char16_t(c == 'd' ? 0 : c - 'a' + 1);
            EXPECT_EQ(BoundedDistance(BitParallelPattern{masks.data(), int(a.size())}, text, maximum), expected)
                << a << " / " << b << " within " << maximum << " (bit-parallel)";
        }
    }
}

// Many wanted names at once give every file exactly the scores of matching
// it with each name alone, under every option.
TEST(WantedNameIndex, SameScoresAsOneNameAtATime) {
    std::mt19937 random(11);
    const std::string alphabet = "abAB_.";
    for (int round = 0; round < 40; ++round) {
        // The switches change at different periods, so the rounds mix them: round 6 ignores case
        // and extensions with a fuzzy maximum of 2, round 7 keeps both with a maximum of 3. Exact
        // rounds (0, 5, 10 and so on) set the maximum to 0, as FuzzyMaximumFor does for exact.
        const MatchOptions options =
            Options(round % 5 == 0, round % 2 == 0, true, round % 3 == 0, round % 5 == 0 ? 0 : long(round % 4));
        QList<QString> wanted;
        for (int i = 0; i < 30; ++i) wanted.append(QString::fromStdString(RandomName(random, alphabet, 0, 9)));
        WantedNameIndex index(wanted, options);
        std::vector<NameHit> hits;
        for (int f = 0; f < 60; ++f) {
            const QString file = QString::fromStdString(RandomName(random, alphabet, 0, 10));
            FoldedName folded;
            ASSERT_TRUE(FoldFileNameBytes(file.toStdString(), options, folded));
            // hits is reused from file to file, so match has to drop the previous results itself;
            // leftovers would upset the size check below.
            index.match(folded, nullptr, hits);
            std::vector<NameHit> expected;
            // Built in ascending order of w and compared position by position, so the index must
            // report its hits in the order of the wanted list.
            for (int w = 0; w < wanted.size(); ++w)
                if (const long score = MatchesFilename(file, wanted[w], options)) expected.push_back({w, score});
            ASSERT_EQ(hits.size(), expected.size()) << file.toStdString() << " round " << round;
            for (std::size_t i = 0; i < hits.size(); ++i) {
                EXPECT_EQ(hits[i].wanted, expected[i].wanted) << file.toStdString();
                EXPECT_EQ(hits[i].score, expected[i].score)
                    << file.toStdString() << " for " << wanted[hits[i].wanted].toStdString();
            }
        }
    }
}

TEST(WantedNameIndex, NamesThatNeedNoMoreCandidatesArePassedOver) {
    // The duplicate at position 1 is skipped, yet the hits keep the positions of the original
    // list, 0 and 2, and are not renumbered. "phota.jpg" is one substitution away, hence 101.
    WantedNameIndex index({"photo.jpg", "photo.jpg", "phota.jpg"}, Options(false, true, true, false, 1));
    FoldedName folded;
    ASSERT_TRUE(FoldFileNameBytes("photo.jpg", Options(false, true, true, false, 1), folded));
    std::vector<char> skip = {0, 1, 0};
    std::vector<NameHit> hits;
    index.match(folded, &skip, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].wanted, 0);
    EXPECT_EQ(hits[1].wanted, 2);
    EXPECT_EQ(hits[1].score, 101);
    FoldedName invalid;
    // The byte 0xFF occurs in no valid UTF-8 text, so folding has to refuse the name.
    EXPECT_FALSE(FoldFileNameBytes("bad\xff.jpg", Options(false, true, true, false, 1), invalid));
}

TEST(FileNameBase, DropsOnlyTheLastExtension) {
    EXPECT_EQ(FileNameBase("photo.jpg"), "photo");
    EXPECT_EQ(FileNameBase("archive.tar.gz"), "archive.tar");
    EXPECT_EQ(FileNameBase("photo"), "photo");
    EXPECT_EQ(FileNameBase(".profile"), ".profile");
}

TEST(FuzzyMaximumFor, ThresholdIndexPlusOneOnlyWhenFuzzyAndNotExact) {
    EXPECT_EQ(FuzzyMaximumFor(false, 3, false), 0);
    EXPECT_EQ(FuzzyMaximumFor(true, 0, false), 1);
    EXPECT_EQ(FuzzyMaximumFor(true, 3, false), 4);
    EXPECT_EQ(FuzzyMaximumFor(true, 3, true), 0);
}

// The first folder must contain the second, with case and diacritics ignored; the other way round
// is no match.
TEST(FolderNameMatches, PictureFolderContainsCandidateFolder) {
    EXPECT_TRUE(FolderNameMatches("Artwork", "Art"));
    EXPECT_TRUE(FolderNameMatches("Artwork", "artwork"));
    EXPECT_TRUE(FolderNameMatches(QString::fromUtf8("Ärtwork"), "art"));
    EXPECT_FALSE(FolderNameMatches("Artwork", "Photos"));
    EXPECT_FALSE(FolderNameMatches("Art", "Artwork"));
    EXPECT_FALSE(FolderNameMatches("Artwork", ""));  // the root holds no named folder
}

}  // namespace
