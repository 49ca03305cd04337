#pragma once

// New file names for the rename tool: the five-slot composition (layout,
// project, parts of the old name, page, section, serial, custom text,
// standard extension), the serial formats and zero fill, and the
// condition / then-action rules that may rewrite the old name.
//
// Settings are read from a PreferencesSnapshot handed in by the caller, so
// a composer is a plain value: the main thread builds it from the live
// settings (fromLiveSettings) and tests build it from a map.

#include "core/PicInfo.h"
#include "core/settings/LumoraGlobals.h"

#include <QString>

#include <array>
#include <optional>

class PictureInventory;
class PreferenceAccess;

// NameComponentType: renameNewNameType1 … renameNewNameType5.
enum NameComponentType : qint64 {
    NameComponentLayout = 2,
    NameComponentProject = 3,
    NameComponentOldNameNoExtension = 5,
    NameComponentOldExtension = 6,
    NameComponentOldNameWithExtension = 7,
    NameComponentStandardExtension = 9,
    NameComponentPageNumber = 11,
    NameComponentSection = 12,
    NameComponentSerial = 13,
    NameComponentCustom = 15,
};

// SerialFormat: renameSerialFormat.
enum SerialFormat : qint64 {
    SerialFormatDecimal = 0,
    SerialFormatCapitalLetters = 1,
    SerialFormatSmallLetters = 2,
};

// NameCondition: renameIfConditional2Type.
enum NameCondition : qint64 {
    NameConditionIs = 0,
    NameConditionIsNot = 1,
    NameConditionContains = 2,
    NameConditionDoesNotContain = 3,
    NameConditionStartsWith = 4,
    NameConditionEndsWith = 5,
};

// ThenAction: renameThenType. 2, 7 and values above 10 do nothing.
enum ThenAction : qint64 {
    ThenReplacePhraseByNewName = 0,
    ThenNewName = 1,
    ThenInsertNewNameBeforePhrase = 3,
    ThenInsertNewNameAfterPhrase = 4,
    ThenNewNameAsPrefix = 5,
    ThenNewNameAsSuffix = 6,
    ThenRemovePhrase = 8,
    ThenRemovePhraseNewNameAsPrefix = 9,
    ThenRemovePhraseNewNameAsSuffix = 10,
};

inline constexpr int kNameComponentSlots = 5;
using SerialValues = std::array<qint64, kNameComponentSlots>;

// What one slot needs to compute its component.
struct nameComponentRec {
    QString fileName;       // old name with extension; null for the example line
    QString filePath;       // full path of the picture file; null for the example line
    char isExample = 0;     // 1 while composing the example line
    quint64 slot = 0;       // 0 … 4
    qint64 serial = 0;      // current serial of the slot
    qint64 pageNumber = 0;  // 0 for a master-page picture, 1 for the example line
    QString pageLabel;      // the host's page label; null for the example line
};

// Condition test of the name rules. `location` (optional) is set to 0, then
// to the phrase's position when conditions 2 … 5 find it. An absent (null)
// phrase or name answers false.
bool CompareStrings(const QString& phrase, const QString& name, qint64 condition, bool ignoreCase,
                    bool ignoreDiacriticals, bool ignoreExtensions, qint64* location = nullptr);

// n in the serial format: decimal, or bijective base 26 letters (1 A, 26 Z,
// 27 AA); letters give "" for n <= 0, unknown formats "".
QString serialNumberWithFormat(qint64 n, qint64 format);
// Left-pads with "0" to `digits` characters; digits are held to 1 … 999.
QString stringAddingLeadingZeros(const QString& text, qint64 digits);
// Preferred extension (without the dot) of the content type of the file at
// `path`, or "" when there is no file or no known type.
QString standardFileExtensionForFileAtPath(const QString& path);

class NewNameComposer {
public:
    struct DocumentNames {
        QString layoutName;
        QString projectName;
    };

    NewNameComposer(PreferencesSnapshot settings, DocumentNames document);
    // Main thread: the live settings and the current layout of the session's docStatus.
    static NewNameComposer fromLiveSettings(const PreferenceAccess& settings, const PictureInventory& inventory);

    const PreferencesSnapshot& settings() const { return settings_; }

    // Sets record.renamedName to the five components joined.
    void setComposedNewName(PicInfo& record, const SerialValues& serials) const;
    // The value of one slot; never null.
    QString newNameComponentString(const nameComponentRec& component) const;

    // Tests `condition` on `originalFileName`; false rules the row out
    // (renameType 5), true rewrites renamedName by `thenType` and makes the
    // row ready (renameType 1). Nothing happens for a null old name, null
    // phrase, a record without renamedName or an unknown condition.
    void applyNameRules(PicInfo& record, const QString& phrase, qint64 condition2, qint64 thenType,
                        const QString& originalFileName) const;

    // Slot labels joined with " + ", e.g. "[Layout] + [Custom]"; "[]" when
    // no slot has a label.
    QString composedTemplateForDisplay() const;
    // The example line of the panel: composed with stand-in values and each
    // slot's start serial.
    QString composedExampleName() const;
    // The summary of when the rules apply; nothing for an unknown
    // renameApplyRulesType (the panel then keeps its text).
    std::optional<QString> ruleAppliedSummary() const;

private:
    QString composeName(nameComponentRec component, const SerialValues& serials) const;
    QString withLeadingZeros(const QString& text) const;

    PreferencesSnapshot settings_;
    DocumentNames document_;
};

// The display label of a component type ("[Serial]"), "" for none.
QString nameComponentLabel(qint64 type);
