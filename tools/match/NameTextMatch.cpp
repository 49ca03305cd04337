/*
 * Finds, compares and replaces phrases in names, and splits off file extensions. The text is cut
 * into units, each a character with its combining marks, its folded form and its place in the
 * original. The phrase is folded the same way but joined into one string, and matchAt compares it
 * with whole units. Results are mapped back to original positions, so replacing keeps the
 * untouched text exactly as it was.
 */
#include "tools/match/NameTextMatch.h"

#include <QList>

#include <vector>

namespace {

bool isCombiningMark(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
    }
}

// One character of the text with its comparison form.
struct FoldedUnit {
    // Half-open range in UTF-16 units of the original text. Units follow each other without gaps,
    // so the end of one is the start of the next.
    qsizetype start;
    qsizetype end;
    // May differ in length from the original range, and is empty for marks at the very start of
    // the text when diacriticals are ignored.
    QString folded;
};

QString foldCharacter(const QString& character, TextMatchOptions options) {
    QString folded;
    if (options.ignoreDiacriticals) {
        for (char32_t c : character.normalized(QString::NormalizationForm_D).toUcs4())
            if (!isCombiningMark(c)) folded += QString::fromUcs4(&c, 1);
    } else {
        folded = character.normalized(QString::NormalizationForm_C);
    }
    return options.ignoreCase ? folded.toCaseFolded() : folded;
}

// The first code point of a unit is taken whatever it is, then the marks after it are added. So
// the loop always advances, and a mark can begin a unit only at the start of the text. "e" +
// U+0301 + "a" gives units 0 to 2 and 2 to 3.
std::vector<FoldedUnit> foldText(const QString& text, TextMatchOptions options) {
    std::vector<FoldedUnit> units;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype start = i;
        // A surrogate pair is one character of width 2; an unpaired surrogate is taken alone.
        i += (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        while (i < n) {
            char32_t next = text.at(i).unicode();
            qsizetype width = 1;
            if (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                next = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                width = 2;
            }
            if (!isCombiningMark(next)) break;
            i += width;
        }
        units.push_back({start, i, foldCharacter(text.mid(start, i - start), options)});
    }
    return units;
}

QString joinFolded(const std::vector<FoldedUnit>& units) {
    QString joined;
    for (const FoldedUnit& unit : units) joined += unit.folded;
    return joined;
}

// Index one past the last unit of a match of `pattern` that starts at unit
// `first`, or nothing.
std::optional<size_t> matchAt(const std::vector<FoldedUnit>& units, size_t first, const QString& pattern) {
    if (units[first].folded.isEmpty()) return std::nullopt;  // never start on a lone mark
    QString consumed;
    for (size_t j = first; j < units.size(); ++j) {
        consumed += units[j].folded;
        // Also rejects a unit that reaches past the pattern's end, so a match ends on a character
        // boundary: with diacriticals respected, "e" is not found in "é".
        if (!pattern.startsWith(consumed)) return std::nullopt;
        if (consumed.size() == pattern.size()) return j + 1;
    }
    return std::nullopt;
}

// `last` is one past the final unit, as matchAt returns it, and must be greater than `first`. The
// length is that of the original text: finding "fe" in "cafe" + U+0301 with diacriticals ignored
// gives start 2, length 3.
TextRange rangeOf(const std::vector<FoldedUnit>& units, size_t first, size_t last) {
    return {units[first].start, units[last - 1].end - units[first].start};
}

}  // namespace

std::optional<TextRange> findPhrase(const QString& text, const QString& phrase, TextMatchOptions options,
                                    qsizetype from) {
    const QString pattern = joinFolded(foldText(phrase, options));
    if (pattern.isEmpty()) return std::nullopt;
    const std::vector<FoldedUnit> units = foldText(text, options);
    for (size_t i = 0; i < units.size(); ++i) {
        // A `from` that falls inside a character skips that character, as its unit starts earlier.
        if (units[i].start < from) continue;
        if (auto last = matchAt(units, i, pattern)) return rangeOf(units, i, *last);
    }
    return std::nullopt;
}

bool textStartsWith(const QString& text, const QString& phrase, TextMatchOptions options) {
    const QString pattern = joinFolded(foldText(phrase, options));
    const std::vector<FoldedUnit> units = foldText(text, options);
    // The check for no units must come before matchAt, which reads the first unit unconditionally.
    return !pattern.isEmpty() && !units.empty() && matchAt(units, 0, pattern).has_value();
}

std::optional<TextRange> findPhraseAtEnd(const QString& text, const QString& phrase, TextMatchOptions options) {
    const QString pattern = joinFolded(foldText(phrase, options));
    if (pattern.isEmpty()) return std::nullopt;
    const std::vector<FoldedUnit> units = foldText(text, options);
    // Runs from the last unit down to 0; the decrement sits in the condition because the index is
    // unsigned. For "ab" in "abab" the start at 3 fails and the start at 2 reaches the end.
    for (size_t i = units.size(); i-- > 0;) {
        auto last = matchAt(units, i, pattern);
        if (last && *last == units.size()) return rangeOf(units, i, *last);
    }
    return std::nullopt;
}

bool textsAreEqual(const QString& a, const QString& b, TextMatchOptions options) {
    return comparableText(a, options) == comparableText(b, options);
}

QString comparableText(const QString& text, TextMatchOptions options) {
    return joinFolded(foldText(text, options));
}

QString replaceOccurrences(const QString& text, const QString& phrase, const QString& replacement,
                           TextMatchOptions options, bool* didChange) {
    return replaceOccurrencesWith(
        text, phrase, options, [&replacement](QStringView) { return replacement; }, didChange);
}

// `didChange` reports that an occurrence was replaced, even if the replacement equals the text it
// replaces. The callback receives the original spelling, not the folded one, as a view into
// `text`.
QString replaceOccurrencesWith(const QString& text, const QString& phrase, TextMatchOptions options,
                               const std::function<QString(QStringView matched)>& replacementFor, bool* didChange) {
    if (didChange) *didChange = false;
    const QString pattern = joinFolded(foldText(phrase, options));
    if (pattern.isEmpty()) return text;
    const std::vector<FoldedUnit> units = foldText(text, options);
    QString result;
    qsizetype copiedUpTo = 0;
    for (size_t i = 0; i < units.size();) {
        const auto last = matchAt(units, i, pattern);
        if (!last) {
            ++i;
            continue;
        }
        const TextRange match = rangeOf(units, i, *last);
        result += QStringView(text).mid(copiedUpTo, match.start - copiedUpTo);
        result += replacementFor(QStringView(text).mid(match.start, match.length));
        copiedUpTo = match.end();
        if (didChange) *didChange = true;
        // Continue behind the match, so matches never overlap: replacing "aa" by "b" in "aaa"
        // gives "ba".
        i = *last;
    }
    result += QStringView(text).mid(copiedUpTo);
    return result;
}

QString pathExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1) return {};
    // A dot followed by a slash belongs to a folder part: "a.b/c" has no extension.
    if (name.indexOf(u'/', dot) >= 0) return {};
    return name.mid(dot + 1);
}

QString deletingPathExtension(const QString& name) {
    const QString extension = pathExtension(name);
    return extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
}

// "photo.jpg" gives 9 - 3 - 1 = 5, while ".profile" and "photo." are selected whole.
qsizetype InPlaceNameSelectionLength(const QString& name) {
    const QString extension = pathExtension(name);
    return extension.isEmpty() ? name.size() : name.size() - extension.size() - 1;
}
