#pragma once

// Text search used by the rename rules: find, compare and replace a phrase
// in a file name, optionally ignoring letter case and diacritical marks.
//
// Matching works on whole characters (a base character with its combining
// marks), so a precomposed "é" and "e" + U+0301 are the same text, and a
// match never splits a character from its accent. Positions and lengths are
// in UTF-16 code units of the original text.

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

struct TextMatchOptions {
    bool ignoreCase = false;
    bool ignoreDiacriticals = false;
};

struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype end() const { return start + length; }
};

// First occurrence of `phrase` in `text` starting at or after `from`. An
// empty phrase occurs nowhere.
std::optional<TextRange> findPhrase(const QString& text, const QString& phrase, TextMatchOptions options,
                                    qsizetype from = 0);
bool textStartsWith(const QString& text, const QString& phrase, TextMatchOptions options);
// The occurrence that ends exactly at the end of `text`, if any.
std::optional<TextRange> findPhraseAtEnd(const QString& text, const QString& phrase, TextMatchOptions options);
bool textsAreEqual(const QString& a, const QString& b, TextMatchOptions options);
// The form in which two texts are equal under `options` when theirs are.
QString comparableText(const QString& text, TextMatchOptions options);

// Every occurrence, left to right; inserted text is never searched again.
// An empty phrase changes nothing. `didChange` (optional) tells whether
// anything was replaced.
QString replaceOccurrences(const QString& text, const QString& phrase, const QString& replacement,
                           TextMatchOptions options, bool* didChange = nullptr);
// The same, with each replacement made from the matched text itself.
QString replaceOccurrencesWith(const QString& text, const QString& phrase, TextMatchOptions options,
                               const std::function<QString(QStringView matched)>& replacementFor,
                               bool* didChange = nullptr);

// File-name extension: the text after the last "." of the name, when that
// dot is neither the first nor the last character. "" when there is none.
QString pathExtension(const QString& name);
// The name without "." and its extension (unchanged when it has none).
QString deletingPathExtension(const QString& name);
// How many characters editing a file name pre-selects: the name without "."
// and its extension, or the whole name when it has none.
qsizetype InPlaceNameSelectionLength(const QString& name);
