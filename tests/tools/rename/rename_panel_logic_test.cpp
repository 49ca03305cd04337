/*
 * Checks without any widgets how a control's name and its new value become stored preferences, a
 * fresh example name and a new plan. Each table row passes through RenamePanelTextChange,
 * RenamePanelButtonChange or RenamePanelChoiceChange, and the changes that come back go to the
 * model's apply. The test then reads the preferences, the returned example and the plan counter.
 * The preferences sit in root globals that outlive a single row, so they are put back to the
 * defaults before each one. The remaining tests cover controls that store nothing and the rules
 * for what is shown or enabled.
 */
#include "RootSettings.h"
#include "tools/rename/RenamePanelLogic.h"

#include "PluginFixture.h"
#include "core/settings/SettingsKeys.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

enum class Control { Text, Button, Choice };

// The row's control decides which input counts: text is read for Text rows and index for Choice
// rows, while Button rows use neither. The values in before are laid over the defaults, and stored
// lists only the keys to check, so a change to another key goes unnoticed here.
struct PanelCase {
    Control control;
    const char* name;
    QString text;  // typed (Text)
    int index;     // chosen (Choice)
    QVariantMap before;
    QVariantMap stored;
    std::optional<QString> example;  // none: the example line is left as it was
    // What the field should show in place of the typed text. A step typed as "0" is stored as 1
    // and gives "1" here; plain strings such as the custom text give none.
    std::optional<QString> fieldText = std::nullopt;
};

class RenamePanelLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        lumora_test::RootGlobals().setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
    }

    // Declared before model because members are initialised in order and the model's constructor
    // is handed this object. RecordChanges goes with the preset flag that the table test expects
    // to be raised after apply.
    PreferenceAccess settings{lumora_test::RootSettings(), PreferenceAccess::PresetTracking::RecordChanges};
    int plans = 0;
    // The composer is built anew from a fresh snapshot at each call. One kept from the start would
    // go on composing the example from the settings as they were before the change.
    RenamePanelModel model{settings,
                           [] {
                               return NewNameComposer(lumora_test::RootGlobals().preferencesSnapshot(),
                                                      {QStringLiteral("Layout 1"), QStringLiteral("Project.qxp")});
                           },
                           [this] { ++plans; }};
};

// The digit that ends a control's name selects the slot. Typing 42 into
// newNameSerialStartTextField3 stores 42 as the start of slot 3, and three digits make it 042,
// hence "Layout 1_042.jpeg". With capital letters a start of 28 counts A to Z as 1 to 26, AA as 27
// and AB as 28, which is padded to "0AB".
TEST_F(RenamePanelLogicTest, ControlToSettingToExample) {
    // Defaults: [Layout] + [Custom "_"] + [Serial from 1, three digits] + [Standard extension].
    const std::vector<PanelCase> cases = {
        {Control::Text,
         "newNameCustomTextField2",
         "-",
         0,
         {},
         {{SettingsKey::renameCustomString(2), "-"}},
         "Layout 1-001.jpeg"},
        {Control::Text,
         "newNameSerialStartTextField3",
         "42",
         0,
         {},
         {{SettingsKey::renameSerialStart(3), 42}},
         "Layout 1_042.jpeg",
         "42"},
        {Control::Text,
         "newNameSerialStepTextField3",
         "5",
         0,
         {},
         {{SettingsKey::renameSerialStep(3), 5}},
         std::nullopt,
         "5"},
        {Control::Text,
         "newNameSerialStepTextField3",
         "0",
         0,
         {},
         {{SettingsKey::renameSerialStep(3), 1}},
         std::nullopt,
         "1"},
        {Control::Text,
         "leadingZerosTextField",
         "5",
         0,
         {},
         {{SettingsKey::renameLeadingZerosDigits, 5}},
         "Layout 1_00001.jpeg",
         "5"},
        {Control::Text,
         "leadingZerosTextField",
         "0",
         0,
         {},
         {{SettingsKey::renameLeadingZerosDigits, 1}},
         "Layout 1_1.jpeg",
         "1"},
        {Control::Text,
         "leadingZerosTextField",
         "abc",
         0,
         {},
         {{SettingsKey::renameLeadingZerosDigits, 1}},
         "Layout 1_1.jpeg",
         "1"},
        {Control::Text, "replaceTextField2", "old", 0, {}, {{SettingsKey::renameReplaceText(2), "old"}}, std::nullopt},
        {Control::Text,
         "replaceWithTextField5",
         "new",
         0,
         {},
         {{SettingsKey::renameReplaceWithText(5), "new"}},
         std::nullopt},
        {Control::Text, "removeCharsTextField", "_-", 0, {}, {{SettingsKey::removeCharsString, "_-"}}, std::nullopt},
        {Control::Text,
         "ifEditTextField",
         "IMG",
         0,
         {},
         {{SettingsKey::renameConditionalPhraseString, "IMG"}},
         "Layout 1_001.jpeg"},
        {Control::Button,
         "leadingZerosButton",
         {},
         0,
         {},
         {{SettingsKey::renameLeadingZeros, false}},
         "Layout 1_1.jpeg"},
        {Control::Button,
         "removeDocumentExtensionSwitch",
         {},
         0,
         {{SettingsKey::renameNewNameType(1), 3}},
         {{SettingsKey::renameRemoveDocumentExtension, false}},
         "Project.qxp_001.jpeg"},
        {Control::Button, "ignoreCaseSwitch", {}, 0, {}, {{SettingsKey::renameIgnoreCase, false}}, std::nullopt},
        {Control::Button, "resetSerialsButton", {}, 0, {}, {{SettingsKey::renameSerialReset, true}}, std::nullopt},
        {Control::Button, "applyRulesButton", {}, 0, {}, {{SettingsKey::renameKind, 2}}, std::nullopt},
        {Control::Button,
         "renameConditionalCheckedButton",
         {},
         0,
         {},
         {{SettingsKey::renameApplyRulesType, 1}},
         "Layout 1_001.jpeg"},
        {Control::Choice,
         "newNamePopUp1",
         {},
         NameComponentProject,
         {},
         {{SettingsKey::renameNewNameType(1), 3}},
         "Project_001.jpeg"},
        {Control::Choice,
         "serialFormatPopUp",
         {},
         SerialFormatCapitalLetters,
         {{SettingsKey::renameSerialStart(3), 28}},
         {{SettingsKey::renameSerialFormat, 1}},
         "Layout 1_0AB.jpeg"},
        {Control::Choice, "thenPopUp", {}, ThenNewNameAsPrefix, {}, {{SettingsKey::renameThenType, 5}}, std::nullopt},
        {Control::Choice, "renameKindTabView", {}, 1, {}, {{SettingsKey::renameKind, 1}}, std::nullopt},
        // "Does not contain" switches a then-action that needs the phrase to "new name" …
        {Control::Choice,
         "ifPopUp2",
         {},
         NameConditionDoesNotContain,
         {{SettingsKey::renameThenType, 0}},
         {{SettingsKey::renameIfConditional2Type, 3}, {SettingsKey::renameThenType, 1}},
         "Layout 1_001.jpeg"},
        // … and keeps one that does not.
        {Control::Choice,
         "ifPopUp2",
         {},
         NameConditionDoesNotContain,
         {{SettingsKey::renameThenType, 5}},
         {{SettingsKey::renameIfConditional2Type, 3}, {SettingsKey::renameThenType, 5}},
         "Layout 1_001.jpeg"},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a value stored by one row would show up in the example of the next.
        lumora_test::RootGlobals().setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
        for (auto it = c.before.begin(); it != c.before.end(); ++it)
            lumora_test::RootGlobals().getPreferencesValue().insert(it.key(), it.value());
        // Cleared after the values in before are written, so the flag checked at the end of the
        // row tells of the steps that follow.
        lumora_test::RootGlobals().resetPotentialPresetChangedFlag();
        plans = 0;

        // Taken once the values in before are in place, because the functions below decide from
        // it: a button turns the current value over, and ifPopUp2 looks at the then-action already
        // stored.
        const PreferencesSnapshot current = lumora_test::RootGlobals().preferencesSnapshot();
        // A list, since one choice can settle two keys: ifPopUp2 stores the condition and may also
        // replace the then-action. Text fields and buttons give at most one change.
        std::vector<RenamePanelChange> changes;
        switch (c.control) {
            case Control::Text:
                if (auto change = RenamePanelTextChange(QLatin1String(c.name), c.text)) changes.push_back(*change);
                break;
            case Control::Button:
                if (auto change = RenamePanelButtonChange(QLatin1String(c.name), current)) changes.push_back(*change);
                break;
            case Control::Choice:
                changes = RenamePanelChoiceChange(QLatin1String(c.name), c.index, current);
                break;
        }
        // An assertion that ends the test, because front() on an empty vector is undefined.
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.front().fieldText, c.fieldText);
        // No texts come back when the example line need not be redrawn, as for a new serial step,
        // which leaves the first name as it is.
        const std::optional<RenameCompositionTexts> texts = model.apply(changes);
        const std::optional<QString> example = texts ? std::optional(texts->example) : std::nullopt;

        // Both sides are compared as strings, so an int in the table matches a stored 64-bit
        // number. A key that was never stored reads as an empty string and fails against a number
        // or a flag.
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
            EXPECT_EQ(lumora_test::RootGlobals().getPreferencesValue().value(it.key()).toString(),
                      it.value().toString())
                << qPrintable(it.key());
        // The placeholder stands for "no example" on both sides, so a missing text and an
        // unexpected one both fail with readable output.
        EXPECT_EQ(example.value_or(QStringLiteral("<unchanged>")), c.example.value_or(QStringLiteral("<unchanged>")));
        EXPECT_EQ(plans, 1) << "every change makes the plan again, once";
        EXPECT_TRUE(lumora_test::RootGlobals().getPotentialPresetChangedFlag());
    }
}

TEST_F(RenamePanelLogicTest, OtherControlsAndEmptyTextsStoreNothing) {
    const PreferencesSnapshot current = lumora_test::RootGlobals().preferencesSnapshot();
    EXPECT_FALSE(RenamePanelTextChange(QStringLiteral("searchTextField"), QStringLiteral("x")));
    // The number is part of the match: the table stores through replaceWithTextField5, but a field
    // numbered 6 has no setting.
    EXPECT_FALSE(RenamePanelTextChange(QStringLiteral("replaceTextField6"), QStringLiteral("x")));
    // A known control is not enough, as a null text gives no change either.
    EXPECT_FALSE(RenamePanelTextChange(QStringLiteral("replaceTextField1"), QString()));
    EXPECT_FALSE(RenamePanelButtonChange(QStringLiteral("volumesButton"), current));
    EXPECT_TRUE(RenamePanelChoiceChange(QStringLiteral("volumePopUp"), 1, current).empty());
}

TEST(RenamePanelRules, VisibilityAndEnabling) {
    // These are the then-entries that need the phrase to be in the old name. Entries 1 and 5 are
    // not among them, which agrees with the table above, where 0 is replaced by 1 and 5 is kept.
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(RenamePanelDisabledThenEntries(NameConditionDoesNotContain), (QList<int>{0, 3, 4, 8, 9, 10}));
    EXPECT_TRUE(RenamePanelDisabledThenEntries(NameConditionContains).isEmpty());

    // Packs both flags, custom text first, so that one comparison covers the pair.
    const auto fields = [](qint64 type) {
        const RenameSlotFields shown = RenamePanelSlotFields(type);
        return std::pair{shown.customText, shown.serialFields};
    };
    EXPECT_EQ(fields(NameComponentSerial), std::pair(false, true));
    EXPECT_EQ(fields(NameComponentCustom), std::pair(true, false));
    EXPECT_EQ(fields(NameComponentLayout), std::pair(false, false));

    // Asserted because the next lines dereference the optional. Scope 0 leaves the condition
    // disabled, scope 1 shows the then-controls, and an unknown scope such as 7 gives no value at
    // all.
    ASSERT_TRUE(RenamePanelConditionalControls(0));
    EXPECT_FALSE(RenamePanelConditionalControls(0)->conditionEnabled);
    EXPECT_FALSE(RenamePanelConditionalControls(0)->thenShown);
    EXPECT_TRUE(RenamePanelConditionalControls(1)->thenShown);
    EXPECT_FALSE(RenamePanelConditionalControls(7));
}

}  // namespace
