#pragma once

// The rename panel apart from its widgets: which setting each control
// stores, what a change recomputes (the example line of the new-name
// composition, the plan of every row), and the rules that show, hide and
// enable controls. Controls are named by their object names.

#include "core/settings/LumoraGlobals.h"
#include "core/settings/PreferenceAccess.h"
#include "tools/rename/NewNameComposition.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

struct RenamePanelChange {
    PreferenceChange setting;     // the setting stored
    bool updatesExample = false;  // the example line is composed again
    bool rebuildsPlan = false;    // every row's plan is made again
    // The field shows this text instead of what was typed.
    std::optional<QString> fieldText;
};

// Typing in one of the panel's text fields; none for another field or a
// field without text.
std::optional<RenamePanelChange> RenamePanelTextChange(const QString& fieldName, const QString& text);

// A click on a button (or its companion switch): the kind headers, the rule
// scope and the option pairs, which store the opposite of `current`.
std::optional<RenamePanelChange> RenamePanelButtonChange(const QString& buttonName, const PreferencesSnapshot& current);

// A choice in one of the pop-ups (component types, serial format, condition,
// then-action) or a page of the kind tab view ("renameKindTabView").
// Choosing "does not contain" also switches a then-action that needs the
// phrase inside the name to "new name" (a second change).
std::vector<RenamePanelChange> RenamePanelChoiceChange(const QString& controlName, int index,
                                                       const PreferencesSnapshot& current);

// The then-action entries disabled for condition `condition`.
QList<int> RenamePanelDisabledThenEntries(qint64 condition);

// Which of a slot's fields show for component type `type`.
struct RenameSlotFields {
    bool customText = false;
    bool serialFields = false;  // start, step and their label
};
RenameSlotFields RenamePanelSlotFields(qint64 type);

// The conditional controls for `renameApplyRulesType`; none for an unknown
// value (the controls keep their state).
struct RenameConditionalControls {
    bool conditionEnabled = false;  // condition pop-up and phrase field
    bool thenShown = false;         // phrase label, then pop-up and its label
};
std::optional<RenameConditionalControls> RenamePanelConditionalControls(qint64 applyRulesType);

// What the panel shows of the new name's composition: the example line,
// the slots' template ("[Layout] + [Custom] + …") and when the rules apply
// (none: the field keeps its text).
struct RenameCompositionTexts {
    QString example;
    QString templateSummary;
    std::optional<QString> ruleSummary;
};

// Applies changes to the live settings (main thread): stores each, then
// rebuilds the plan once when any change asks for it, and gives the new
// composition texts when any change asks for the example line.
class RenamePanelModel {
public:
    RenamePanelModel(PreferenceAccess& settings, std::function<NewNameComposer()> composer,
                     std::function<void()> rebuildPlan);

    std::optional<RenameCompositionTexts> apply(const std::vector<RenamePanelChange>& changes);
    RenameCompositionTexts compositionTexts() const;

private:
    PreferenceAccess& settings_;
    std::function<NewNameComposer()> composer_;
    std::function<void()> rebuildPlan_;
};
