/*
 * Turns a control's object name and its new input into the settings changes to store, then stores
 * them and gives what the panel must show afterwards. The free functions write no setting: they
 * return RenamePanelChange values, or nothing for a name they do not know. RenamePanelModel::apply
 * then writes the changes, makes the plan again and composes the example texts if a change asks
 * for them. A snapshot passed in must show the settings as they are before the click, since an
 * option stores the opposite of what it finds there.
 */
#include "tools/rename/RenamePanelLogic.h"
#include "core/settings/SettingsKeys.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

constexpr int kSlots = 5;

// The field's integer value as the panel's number fields read it: leading
// blanks, a sign and the digits up to the first other character; 0 for none.
qint64 leadingIntegerValue(const QString& text) {
    // Only a number at the start counts: "12ab" gives 12, "-5" gives -5, and "x7" gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch()) return 0;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    if (ok) return value;
    // The digits exceed 64 bits here, so the sign picks the end of the range. The callers' clamps
    // then give the field's own limit, where a plain 0 would turn a huge number into the lowest
    // one.
    return match.captured(1).startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                          : std::numeric_limits<qint64>::max();
}

// The slot number of a name like "replaceTextField3", or 0.
int slotOf(const QString& name, const QString& prefix) {
    // Exactly one character may follow the prefix, so "replaceTextField12" is no slot. A last
    // character that is no digit has the value -1 and falls out together with 0 and 6 to 9.
    if (!name.startsWith(prefix) || name.size() != prefix.size() + 1) return 0;
    const int slot = name.back().digitValue();
    return slot >= 1 && slot <= kSlots ? slot : 0;
}

// T is deduced from the key alone; std::type_identity_t keeps the value out of deduction, so
// another integer type converts to the key's type instead of failing to match. Every change made
// here asks for a new plan.
template <class T>
RenamePanelChange store(const Preference<T>& key, const std::type_identity_t<T>& value, bool updatesExample) {
    return {{key, value}, updatesExample, true, std::nullopt};
}

}  // namespace

std::optional<RenamePanelChange> RenamePanelTextChange(const QString& fieldName, const QString& text) {
    // A null string stores nothing, but an empty one that is not null goes on, so clearing a field
    // is stored.
    if (text.isNull()) return std::nullopt;
    if (fieldName == QLatin1String("ifEditTextField"))
        return store(SettingsKey::renameConditionalPhraseString, text, true);
    if (fieldName == QLatin1String("removeCharsTextField")) return store(SettingsKey::removeCharsString, text, false);
    if (fieldName == QLatin1String("leadingZerosTextField")) {
        // The digits field takes 1 … 999; 0, nothing or a non-number become 1.
        const long digits = std::clamp<qint64>(leadingIntegerValue(text), 1, 999);
        RenamePanelChange change = store(SettingsKey::renameLeadingZerosDigits, digits, true);
        // Set even for an emptied field, which is to show 1 at once; "5000" comes back as 999 and
        // "007" as 7.
        change.fieldText = QString::number(digits);
        return change;
    }
    struct TextSlotField {
        const char* field;
        decltype(SettingsKey::renameCustomString) key;
        bool updatesExample;
    };
    static constexpr TextSlotField textFields[] = {
        {"newNameCustomTextField", SettingsKey::renameCustomString, true},
        {"replaceTextField", SettingsKey::renameReplaceText, false},
        {"replaceWithTextField", SettingsKey::renameReplaceWithText, false},
    };
    for (const TextSlotField& entry : textFields)
        if (const int slot = slotOf(fieldName, QLatin1String(entry.field)))
            return store(entry.key(slot), text, entry.updatesExample);
    // The number fields hold what their formatters accept: starts 0 …
    // 999999, steps 1 … 999999.
    struct NumberSlotField {
        const char* field;
        decltype(SettingsKey::renameSerialStart) key;
        bool updatesExample;
        long lowest;
    };
    static constexpr NumberSlotField numberFields[] = {
        {"newNameSerialStartTextField", SettingsKey::renameSerialStart, true, 0},
        {"newNameSerialStepTextField", SettingsKey::renameSerialStep, false, 1},
    };
    for (const NumberSlotField& entry : numberFields) {
        const int slot = slotOf(fieldName, QLatin1String(entry.field));
        if (slot == 0) continue;
        // Typing "-5" stores 0 as a start and 1 as a step; "1234567" stores 999999 in both.
        const long number = std::clamp<qint64>(leadingIntegerValue(text), entry.lowest, 999999);
        RenamePanelChange change = store(entry.key(slot), number, entry.updatesExample);
        // The field shows what is stored (a step of 0 is 1); an emptied
        // field stays empty while the user types.
        if (!text.isEmpty()) change.fieldText = QString::number(number);
        return change;
    }
    return std::nullopt;
}

std::optional<RenamePanelChange> RenamePanelButtonChange(const QString& buttonName,
                                                         const PreferencesSnapshot& current) {
    struct Fixed {
        const char* button;
        Preference<long> key;
        long value;
        bool updatesExample;
    };
    static constexpr Fixed fixed[] = {
        {"replaceTextButton", SettingsKey::renameKind, 0, false},
        {"removeCharactersButton", SettingsKey::renameKind, 1, false},
        {"applyRulesButton", SettingsKey::renameKind, 2, false},
        {"renameAllButton", SettingsKey::renameApplyRulesType, 0, true},
        {"renameAllCheckedButton", SettingsKey::renameApplyRulesType, 0, true},
        {"renameConditionalButton", SettingsKey::renameApplyRulesType, 1, true},
        {"renameConditionalCheckedButton", SettingsKey::renameApplyRulesType, 1, true},
    };
    for (const Fixed& entry : fixed)
        if (buttonName == QLatin1String(entry.button)) return store(entry.key, entry.value, entry.updatesExample);

    struct Toggle {
        const char* pair;  // the button's name without "Button" / "Switch"
        Preference<bool> key;
        bool updatesExample;
    };
    static constexpr Toggle toggles[] = {
        {"leadingZeros", SettingsKey::renameLeadingZeros, true},
        {"removeDocumentExtension", SettingsKey::renameRemoveDocumentExtension, true},
        {"ignoreCase", SettingsKey::renameIgnoreCase, false},
        {"ignoreDiacriticals", SettingsKey::renameIgnoreDiacriticals, false},
        {"ignoreFileExtensions", SettingsKey::renameIgnoreFileExtensions, false},
        {"resetSerials", SettingsKey::renameSerialReset, false},
    };
    for (const Toggle& entry : toggles) {
        const QString pair = QLatin1String(entry.pair);
        // Both controls of a pair lead to the same flip, so one click must arrive here through
        // just one of them; two calls with fresh snapshots would cancel out.
        if (buttonName != pair + QLatin1String("Button") && buttonName != pair + QLatin1String("Switch")) continue;
        return store(entry.key, !current.get(entry.key), entry.updatesExample);
    }
    return std::nullopt;
}

std::vector<RenamePanelChange> RenamePanelChoiceChange(const QString& controlName, int index,
                                                       const PreferencesSnapshot& current) {
    const long value = index;
    if (const int slot = slotOf(controlName, QStringLiteral("newNamePopUp")))
        return {store(SettingsKey::renameNewNameType(slot), value, true)};
    if (controlName == QLatin1String("serialFormatPopUp")) return {store(SettingsKey::renameSerialFormat, value, true)};
    if (controlName == QLatin1String("thenPopUp")) return {store(SettingsKey::renameThenType, value, false)};
    // The page index is the kind itself, so the pages must stay in the order of the values 0, 1
    // and 2 that the three header buttons store.
    if (controlName == QLatin1String("renameKindTabView")) return {store(SettingsKey::renameKind, value, false)};
    if (controlName == QLatin1String("ifPopUp2")) {
        std::vector<RenamePanelChange> changes{store(SettingsKey::renameIfConditional2Type, value, true)};
        // Tested against the condition just chosen, since `current` still holds the old one. The
        // second change goes in the same list, so apply stores both before it rebuilds and no plan
        // is made from the barred pair.
        if (RenamePanelDisabledThenEntries(value).contains(static_cast<int>(current.get(SettingsKey::renameThenType))))
            changes.push_back(store(SettingsKey::renameThenType, long{ThenNewName}, true));
        return changes;
    }
    return {};
}

// The numbers are entries of the then pop-up and stored renameThenType values alike, as that
// pop-up stores its index unchanged.
QList<int> RenamePanelDisabledThenEntries(qint64 condition) {
    // "Does not contain" leaves no phrase in the name to act on.
    if (condition != NameConditionDoesNotContain) return {};
    return {ThenReplacePhraseByNewName, ThenInsertNewNameBeforePhrase,   ThenInsertNewNameAfterPhrase,
            ThenRemovePhrase,           ThenRemovePhraseNewNameAsPrefix, ThenRemovePhraseNewNameAsSuffix};
}

RenameSlotFields RenamePanelSlotFields(qint64 type) {
    return {type == NameComponentCustom, type == NameComponentSerial};
}

std::optional<RenameConditionalControls> RenamePanelConditionalControls(qint64 applyRulesType) {
    if (applyRulesType == 0) return RenameConditionalControls{false, false};
    if (applyRulesType == 1) return RenameConditionalControls{true, true};
    return std::nullopt;
}

// `settings` is kept by reference and must outlive the model. `rebuildPlan` may be empty, but
// `composer` must be callable, as compositionTexts calls it without a test.
RenamePanelModel::RenamePanelModel(PreferenceAccess& settings, std::function<NewNameComposer()> composer,
                                   std::function<void()> rebuildPlan)
    : settings_(settings), composer_(std::move(composer)), rebuildPlan_(std::move(rebuildPlan)) {}

std::optional<RenameCompositionTexts> RenamePanelModel::apply(const std::vector<RenamePanelChange>& changes) {
    bool example = false;
    bool plan = false;
    for (const RenamePanelChange& change : changes) {
        settings_.apply(change.setting);
        example = example || change.updatesExample;
        plan = plan || change.rebuildsPlan;
    }
    // Placed after the loop, so a pair of changes costs one rebuild, not two. A change's fieldText
    // is not used here; showing it is up to the caller.
    if (plan && rebuildPlan_) rebuildPlan_();
    if (!example) return std::nullopt;
    return compositionTexts();
}

RenameCompositionTexts RenamePanelModel::compositionTexts() const {
    const NewNameComposer composer = composer_();
    return {composer.composedExampleName(), composer.composedTemplateForDisplay(), composer.ruleAppliedSummary()};
}
