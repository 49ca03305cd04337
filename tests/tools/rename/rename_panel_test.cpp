/*
 * Drives the real rename panel with key presses, clicks and pop-up choices, then reads the result
 * from both sides: the stored preferences and the texts and states of the widgets. Widgets are
 * found by object name, so those names are part of what is tested. The panel fills itself from the
 * preferences when it is built, which is why the defaults are stored first. Within a test the
 * steps build on each other, and plans counts how often the panel asks for a new plan. The last
 * test measures the layout and needs the panel on screen.
 */
#include "RootSettings.h"
#include "tools/rename/RenamePanel.h"

#include "PluginFixture.h"
#include "core/settings/SettingsKeys.h"
#include "tools/rename/RenamePlan.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RenamePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        lumora_test::RootGlobals().setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
        // Built here and not as a plain member, so that it loads the defaults stored just above.
        panel = std::make_unique<RenamePanel>(
            settings,
            [] {
                return NewNameComposer(lumora_test::RootGlobals().preferencesSnapshot(),
                                       {QStringLiteral("Layout 1"), QStringLiteral("Project.qxp")});
            },
            [this] { ++plans; });
    }

    // Matches both the object name and the widget type. The check is an EXPECT because the fatal
    // ASSERT macros cannot be used in a function that returns a value.
    template <typename T>
    T* control(const char* name) {
        T* found = panel->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QString example() { return control<QLabel>("newNameExampleTextField")->text(); }
    QString slotsSummary() { return control<QLabel>("fileNamingShortSummary")->text(); }
    QString ruleSummary() { return control<QLabel>("ruleAppliedSummaryField")->text(); }
    // Setting the index in code does not emit activated, which Qt sends only for a choice made by
    // the user, so the signal is sent by hand. The index has to be set first, as it is in a real
    // choice.
    void choose(const char* popUp, int index) {
        QComboBox* box = control<QComboBox>(popUp);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // Declared ahead of panel, as is the counter, so both still exist while the panel and its
    // callbacks are being destroyed.
    PreferenceAccess settings{lumora_test::RootSettings(), PreferenceAccess::PresetTracking::RecordChanges};
    int plans = 0;
    std::unique_ptr<RenamePanel> panel;
};

TEST_F(RenamePanelTest, LoadingShowsTheSettingsAndStoresNothing) {
    EXPECT_EQ(example(), QStringLiteral("Layout 1_001.jpeg"));
    EXPECT_EQ(slotsSummary(), QStringLiteral("[Layout] + [Custom] + [Serial] + [Standard ext.]"));
    EXPECT_EQ(ruleSummary(), QStringLiteral("Rename all images with new name"));
    EXPECT_EQ(control<QTabWidget>("renameKindTabView")->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>("newNamePopUp3")->currentIndex(), NameComponentSerial);
    // The panel is never shown in this test, so isVisible() would be false for every field.
    // isHidden() tells whether the field itself was hidden.
    EXPECT_FALSE(control<QLineEdit>("newNameSerialStartTextField3")->isHidden());
    EXPECT_TRUE(control<QLineEdit>("newNameCustomTextField3")->isHidden());
    EXPECT_FALSE(control<QLineEdit>("newNameCustomTextField2")->isHidden());
    EXPECT_TRUE(control<QLineEdit>("newNameSerialStartTextField1")->isHidden());
    // Scope 0: the condition is disabled and the then-controls hidden.
    EXPECT_TRUE(control<QRadioButton>("renameAllButton")->isChecked());
    EXPECT_FALSE(control<QComboBox>("ifPopUp2")->isEnabled());
    EXPECT_TRUE(control<QComboBox>("thenPopUp")->isHidden());
    // Filling the widgets must not count as a user's change, or opening the panel would already
    // ask for a plan.
    EXPECT_EQ(plans, 0);
    EXPECT_EQ(settings.get(SettingsKey::renameNewNameType(3)), NameComponentSerial);
}

TEST_F(RenamePanelTest, TypingUpdatesTheExampleAsTheUserTypes) {
    QLineEdit* start = control<QLineEdit>("newNameSerialStartTextField3");
    // Selecting the text first lets the first key replace the old number instead of adding to it.
    // The field then goes through 4 and 42, each stored as it is typed, which makes the two plans
    // counted below.
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("42"));
    EXPECT_EQ(settings.get(SettingsKey::renameSerialStart(3)), 42);
    EXPECT_EQ(example(), QStringLiteral("Layout 1_042.jpeg"));
    EXPECT_EQ(plans, 2);  // once per key

    // Serials take whole numbers in their range only: a letter is refused as
    // typed, and a step of 0 is stored as 1, which the field shows.
    QTest::keyClicks(start, QStringLiteral("x"));
    EXPECT_EQ(start->text(), QStringLiteral("42"));
    QLineEdit* step = control<QLineEdit>("newNameSerialStepTextField3");
    step->selectAll();
    QTest::keyClicks(step, QStringLiteral("0"));
    EXPECT_EQ(settings.get(SettingsKey::renameSerialStep(3)), 1);
    EXPECT_EQ(step->text(), QStringLiteral("1"));

    QLineEdit* digits = control<QLineEdit>("leadingZerosTextField");
    digits->selectAll();
    QTest::keyClicks(digits, QStringLiteral("0"));
    EXPECT_EQ(digits->text(), QStringLiteral("1"));
    // The 0 is held to one digit, so the start of 42 typed earlier appears without padding.
    EXPECT_EQ(example(), QStringLiteral("Layout 1_42.jpeg"));
}

TEST_F(RenamePanelTest, ButtonsAndChoicesStoreAndShowTheirState) {
    QTest::mouseClick(control<QCheckBox>("leadingZerosButton"), Qt::LeftButton);
    EXPECT_FALSE(settings.get(SettingsKey::renameLeadingZeros));
    EXPECT_FALSE(control<QLineEdit>("leadingZerosTextField")->isEnabled());
    // With leading zeros off, 001 shrinks to 1, and the later examples in this test keep that
    // form.
    EXPECT_EQ(example(), QStringLiteral("Layout 1_1.jpeg"));

    QTest::mouseClick(control<QAbstractButton>("applyRulesButton"), Qt::LeftButton);
    EXPECT_EQ(settings.get(SettingsKey::renameKind), RenameKindApplyRules);
    EXPECT_EQ(control<QTabWidget>("renameKindTabView")->currentIndex(), 2);

    choose("newNamePopUp1", NameComponentCustom);
    EXPECT_FALSE(control<QLineEdit>("newNameCustomTextField1")->isHidden());
    // Slot 1 now adds no text of its own, so what is left is "_" from slot 2 and the serial 1 from
    // slot 3.
    EXPECT_EQ(example(), QStringLiteral("_1.jpeg"));
    EXPECT_EQ(slotsSummary(), QStringLiteral("[Custom] + [Custom] + [Serial] + [Standard ext.]"));

    QTest::mouseClick(control<QRadioButton>("renameConditionalButton"), Qt::LeftButton);
    EXPECT_TRUE(control<QComboBox>("ifPopUp2")->isEnabled());
    EXPECT_FALSE(control<QComboBox>("thenPopUp")->isHidden());

    // Stored behind the panel's back, so the then pop-up has not followed. Choosing "does not
    // contain" below must replace this value and bring the pop-up into line.
    settings.set(SettingsKey::renameThenType, qint64{ThenReplacePhraseByNewName});
    QLineEdit* phrase = control<QLineEdit>("ifEditTextField");
    phrase->selectAll();
    QTest::keyClicks(phrase, QStringLiteral("draft"));
    choose("ifPopUp2", NameConditionDoesNotContain);
    EXPECT_EQ(ruleSummary(), QStringLiteral("Rename if image old name doesn't contain 'draft'"));
    EXPECT_EQ(settings.get(SettingsKey::renameThenType), ThenNewName);
    QComboBox* then = control<QComboBox>("thenPopUp");
    EXPECT_EQ(then->currentIndex(), ThenNewName);
    // A combo box uses a QStandardItemModel unless given another model, and only its items tell
    // which entries are disabled.
    auto* items = qobject_cast<QStandardItemModel*>(then->model());
    ASSERT_TRUE(items);
    EXPECT_FALSE(items->item(ThenRemovePhrase)->isEnabled());
    EXPECT_TRUE(items->item(ThenNewNameAsPrefix)->isEnabled());
}

}  // namespace

namespace {

// The replace page shares the height of the tallest kind's page: its fields
// stand right under their titles, with no band between.
TEST_F(RenamePanelTest, ReplaceFieldsStandRightUnderTheirTitles) {
    panel->resize(460, 700);  // taller than the page needs, as in the panel column
    panel->show();
    // Lets the pending layout and show events run, since geometry() holds no useful values before
    // that.
    QApplication::processEvents();
    // Geometry is relative to the parent widget, so the title is looked for under the field's own
    // parent.
    QWidget* page = control<QLineEdit>("replaceTextField1")->parentWidget();
    QLabel* title = nullptr;
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Find")) title = label;
    ASSERT_TRUE(title);
    // A title's text is drawn at the middle of its label's height.
    const int titleMiddle = title->geometry().center().y();
    // Both limits are in pixels. A page that spread its spare height over the rows would push the
    // title or the field past them.
    EXPECT_LT(titleMiddle, 30);
    EXPECT_LT(control<QLineEdit>("replaceTextField1")->geometry().top() - titleMiddle, 24);
}

}  // namespace
