#pragma once

// The name rules of the swap tool: which file of the swap folder stands for
// which picture. Pure logic, safe on any thread.

#include "core/settings/LumoraGlobals.h"

#include <QString>
#include <QStringList>

#include <optional>

struct SwapNameRules {
    bool ignoreCase = true;
    bool ignoreDiacriticals = true;
    bool ignoreFileExtensions = false;
    // Only files with this extension (or an equivalent one) are candidates.
    bool toFileExtension = false;
    QString toFileExtensionText;
    // The file's prefix P stands for the picture's prefix Q.
    bool toNamePrefix = false;
    QString prefixText;           // P
    QString insteadOfPrefixText;  // Q
    // The file's suffix S (before the extension) stands for the picture's T.
    bool toNameSuffix = false;
    QString suffixText;           // S
    QString insteadOfSuffixText;  // T
};

SwapNameRules SwapNameRulesFrom(const PreferencesSnapshot& preferences);

// Anchored tests; an empty or null prefix or suffix never matches.
bool stringHasPrefix(const QString& text, const QString& prefix, bool caseSensitive, bool diacriticSensitive);
bool stringHasSuffix(const QString& text, const QString& suffix, bool caseSensitive, bool diacriticSensitive);

// The two names are equal under the options (without their extensions when
// those are ignored). A null name never matches.
bool MatchesSwapFilename(const QString& fileName, const QString& rowName, bool ignoreCase, bool ignoreDiacritics,
                         bool ignoreExtensions);

// The name a file of the swap folder is compared under, or none when the
// rules pass the file over (wrong extension, prefix or suffix missing, or a
// prefix or suffix rule with both texts empty).
std::optional<QString> SwapFileSideName(const QString& fileName, const SwapNameRules& rules);
// The name a picture is compared under, or none when it lacks the prefix Q
// or suffix T the rules need.
std::optional<QString> SwapRowSideName(const QString& rowName, const SwapNameRules& rules);

// The form a name is compared in by MatchesSwapFilename: equal keys, equal
// names. Lets a scan compare each file with many rows at once.
QString SwapComparisonKey(const QString& name, const SwapNameRules& rules);

// Folders a swap scan never enters, with everything inside them: the
// system's own trees and the kernel's pseudo file systems.
const QStringList& SystemPathsToSkipForSwap();
bool IsSystemPathForSwap(const QString& path);
