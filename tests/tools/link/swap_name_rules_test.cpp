/*
 * Pins down the pure string rules that decide whether a file in the swap folder may replace a
 * row's picture. The prefix, suffix and extension rules first turn the file's name and the row's
 * name into a common form, or into no name at all when a rule rules that side out.
 * MatchesSwapFilename compares two names under the ignore options. A separate check keeps system
 * folders out. The tables give both outcomes, because a rule that lets too much through would swap
 * in the wrong picture.
 */
#include "tools/link/SwapNameRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The three ignore switches stand in the order in which MatchesSwapFilename takes them, as the
// cases are filled in by position.
struct SwapNameCase {
    const char* file;
    const char* row;
    bool ignoreCase, ignoreDiacritics, ignoreExtensions;
    bool matches;
};

TEST(SwapNameRulesTest, NamesMatchUnderTheOptions) {
    const SwapNameCase cases[] = {
        {"photo.jpg", "photo.jpg", false, false, false, true},
        {"Photo.JPG", "photo.jpg", false, false, false, false},
        {"Photo.JPG", "photo.jpg", true, false, false, true},
        {"café.jpg", "cafe.jpg", true, false, false, false},
        {"café.jpg", "cafe.jpg", false, true, false, true},
        // Precomposed on one side, decomposed on the other: the same name.
        {"caf\u00e9.jpg", "cafe\u0301.jpg", false, false, false, true},
        {"photo.tif", "photo.jpg", true, true, false, false},
        {"photo.tif", "photo.jpg", true, true, true, true},
        {"photo.tif", "photos.jpg", true, true, true, false},
    };
    for (const SwapNameCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + c.row);
        // The literals hold accented letters as UTF-8, so they are decoded explicitly.
        EXPECT_EQ(MatchesSwapFilename(QString::fromUtf8(c.file), QString::fromUtf8(c.row), c.ignoreCase,
                                      c.ignoreDiacritics, c.ignoreExtensions),
                  c.matches);
    }
    // An empty name on either side matches nothing, even with every ignore option on.
    EXPECT_FALSE(MatchesSwapFilename(QString(), QStringLiteral("a"), true, true, true));
    EXPECT_FALSE(MatchesSwapFilename(QStringLiteral("a"), QString(), true, true, true));
}

// The two flags here mean that case and diacritics count, the reverse of the ignore flags above.
// With false, true the prefix "old_" fits "Old_photo", while the suffix "_hi" does not fit
// "photo_HÍ" because the accent still counts.
TEST(SwapNameRulesTest, AnchoredTestsNeverMatchAnEmptyAffix) {
    EXPECT_TRUE(stringHasPrefix("Old_photo", "old_", false, true));
    EXPECT_FALSE(stringHasPrefix("Old_photo", "old_", true, true));
    EXPECT_TRUE(stringHasSuffix("photo_HÍ", "_hi", false, false));
    EXPECT_FALSE(stringHasSuffix("photo_HÍ", "_hi", false, true));
    // Qt's own startsWith and endsWith accept an empty string, so the empty affix has to be ruled
    // out separately.
    EXPECT_FALSE(stringHasPrefix("photo", "", false, false));
    EXPECT_FALSE(stringHasSuffix("photo", "", false, false));
    EXPECT_FALSE(stringHasPrefix(QString(), "p", false, false));
}

// Holds one rule set with the name expected from each side; nullopt means that the rule passes
// that name over.
struct SideCase {
    const char* name;
    SwapNameRules rules;
    const char* file;
    std::optional<QString> fileSide;
    const char* row;
    std::optional<QString> rowSide;
};

// The first text is what the swap file's name must end in, the second what the row's name ends in
// instead.
SwapNameRules suffixRule(const char* s, const char* t) {
    SwapNameRules rules;
    rules.toNameSuffix = true;
    rules.suffixText = s;
    rules.insteadOfSuffixText = t;
    return rules;
}

SwapNameRules prefixRule(const char* p, const char* q) {
    SwapNameRules rules;
    rules.toNamePrefix = true;
    rules.prefixText = p;
    rules.insteadOfPrefixText = q;
    return rules;
}

// Works on the file side alone; in the cases below the row's name comes back unchanged.
SwapNameRules extensionRule(const char* text) {
    SwapNameRules rules;
    rules.toFileExtension = true;
    rules.toFileExtensionText = text;
    return rules;
}

// A swap pairs up when both sides shrink to the same name: photo_hi.tif loses "_hi" and
// photo_lo.tif loses "_lo", both giving photo.tif. The suffix is cut before the extension. One
// empty text leaves its side as it is, but two empty texts yield no file name, so a switch turned
// on without any text finds nothing.
TEST(SwapNameRulesTest, PrefixSuffixAndExtensionRulesShapeBothSides) {
    const SideCase cases[] = {
        {"suffix S for T", suffixRule("_hi", "_lo"), "photo_hi.tif", "photo.tif", "photo_lo.tif", "photo.tif"},
        {"suffix missing on the file", suffixRule("_hi", "_lo"), "photo.tif", std::nullopt, "photo.tif", std::nullopt},
        {"suffix, ignoring case", suffixRule("_hi", ""), "photo_HI.tif", "photo.tif", "photo.tif", "photo.tif"},
        {"suffix cut of a name without extension", suffixRule("_hi", "_lo"), "photo_hi", "photo", "photo_lo", "photo"},
        {"prefix P empty, Q old_", prefixRule("", "old_"), "photo.jpg", "photo.jpg", "old_photo.jpg", "photo.jpg"},
        {"prefix P and Q", prefixRule("new_", "old_"), "new_photo.jpg", "photo.jpg", "old_photo.jpg", "photo.jpg"},
        {"prefix P and Q both empty pass every file over", prefixRule("", ""), "photo.jpg", std::nullopt, "photo.jpg",
         "photo.jpg"},
        {"suffix S and T both empty pass every file over", suffixRule("", ""), "photo.jpg", std::nullopt, "photo.jpg",
         "photo.jpg"},
        {"extension tiff lets .tif through", extensionRule("tiff"), "a.tif", "a.tif", "a.jpg", "a.jpg"},
        {"extension tiff lets .TIFF through", extensionRule("tiff"), "a.TIFF", "a.TIFF", "a.jpg", "a.jpg"},
        {"extension tiff stops .jpg", extensionRule("tiff"), "a.jpg", std::nullopt, "a.jpg", "a.jpg"},
        {"extension switch on, no text", extensionRule(""), "a.tif", std::nullopt, "a.tif", "a.tif"},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SwapFileSideName(QString::fromUtf8(c.file), c.rules), c.fileSide);
        EXPECT_EQ(SwapRowSideName(QString::fromUtf8(c.row), c.rules), c.rowSide);
    }
}

TEST(SwapNameRulesTest, SystemFoldersAndTheirContentsAreSkipped) {
    // Whole path components count, starting at the root: /usr and what lies below it are skipped,
    // but neither /usrdata nor a usr folder inside a home is.
    for (const char* path : {"/usr", "/usr/share/pixmaps/a.png", "/proc/1", "/sys", "/var/tmp/a.jpg"})
        EXPECT_TRUE(IsSystemPathForSwap(path)) << path;
    for (const char* path : {"/usrdata/a.jpg", "/home/user/usr/a.jpg", "/tmp/a.jpg"})
        EXPECT_FALSE(IsSystemPathForSwap(path)) << path;
}

}  // namespace
