/*
 * Feeds WithDirectionControlsShown a table of names and compares each whole result. Embeddings,
 * overrides, isolates and the characters that close them each become one U+FFFD, so the length
 * stays the same. Direction marks, Hebrew and accented letters, an emoji and a null string must
 * come back equal.
 */
#include "core/DirectionControls.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectionControls, EmbeddingsOverridesAndIsolatesShowAsReplacementCharacters) {
    const struct {
        QString text, shown;
    } cases[] = {
        {QStringLiteral("photo\u202Egpj.exe"), QStringLiteral("photo\uFFFDgpj.exe")},  // right-to-left override
        {QStringLiteral("a\u202Ab\u202Bc\u202Cd\u202De"), QStringLiteral("a\uFFFDb\uFFFDc\uFFFDd\uFFFDe")},
        {QStringLiteral("\u2066a\u2067b\u2068c\u2069"), QStringLiteral("\uFFFDa\uFFFDb\uFFFDc\uFFFD")},
        // Marks cannot reorder a name's letters, and right-to-left names stay as written.
        {QStringLiteral("a\u200Eb\u200Fc.jpg"), QStringLiteral("a\u200Eb\u200Fc.jpg")},
        {QStringLiteral("\u05EA\u05DE\u05D5\u05E0\u05D4.jpg"), QStringLiteral("\u05EA\u05DE\u05D5\u05E0\u05D4.jpg")},
        {QStringLiteral("caf\u00e9 \U0001F600.png"), QStringLiteral("caf\u00e9 \U0001F600.png")},
        {QString(), QString()},
    };
    // The input goes into the failure message, since a loop over many rows would not show which
    // one failed.
    for (const auto& c : cases) EXPECT_EQ(WithDirectionControlsShown(c.text), c.shown) << qPrintable(c.text);
}

}  // namespace
