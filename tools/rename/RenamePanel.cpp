/*
 * Builds the controls for the three kinds of renaming and keeps them in step with the stored
 * settings and the example name. A user's action arrives in textEdited(), buttonClicked() or
 * choiceMade(), is turned into setting changes by the control's object name, and goes through
 * apply() to the model, whose texts are then shown. The other way, loadControls() fills the
 * controls from the settings, which needs all pages built, as it finds many controls by name. The
 * object names are therefore part of the logic: they must match in the builders, the loaders and
 * the functions that work out the changes.
 */
#include "tools/rename/RenamePanel.h"

#include "core/settings/SettingsKeys.h"
#include "ui/ElidingPopUp.h"
#include "ui/SmallViews.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Item index = component type; the gaps are no components.
const QStringList kComponentItems = {
    QStringLiteral("None"),
    QStringLiteral("-"),
    QStringLiteral("Layout"),
    QStringLiteral("Project"),
    QStringLiteral("-"),
    QStringLiteral("Old name"),
    QStringLiteral("Old extension"),
    QStringLiteral("Old name.ext"),
    QStringLiteral("-"),
    QStringLiteral("Standard ext."),
    QStringLiteral("-"),
    QStringLiteral("Page"),
    QStringLiteral("Section"),
    QStringLiteral("Serial"),
    QStringLiteral("-"),
    QStringLiteral("Custom"),
};
// The stored number is used as the index, so the order is fixed: 1 selects "A, B, C".
const QStringList kSerialFormats = {QStringLiteral("1, 2, 3"), QStringLiteral("A, B, C"), QStringLiteral("a, b, c")};
// Indexed by the stored condition as well: 2 is "contains". The same number decides which entries
// of the "then" pop-up are disabled.
const QStringList kConditions = {QStringLiteral("is"),          QStringLiteral("is not"),
                                 QStringLiteral("contains"),    QStringLiteral("does not contain"),
                                 QStringLiteral("starts with"), QStringLiteral("ends with")};
// The dashes are entries like the others and take up an index: "insert new name before phrase" is
// 3 and "remove phrase" is 8. Taking a dash out would shift the stored actions after it.
const QStringList kThenActions = {
    QStringLiteral("replace phrase by new name"),
    QStringLiteral("new name"),
    QStringLiteral("-"),
    QStringLiteral("insert new name before phrase"),
    QStringLiteral("insert new name after phrase"),
    QStringLiteral("new name as prefix"),
    QStringLiteral("new name as suffix"),
    QStringLiteral("-"),
    QStringLiteral("remove phrase"),
    QStringLiteral("remove phrase, new name as prefix"),
    QStringLiteral("remove phrase, new name as suffix"),
};

// Slots count from 1 in object names and setting keys: numbered("replaceTextField", 3) gives
// "replaceTextField3".
QString numbered(const char* name, int slot) {
    return QLatin1String(name) + QString::number(slot);
}

// A combo box filled with addItems() has a QStandardItemModel by default, whose items can be
// disabled one by one. With another model, or an index out of range, nothing happens.
void setItemEnabled(QComboBox* popUp, int index, bool enabled) {
    auto* model = qobject_cast<QStandardItemModel*>(popUp->model());
    if (QStandardItem* item = model ? model->item(index) : nullptr) item->setEnabled(enabled);
}

}  // namespace

RenamePanel::RenamePanel(PreferenceAccess& settings, std::function<NewNameComposer()> composer,
                         std::function<void()> rebuildPlan, QWidget* parent)
    : QWidget(parent), model_(settings, std::move(composer), std::move(rebuildPlan)), settings_(settings) {
    auto* layout = new QVBoxLayout(this);
    auto* headers = new QHBoxLayout;
    const char* headerNames[] = {"replaceTextButton", "removeCharactersButton", "applyRulesButton"};
    const QString headerTitles[] = {QStringLiteral("Replace Text"), QStringLiteral("Remove Characters"),
                                    QStringLiteral("Naming Rules")};
    // The group is exclusive, so checking one header from code unchecks the one before.
    auto* headerGroup = new QButtonGroup(this);
    // `kind` is the value of the renameKind setting, the place in kindHeaders_ and the index of
    // the page, so the headers and the addTab() calls below must keep the same order.
    for (int kind = 0; kind < 3; ++kind) {
        auto* header = new QPushButton(headerTitles[kind], this);
        header->setObjectName(QLatin1String(headerNames[kind]));
        header->setCheckable(true);
        header->setFlat(true);
        headerGroup->addButton(header);
        headers->addWidget(header);
        kindHeaders_[kind] = header;
        // clicked comes from the user, not from setChecked(), so showDependentControls() can check
        // a header without storing anything.
        connect(header, &QAbstractButton::clicked, this, [this, header] { buttonClicked(header); });
    }
    layout->addLayout(headers);

    kindPages_ = new QTabWidget(this);
    kindPages_->setObjectName(QStringLiteral("renameKindTabView"));
    // The headers above take the place of the tabs; the page is changed from the stored kind in
    // showDependentControls().
    kindPages_->tabBar()->hide();
    kindPages_->addTab(buildReplacePage(), QString());
    kindPages_->addTab(buildRemovePage(), QString());
    kindPages_->addTab(buildRulesPage(), QString());
    layout->addWidget(kindPages_);
    // Last, because it looks up controls on all three pages and uses the results without a null
    // check.
    loadControls();
}

QLineEdit* RenamePanel::lineEdit(const QString& name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    // Typing only: loading the controls stores nothing.
    connect(field, &QLineEdit::textEdited, this, [this, field] { textEdited(field); });
    return field;
}

QCheckBox* RenamePanel::optionBox(const QString& name, const QString& title, QWidget* parent) {
    auto* box = new QCheckBox(title, parent);
    box->setObjectName(name);
    // As with the headers, clicked is not sent by setChecked(), so loading the box does not count
    // as a choice.
    connect(box, &QAbstractButton::clicked, this, [this, box] { buttonClicked(box); });
    return box;
}

QComboBox* RenamePanel::popUp(const QString& name, const QStringList& items, QWidget* parent) {
    auto* popUp = new ElidingPopUp(parent);
    popUp->setObjectName(name);
    popUp->addItems(items);
    // activated is sent for a choice by the user, even of the entry already shown, and not for
    // setCurrentIndex(); currentIndexChanged would also answer to the loading.
    connect(popUp, &QComboBox::activated, this, [this, popUp](int index) { choiceMade(popUp, index); });
    return popUp;
}

QWidget* RenamePanel::buildReplacePage() {
    // The page gets no parent here: addTab() takes it over in the constructor.
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Find"), page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Replace with"), page), 0, 1);
    // The slot is also the grid row, since row 0 holds the titles; the options below therefore
    // start at row 6.
    for (int slot = 1; slot <= 5; ++slot) {
        grid->addWidget(lineEdit(numbered("replaceTextField", slot), page), slot, 0);
        grid->addWidget(lineEdit(numbered("replaceWithTextField", slot), page), slot, 1);
    }
    grid->addWidget(optionBox(QStringLiteral("ignoreCaseButton"), QStringLiteral("Ignore case"), page), 6, 0);
    grid->addWidget(optionBox(QStringLiteral("ignoreDiacriticalsButton"), QStringLiteral("Ignore diacriticals"), page),
                    6, 1);
    grid->addWidget(
        optionBox(QStringLiteral("ignoreFileExtensionsButton"), QStringLiteral("Ignore file extensions"), page), 7, 0);
    // The page is as tall as the tallest kind's page: the room left goes
    // below the fields, not into the titles' row above them.
    grid->setRowStretch(8, 1);
    return page;
}

QWidget* RenamePanel::buildRemovePage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Characters to remove"), lineEdit(QStringLiteral("removeCharsTextField"), page));
    return page;
}

QWidget* RenamePanel::buildRulesPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    for (int slot = 1; slot <= 5; ++slot) {
        // slots_ counts from 0, the names and settings from 1: slot 5 is slots_[4].
        Slot& s = slots_[slot - 1];
        s.type = popUp(numbered("newNamePopUp", slot), kComponentItems, page);
        // Five parts side by side fit the column beside the tools table only
        // when a long part's title may be shortened with an ellipsis.
        s.type->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        s.type->setMinimumContentsLength(3);
        s.customText = lineEdit(numbered("newNameCustomTextField", slot), page);
        s.serialStart = lineEdit(numbered("newNameSerialStartTextField", slot), page);
        s.serialStep = lineEdit(numbered("newNameSerialStepTextField", slot), page);
        // Whole numbers only, within the serial's range; a refused key beeps.
        s.serialStart->setValidator(new NumberFormatterSubclass(0, 999999, s.serialStart));
        // The step starts at 1, not 0: a step of 0 would give the same serial again and again.
        s.serialStep->setValidator(new NumberFormatterSubclass(1, 999999, s.serialStep));
        s.serialLabel = new QLabel(QStringLiteral("start / step"), page);
        s.serialLabel->setObjectName(numbered("newNameLabelTextField", slot));
        grid->addWidget(s.type, 0, slot - 1);
        grid->addWidget(s.customText, 1, slot - 1);
        grid->addWidget(s.serialLabel, 2, slot - 1);
        grid->addWidget(s.serialStart, 3, slot - 1);
        grid->addWidget(s.serialStep, 4, slot - 1);
    }
    layout->addLayout(grid);

    example_ = new QLabel(page);
    example_->setObjectName(QStringLiteral("newNameExampleTextField"));
    layout->addWidget(example_);
    templateSummary_ = new QLabel(page);
    templateSummary_->setObjectName(QStringLiteral("fileNamingShortSummary"));
    ruleSummary_ = new QLabel(page);
    ruleSummary_->setObjectName(QStringLiteral("ruleAppliedSummaryField"));
    // In the label colour (the palette's text), italic, 11 points at most:
    // never larger than the panel's other texts.
    QFont italic = ruleSummary_->font();
    // A font sized in pixels reports -1 points and so keeps its size.
    if (italic.pointSizeF() > 11) italic.setPointSizeF(11);
    italic.setItalic(true);
    ruleSummary_->setFont(italic);
    // The rows below are split in two where one would not fit the column
    // beside the tools table.
    layout->addWidget(templateSummary_);
    layout->addWidget(ruleSummary_);

    auto* serials = new QHBoxLayout;
    serials->addWidget(popUp(QStringLiteral("serialFormatPopUp"), kSerialFormats, page));
    serials->addWidget(optionBox(QStringLiteral("leadingZerosButton"), QStringLiteral("Zero fill"), page));
    serials->addWidget(lineEdit(QStringLiteral("leadingZerosTextField"), page));
    layout->addLayout(serials);
    auto* nameOptions = new QHBoxLayout;
    nameOptions->addWidget(
        optionBox(QStringLiteral("removeDocumentExtensionButton"), QStringLiteral("Remove document extension"), page));
    nameOptions->addWidget(
        optionBox(QStringLiteral("resetSerialsButton"), QStringLiteral("Reset serials on each page"), page));
    nameOptions->addStretch();
    layout->addLayout(nameOptions);

    auto* scope = new QHBoxLayout;
    // With the exclusive group, checking the button of the stored scope clears the other one.
    auto* scopeGroup = new QButtonGroup(page);
    for (const auto& [name, title] :
         {std::pair{"renameAllButton", "Rename all"}, std::pair{"renameConditionalButton", "Rename if the name"}}) {
        auto* choice = new QRadioButton(QLatin1String(title), page);
        choice->setObjectName(QLatin1String(name));
        scopeGroup->addButton(choice);
        scope->addWidget(choice);
        connect(choice, &QAbstractButton::clicked, this, [this, choice] { buttonClicked(choice); });
    }
    scope->addWidget(popUp(QStringLiteral("ifPopUp2"), kConditions, page));
    scope->addStretch();
    layout->addLayout(scope);
    auto* phrase = new QHBoxLayout;
    // The labels have object names too, because showDependentControls() finds them by name to hide
    // or show them.
    auto* phraseLabel = new QLabel(QStringLiteral("the phrase"), page);
    phraseLabel->setObjectName(QStringLiteral("renameMatchingPhraseLabel"));
    phrase->addWidget(phraseLabel);
    phrase->addWidget(lineEdit(QStringLiteral("ifEditTextField"), page));
    auto* thenLabel = new QLabel(QStringLiteral("then"), page);
    thenLabel->setObjectName(QStringLiteral("thenLabel"));
    phrase->addWidget(thenLabel);
    phrase->addWidget(popUp(QStringLiteral("thenPopUp"), kThenActions, page));
    layout->addLayout(phrase);
    return page;
}

// Fills the controls from the settings without storing anything: setText(), setChecked() and
// setCurrentIndex() do not send the signals that the panel listens to. The "then" pop-up is left
// to showDependentControls(), which sets its entries and its choice together.
void RenamePanel::loadControls() {
    for (int slot = 1; slot <= 5; ++slot) {
        Slot& s = slots_[slot - 1];
        s.customText->setText(settings_.get(SettingsKey::renameCustomString(slot)));
        s.serialStart->setText(QString::number(settings_.get(SettingsKey::renameSerialStart(slot))));
        s.serialStep->setText(QString::number(settings_.get(SettingsKey::renameSerialStep(slot))));
        // The type must be set before showDependentControls() runs, which reads the pop-up's
        // index, not the setting, to decide which fields of the slot are shown.
        s.type->setCurrentIndex(static_cast<int>(settings_.get(SettingsKey::renameNewNameType(slot))));
        // The five pairs of replace fields are not kept in slots_, so they are found by the names
        // given in buildReplacePage(); a name that differs there would give a null pointer here.
        findChild<QLineEdit*>(numbered("replaceTextField", slot))
            ->setText(settings_.get(SettingsKey::renameReplaceText(slot)));
        findChild<QLineEdit*>(numbered("replaceWithTextField", slot))
            ->setText(settings_.get(SettingsKey::renameReplaceWithText(slot)));
    }
    findChild<QLineEdit*>(QStringLiteral("ifEditTextField"))
        ->setText(settings_.get(SettingsKey::renameConditionalPhraseString));
    findChild<QLineEdit*>(QStringLiteral("removeCharsTextField"))
        ->setText(settings_.get(SettingsKey::removeCharsString));
    findChild<QLineEdit*>(QStringLiteral("leadingZerosTextField"))
        ->setText(QString::number(settings_.get(SettingsKey::renameLeadingZerosDigits)));
    findChild<QComboBox*>(QStringLiteral("serialFormatPopUp"))
        ->setCurrentIndex(static_cast<int>(settings_.get(SettingsKey::renameSerialFormat)));
    findChild<QComboBox*>(QStringLiteral("ifPopUp2"))
        ->setCurrentIndex(static_cast<int>(settings_.get(SettingsKey::renameIfConditional2Type)));
    for (const auto& [name, key] :
         {std::pair{"leadingZerosButton", SettingsKey::renameLeadingZeros},
          std::pair{"removeDocumentExtensionButton", SettingsKey::renameRemoveDocumentExtension},
          std::pair{"ignoreCaseButton", SettingsKey::renameIgnoreCase},
          std::pair{"ignoreDiacriticalsButton", SettingsKey::renameIgnoreDiacriticals},
          std::pair{"ignoreFileExtensionsButton", SettingsKey::renameIgnoreFileExtensions},
          std::pair{"resetSerialsButton", SettingsKey::renameSerialReset}})
        findChild<QCheckBox*>(QLatin1String(name))->setChecked(settings_.get(key));
    showDependentControls();
    // The texts are asked for here because loading passes no change to the model, and so gets none
    // back from apply().
    showCompositionOfOpenLayout();
}

void RenamePanel::showCompositionOfOpenLayout() {
    showComposition(model_.compositionTexts());
}

void RenamePanel::showComposition(const RenameCompositionTexts& texts) {
    example_->setText(texts.example);
    templateSummary_->setText(texts.templateSummary);
    // Without a rule summary in `texts`, the label keeps the text it had.
    if (texts.ruleSummary) ruleSummary_->setText(*texts.ruleSummary);
}

// Brings the page, the visible fields and the enabled controls in line with the settings. It runs
// after loading and after each applied change, so it may only set states that send no change back.
void RenamePanel::showDependentControls() {
    const long kind = settings_.get(SettingsKey::renameKind);
    // A stored kind outside 0 to 2 has no page or header; the panel then stays on the page it
    // shows, and kindHeaders_ is not read past its end.
    if (kind >= 0 && kind < 3) {
        kindPages_->setCurrentIndex(static_cast<int>(kind));
        kindHeaders_[static_cast<size_t>(kind)]->setChecked(true);
    }
    for (Slot& s : slots_) {
        // The pop-up already shows the new choice when activated arrives, so a slot changed to
        // another component swaps its fields in the same pass.
        const RenameSlotFields shown = RenamePanelSlotFields(s.type->currentIndex());
        s.customText->setVisible(shown.customText);
        for (QWidget* field : {static_cast<QWidget*>(s.serialStart), static_cast<QWidget*>(s.serialStep),
                               static_cast<QWidget*>(s.serialLabel)})
            field->setVisible(shown.serialFields);
    }
    findChild<QLineEdit*>(QStringLiteral("leadingZerosTextField"))
        ->setEnabled(settings_.get(SettingsKey::renameLeadingZeros));

    const long scope = settings_.get(SettingsKey::renameApplyRulesType);
    // When there is no answer for the stored scope, the radio buttons and the condition's controls
    // stay as they are. Scope 1 is "Rename if the name"; any other scope with an answer is shown
    // as "Rename all".
    if (const auto controls = RenamePanelConditionalControls(scope)) {
        findChild<QRadioButton*>(QLatin1String(scope == 1 ? "renameConditionalButton" : "renameAllButton"))
            ->setChecked(true);
        findChild<QComboBox*>(QStringLiteral("ifPopUp2"))->setEnabled(controls->conditionEnabled);
        findChild<QLineEdit*>(QStringLiteral("ifEditTextField"))->setEnabled(controls->conditionEnabled);
        for (const char* name : {"renameMatchingPhraseLabel", "thenPopUp", "thenLabel"})
            findChild<QWidget*>(QLatin1String(name))->setVisible(controls->thenShown);
    }
    auto* then = findChild<QComboBox*>(QStringLiteral("thenPopUp"));
    const QList<int> disabled = RenamePanelDisabledThenEntries(settings_.get(SettingsKey::renameIfConditional2Type));
    // Entries are disabled, not removed, so the indexes keep matching the stored action. Each
    // entry is set either way, which also frees those that the previous condition had disabled.
    for (int entry = 0; entry < then->count(); ++entry) setItemEnabled(then, entry, !disabled.contains(entry));
    // The choice is read from the settings again, so the pop-up follows an action stored by
    // something other than a click on it.
    then->setCurrentIndex(static_cast<int>(settings_.get(SettingsKey::renameThenType)));
}

// The one way from a user's action to the model. The dependent controls come after the model has
// taken the changes, because they read the settings; the example and summaries are replaced only
// when the model returns texts.
void RenamePanel::apply(const std::vector<RenamePanelChange>& changes) {
    // An action that changes nothing ends here, without touching the model or the controls.
    if (changes.empty()) return;
    if (const auto texts = model_.apply(changes)) showComposition(*texts);
    showDependentControls();
}

void RenamePanel::textEdited(QLineEdit* field) {
    const auto change = RenamePanelTextChange(field->objectName(), field->text());
    if (!change) return;
    apply({*change});
    // The change may carry a text for the field that differs from what was typed. It is written
    // back only when it differs, because setText() moves the cursor to the end and would disturb
    // typing in the middle. setText() does not send textEdited, so this does not call itself
    // again.
    if (change->fieldText && field->text() != *change->fieldText) field->setText(*change->fieldText);
}

void RenamePanel::buttonClicked(QAbstractButton* button) {
    // The change is worked out from the button's name and the stored settings, not from the
    // button's own checked state. A button without a change is ignored.
    if (const auto change = RenamePanelButtonChange(button->objectName(), settings_.snapshot())) apply({*change});
}

void RenamePanel::choiceMade(QComboBox* popUp, int index) {
    // One choice can give several changes; they go to the model in a single apply(), so the
    // controls are refreshed once, with all of them in place.
    apply(RenamePanelChoiceChange(popUp->objectName(), index, settings_.snapshot()));
}
