/*
 * Decides whether a file in the swap folder stands for a picture by reducing both names to a
 * common form. Each side has its own function, which strips the prefix and suffix that belong to
 * that side and returns nothing if the name does not qualify. The remaining names are compared
 * through SwapComparisonKey, which must be given the same rules for both. All state is in the
 * rules struct passed in, filled once from a preferences snapshot.
 */
#include "tools/link/SwapNameRules.h"

#include "core/settings/SettingsKeys.h"
#include "tools/batch/FileIdentity.h"
#include "tools/match/MatchScore.h"
#include "tools/match/NameTextMatch.h"
#include "tools/match/SkippedFolders.h"

namespace {

// The parameters say "sensitive" while the match options say "ignore", hence the negations.
// Callers that hold ignore flags negate them once more.
TextMatchOptions optionsFor(bool caseSensitive, bool diacriticSensitive) {
    return {!caseSensitive, !diacriticSensitive};
}

// The name less its suffix before the extension; no trailing "." when the
// name has no extension.
std::optional<QString> withoutSuffix(const QString& name, const QString& suffix, const SwapNameRules& rules) {
    // Splits off the extension so that the suffix is sought at the end of the stem: "cat_hr.tif"
    // less "_hr" gives "cat.tif". The cut uses the position of the match, not the length of the
    // suffix, so a match whose length differs from the typed text is still removed whole.
    const QString extension = pathExtension(name);
    const QString stem = deletingPathExtension(name);
    const auto range = findPhraseAtEnd(stem, suffix, optionsFor(!rules.ignoreCase, !rules.ignoreDiacriticals));
    if (!range) return std::nullopt;
    const QString cut = stem.left(range->start);
    return extension.isEmpty() ? cut : cut + QLatin1Char('.') + extension;
}

// A match further inside the name does not count; only one at position 0 is cut. "HR_cat.tif" less
// "HR_" gives "cat.tif", while "my_HR_cat.tif" gives none.
std::optional<QString> withoutPrefix(const QString& name, const QString& prefix, const SwapNameRules& rules) {
    const auto range = findPhrase(name, prefix, optionsFor(!rules.ignoreCase, !rules.ignoreDiacriticals));
    if (!range || range->start != 0) return std::nullopt;
    return name.mid(range->end());
}

}  // namespace

SwapNameRules SwapNameRulesFrom(const PreferencesSnapshot& preferences) {
    SwapNameRules rules;
    rules.ignoreCase = preferences.get(SettingsKey::swapIgnoreCase);
    rules.ignoreDiacriticals = preferences.get(SettingsKey::swapIgnoreDiacriticals);
    rules.ignoreFileExtensions = preferences.get(SettingsKey::swapIgnoreFileExtensions);
    // Ignoring extensions switches the extension filter off.
    rules.toFileExtension = !rules.ignoreFileExtensions && preferences.get(SettingsKey::swapToFileExtension);
    rules.toFileExtensionText = preferences.get(SettingsKey::swapToFileExtensionText);
    rules.toNamePrefix = preferences.get(SettingsKey::swapToNamePrefix);
    rules.prefixText = preferences.get(SettingsKey::swapToNamePrefixText);
    rules.insteadOfPrefixText = preferences.get(SettingsKey::swapToNameInsteadOfPrefixText);
    rules.toNameSuffix = preferences.get(SettingsKey::swapToNameSuffix);
    rules.suffixText = preferences.get(SettingsKey::swapToNameSuffixText);
    rules.insteadOfSuffixText = preferences.get(SettingsKey::swapToNameInsteadOfSuffixText);
    return rules;
}

// Null text is refused, but empty non-null text goes on to the test.
bool stringHasPrefix(const QString& text, const QString& prefix, bool caseSensitive, bool diacriticSensitive) {
    if (text.isNull() || prefix.isEmpty()) return false;
    return textStartsWith(text, prefix, optionsFor(caseSensitive, diacriticSensitive));
}

bool stringHasSuffix(const QString& text, const QString& suffix, bool caseSensitive, bool diacriticSensitive) {
    if (text.isNull() || suffix.isEmpty()) return false;
    return findPhraseAtEnd(text, suffix, optionsFor(caseSensitive, diacriticSensitive)).has_value();
}

// Two names match when their keys are equal. With case and extensions ignored, "Cat.TIF" and
// "cat.jpg" share a key; with extensions compared they do not.
QString SwapComparisonKey(const QString& name, const SwapNameRules& rules) {
    const QString compared = rules.ignoreFileExtensions ? deletingPathExtension(name) : name;
    return FoldForMatching(compared, rules.ignoreCase, rules.ignoreDiacriticals);
}

// Fills in only the three comparison options, so prefix, suffix and extension filter rules play no
// part here.
bool MatchesSwapFilename(const QString& fileName, const QString& rowName, bool ignoreCase, bool ignoreDiacritics,
                         bool ignoreExtensions) {
    if (fileName.isNull() || rowName.isNull()) return false;
    SwapNameRules rules;
    rules.ignoreCase = ignoreCase;
    rules.ignoreDiacriticals = ignoreDiacritics;
    rules.ignoreFileExtensions = ignoreExtensions;
    return SwapComparisonKey(fileName, rules) == SwapComparisonKey(rowName, rules);
}

// The prefix is cut first and the suffix is then sought in what remains. With P "HR_" and S "_v2",
// "HR_cat_v2.tif" becomes "cat_v2.tif" and then "cat.tif".
std::optional<QString> SwapFileSideName(const QString& fileName, const SwapNameRules& rules) {
    if (fileName.isEmpty()) return std::nullopt;
    QString name = fileName;
    if (rules.toFileExtension) {
        // A filter switched on without any extension text passes over every file instead of
        // letting all through.
        if (rules.toFileExtensionText.isEmpty() ||
            !ExtensionsAreEquivalent(rules.toFileExtensionText, pathExtension(name)))
            return std::nullopt;
    }
    if (rules.toNamePrefix) {
        if (rules.prefixText.isEmpty() && rules.insteadOfPrefixText.isEmpty()) return std::nullopt;
        // With only Q filled in, the file name stays whole: "cat.tif" can then stand for the
        // picture "LR_cat.tif" if Q is "LR_".
        if (!rules.prefixText.isEmpty()) {
            const auto cut = withoutPrefix(name, rules.prefixText, rules);
            if (!cut) return std::nullopt;
            name = *cut;
        }
    }
    if (rules.toNameSuffix) {
        if (rules.suffixText.isEmpty() && rules.insteadOfSuffixText.isEmpty()) return std::nullopt;
        if (!rules.suffixText.isEmpty()) {
            const auto cut = withoutSuffix(name, rules.suffixText, rules);
            if (!cut) return std::nullopt;
            name = *cut;
        }
    }
    return name;
}

// Unlike the file side, an empty Q or T leaves the name uncut instead of ruling it out. The
// extension filter is not applied to pictures, only to files.
std::optional<QString> SwapRowSideName(const QString& rowName, const SwapNameRules& rules) {
    if (rowName.isEmpty()) return std::nullopt;
    QString name = rowName;
    if (rules.toNamePrefix && !rules.insteadOfPrefixText.isEmpty()) {
        const auto cut = withoutPrefix(name, rules.insteadOfPrefixText, rules);
        if (!cut) return std::nullopt;
        name = *cut;
    }
    if (rules.toNameSuffix && !rules.insteadOfSuffixText.isEmpty()) {
        const auto cut = withoutSuffix(name, rules.insteadOfSuffixText, rules);
        if (!cut) return std::nullopt;
        name = *cut;
    }
    return name;
}

// The swap tool keeps no list of its own; this and the test below hand on to the shared folder
// rules.
const QStringList& SystemPathsToSkipForSwap() {
    return SystemPathsToSkip();
}

bool IsSystemPathForSwap(const QString& path) {
    return IsUnderSystemPath(path);
}
