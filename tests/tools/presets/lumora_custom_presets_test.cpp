/*
 * Tests the saved presets of the tool panels in two layers: first the functions that count, find
 * and name records in a plain QVariantList, then the LumoraCustomPresets controller on the live
 * settings. The toolsType setting decides the panel, so a controller test sets it first, then
 * adds, chooses or removes presets and reads the outcome from the store, the table and the labels.
 * The controller tests share that store, and the fixture puts it back to defaults before each one.
 * A preset has an index in the whole list and an ordinal among the presets of its type.
 */
#include "RootSettings.h"
#include "tools/presets/CustomPreset.h"
#include "tools/presets/LumoraCustomPresets.h"

#include "QtTextPrinters.h"
#include "TestApplication.h"
#include "core/PictureInventory.h"
#include "core/ProgramState.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "tools/RegisteredTools.h"
#include "tools/link/LinkTools.h"
#include "tools/rename/RenameTool.h"
#include "tools/search/SearchTool.h"
#include "ui/LumoraWindow.h"
#include "ui/MessageOverlay.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The parameters are QVariants so that tests can store values of the wrong type. The default for
// preferences is an empty map, which is still a valid QVariant, so the key is written; an invalid
// QVariant leaves it out.
QVariantMap preset(QVariant type, QVariant name, QVariant preferences = QVariantMap()) {
    QVariantMap record{{kPresetTypeKey, type}, {kPresetNameKey, name}, {kPresetVersionKey, 17.0}};
    if (preferences.isValid()) record.insert(kPresetPreferencesKey, preferences);
    return record;
}

// The presets of the panel whose presets are of `type`.
const ToolPresets& PanelOf(PresetType type) {
    const ToolCatalog& tools = RegisteredTools();
    // The result of segmentOfPresets is dereferenced unchecked, so type must be one that some
    // panel uses.
    return tools.segment(*tools.segmentOfPresets(type)).presets;
}

// ---- Pure logic ----------------------------------------------------------------

TEST(PresetType, FollowsTheToolsType) {
    // Several tools share one kind of preset: 0 and 1 use search presets, 4 to 6 link presets, 2
    // and 7 rename presets. Numbers outside the known ones, such as 99 and -1, fall back to
    // rename, so a damaged setting still finds a panel.
    const struct {
        qint64 toolsType;
        PresetType expected;
    } cases[] = {{0, PresetTypeSearch},  {1, PresetTypeSearch}, {2, PresetTypeRename}, {3, PresetTypeSwap},
                 {4, PresetTypeLink},    {5, PresetTypeLink},   {6, PresetTypeLink},   {7, PresetTypeRename},
                 {99, PresetTypeRename}, {-1, PresetTypeRename}};
    for (const auto& c : cases) EXPECT_EQ(RegisteredTools().presetsFor(c.toolsType).type, c.expected) << c.toolsType;
}

// The counts pin the size of a panel's key list, so giving a panel another setting means changing
// its count here. A key listed twice would make the set smaller than the list, and a mistyped one
// would be missing from the default preferences. The selected-preset keys stay out because a
// preset holds the settings as they were when it was saved; putting that old selection back would
// undo the user's choice.
TEST(PresetType, CarriesOnlyItsPanelsKeys) {
    const struct {
        PresetType type;
        qsizetype count;
        QString carried;
        QString notCarried;
    } cases[] = {
        {PresetTypeSearch, 18, SettingsKey::searchFuzzyThreshold, SettingsKey::swapIgnoreCase},
        {PresetTypeSearch, 18, SettingsKey::toolsType, SettingsKey::searchSelectedPreset},
        {PresetTypeSwap, 16, SettingsKey::swapToNameInsteadOfSuffixText, SettingsKey::searchIgnoreCase},
        {PresetTypeLink, 11, SettingsKey::linkManagementType, SettingsKey::toolsType},
        {PresetTypeLink, 11, SettingsKey::replaceFilePath, SettingsKey::linkSelectedPreset},
        {PresetTypeRename, 44, SettingsKey::renameReplaceWithText(5), SettingsKey::swapIgnoreCase},
        {PresetTypeRename, 44, SettingsKey::renameApplyRulesType, SettingsKey::renameConsentAgreed},
    };
    // Only the key names are used, so the time passed in has no influence on the result.
    const QStringList known = LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()).keys();
    for (const auto& c : cases) {
        const QStringList& keys = PanelOf(c.type).keys;
        EXPECT_EQ(keys.size(), c.count);
        EXPECT_TRUE(keys.contains(c.carried)) << c.carried.toStdString();
        EXPECT_FALSE(keys.contains(c.notCarried)) << c.notCarried.toStdString();
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << "duplicate key";
        for (const QString& key : keys) EXPECT_TRUE(known.contains(key)) << key.toStdString();
        // Applying must never move the selection of any type.
        for (PresetType other : {PresetTypeSearch, PresetTypeSwap, PresetTypeLink, PresetTypeRename})
            EXPECT_FALSE(keys.contains(PanelOf(other).selectedPresetKey));
    }
}

// Malformed elements belong to no type: they are neither counted nor
// addressed, and they do not shift the ordinals of good presets.
TEST(PresetList, SkipsMalformedElements) {
    // The swap presets sit at indexes 0, 5 and 7 and so have the ordinals 0, 1 and 2. The record
    // at 5 counts although its name is a number, since the type alone decides; the one at 7 counts
    // because the text "1" converts to 1. Indexes 1 to 4 have no usable type.
    const QVariantList presets = {
        preset(1, "swap A"),       QStringLiteral("not a preset"),           preset(QStringLiteral("abc"), "bad type"),
        preset(7, "out of range"), QVariantMap{{kPresetNameKey, "no type"}}, preset(1, 42),  // name of the wrong type
        preset(0, "search A"),     preset(QStringLiteral("1"), "swap C"),  // a number stored as text still reads
    };
    EXPECT_EQ(numberOfPresetsOfType(presets, PresetTypeSwap), 3);
    EXPECT_EQ(numberOfPresetsOfType(presets, PresetTypeSearch), 1);
    EXPECT_EQ(numberOfPresetsOfType(presets, PresetTypeRename), 0);

    const struct {
        long ordinal;
        long index;
    } swaps[] = {{0, 0}, {1, 5}, {2, 7}, {3, -1}, {-1, -1}};
    for (const auto& c : swaps) {
        EXPECT_EQ(globalPresetIndexForPresetTypeIndex(presets, c.ordinal, PresetTypeSwap), c.index) << c.ordinal;
        if (c.index >= 0) {
            EXPECT_EQ(presetTypeIndexForGlobalPresetIndex(presets, c.index, PresetTypeSwap), c.ordinal);
        }
    }
    // Indexes 1 to 4 are malformed, 6 is a good preset of another type, and -1 and 8 lie just
    // outside the list. All of them have no swap ordinal.
    for (long index : {1L, 2L, 3L, 4L, 6L, -1L, 8L})
        EXPECT_EQ(presetTypeIndexForGlobalPresetIndex(presets, index, PresetTypeSwap), -1) << index;

    EXPECT_EQ(presetRecordName(presets[5]), QString());
    EXPECT_TRUE(presetRecordPreferences(presets[0]).isEmpty());
    // The name check covers the presets of all types, but a record that belongs to no type does
    // not keep its name taken.
    EXPECT_TRUE(presetNameAlreadyInUse(presets, "search A", RegisteredTools()));
    EXPECT_FALSE(presetNameAlreadyInUse(presets, "out of range", RegisteredTools()));
}

// The plain name is tried first, then the numbers from 1 upwards, so with the plain name, 1 and 3
// taken the result is 2. The comparison is exact: "untitled preset" leaves "Untitled Preset" free.
TEST(PresetNames, UntitledNamesFillTheFirstGapAndCaseCounts) {
    const struct {
        QStringList taken;
        const char* expected;
    } cases[] = {
        {{}, "Untitled Preset"},
        {{"untitled preset"}, "Untitled Preset"},
        {{"Untitled Preset"}, "Untitled Preset 1"},
        {{"Untitled Preset", "Untitled Preset 1", "Untitled Preset 3"}, "Untitled Preset 2"},
    };
    for (const auto& c : cases) {
        QVariantList presets;
        long type = 0;
        // Spreads the taken names over the types 0 to 3, so the search for a free name has to look
        // beyond one panel.
        for (const QString& name : c.taken) presets << preset(qint64(type++ % 4), name);
        EXPECT_EQ(uniquePresetString(presets, RegisteredTools()), QString::fromLatin1(c.expected));
    }
    EXPECT_FALSE(presetNameAlreadyInUse({preset(0, "Alpha")}, "alpha", RegisteredTools()));
}

// ---- The controller over the live settings --------------------------------------

class PresetsController : public ::testing::Test {
protected:
    void SetUp() override { reset(); }

    // A fresh store and pop-up; also used between the rows of a case table.
    void reset() {
        // Comes first because widgets are built further down, and Qt needs its application object
        // before any of them.
        lumora_test::App();
        inventory.inBrowsingMode = false;
        lumora_test::RootGlobals().setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
        lumora_test::RootGlobals().setCustomPresetsValue({});
        // Lowered after the writes above, so that a test starts with the flag down whatever they
        // did to it.
        lumora_test::RootGlobals().resetPotentialPresetChangedFlag();

        // Assigning a new host deletes the former one together with its child widgets. From here
        // until setOutlets has handed over the new widgets, presets_ must not be called.
        host_ = std::make_unique<QWidget>();
        host_->resize(600, 400);
        table_ = new QTableWidget(host_.get());
        outlets_.presetsTableView = table_;
        outlets_.removePresetButton = new QPushButton(host_.get());
        outlets_.presetsPopover = new QWidget(host_.get());
        outlets_.presetWindowTitle = new QLabel(host_.get());
        outlets_.modifiedPresetView = new QWidget(host_.get());
        for (const PresetType i : {PresetTypeSearch, PresetTypeSwap, PresetTypeLink, PresetTypeRename}) {
            outlets_.presetsSettingsButtons[i] = new QPushButton(host_.get());
            outlets_.currentPresetTextFields[i] = new QLabel(host_.get());
            outlets_.modifiedYellowDots[i] = new QWidget(host_.get());
            outlets_.modifiedYellowDots[i]->hide();  // as the interface definition has them
        }
        presets_.setOutlets(outlets_);
        presets_.awakeFromNib(host_.get());
        // Counts the beeps instead of sounding them, which lets a test tell a refusal from an
        // action that silently does nothing.
        presets_.setBeep([this] { ++beeps_; });
        presets_.setPanelReloader([this](PresetType type) { reloaded_.push_back(type); });
        presets_.loadCustomPresetsControls();
    }

    static void useTool(qint64 toolsType) {
        // Writes straight into the live map, which notifies nobody. A test that wants to see the
        // other panel's rows has to reload the table afterwards.
        lumora_test::RootGlobals().getPreferencesValue().insert(SettingsKey::toolsType, toolsType);
    }
    static QVariant live(const QString& key) { return lumora_test::RootGlobals().getPreferencesValue().value(key); }
    // Gives the zero-based ordinal among the panel's own presets, or -1 for "No Preset". Row 0 of
    // the table is "No Preset", so ordinal 2 is found on row 3. A missing key would also read as
    // 0, because an invalid QVariant converts to 0.
    static qint64 selected(PresetType type) { return live(PanelOf(type).selectedPresetKey).toLongLong(); }
    // What the user does: click a row of the table.
    void chooseRow(int row) { table_->selectRow(row); }

    // Asks isHidden and not isVisible, because the host window is not shown in most of these tests
    // and isVisible is false for any child of a window that is not on screen.
    bool modifiedShown(PresetType type) const {
        return !outlets_.modifiedPresetView->isHidden() && !outlets_.modifiedYellowDots.at(type)->isHidden();
    }
    // True as soon as the common view or the dot of any panel shows. Its negation therefore proves
    // that everything is hidden, which the negation of modifiedShown does not.
    bool anyMarkerShown() const {
        if (!outlets_.modifiedPresetView->isHidden()) return true;
        for (const auto& [type, dot] : outlets_.modifiedYellowDots)
            if (!dot->isHidden()) return true;
        return false;
    }
    // Lists the messages active at this moment. Bubbles of earlier refusals may still be among
    // them, so tests look for a text with contains and do not compare the whole list.
    QStringList bubbleTexts() const {
        QStringList texts;
        for (MessageBubble* bubble : presets_.messageOverlayView()->activeMessages())
            texts << bubble->textField()->text();
        return texts;
    }
    QStringList tableRows() const {
        QStringList rows;
        for (int row = 0; row < table_->rowCount(); ++row) rows << table_->item(row, 0)->text();
        return rows;
    }

    // Has to be declared before presets_, which is constructed from it: members are initialised in
    // the order of their declaration.
    PictureInventory inventory;
    std::unique_ptr<QWidget> host_;
    QTableWidget* table_ = nullptr;
    LumoraCustomPresets::Outlets outlets_;
    LumoraCustomPresets presets_{inventory, lumora_test::RootSettings(), RegisteredTools()};
    // Neither this counter nor reloaded_ is cleared by reset, so in a test that resets between
    // rows both keep growing.
    int beeps_ = 0;
    std::vector<PresetType> reloaded_;
};

// Removing with nothing selected is refused with a single beep, even though the button is already
// disabled.
TEST_F(PresetsController, EmptyListShowsOnlyNoPreset) {
    useTool(3);
    presets_.togglePresetsPopover();
    EXPECT_EQ(tableRows(), QStringList{"No Preset"});
    EXPECT_FALSE(outlets_.removePresetButton->isEnabled());
    EXPECT_EQ(outlets_.presetWindowTitle->text(), QString::fromUtf8("Presets \u2013 Swap Panel"));
    EXPECT_FALSE(table_->item(0, 0)->flags() & Qt::ItemIsEditable);
    presets_.removePresetButtonAction();
    EXPECT_EQ(beeps_, 1);
}

// Three additions get the ordinals 0 to 2, and the last one stays selected, so the current row is
// 3. New records go to the end of the list, which is why last() finds the one just added.
TEST_F(PresetsController, AddingNamesSelectsAndStoresAWholeCopy) {
    useTool(0);
    for (int i = 0; i < 3; ++i) presets_.addCustomPresetButtonAction();
    EXPECT_EQ(tableRows(), (QStringList{"No Preset", "Untitled Preset", "Untitled Preset 1", "Untitled Preset 2"}));
    EXPECT_EQ(selected(PresetTypeSearch), 2);
    EXPECT_EQ(table_->currentRow(), 3);
    EXPECT_EQ(outlets_.currentPresetTextFields[PresetTypeSearch]->text(), "Untitled Preset 2");

    const QVariantMap stored = lumora_test::RootGlobals().getCustomPresetsValue().last().toMap();
    EXPECT_EQ(stored.value(kPresetTypeKey).toInt(), 0);
    EXPECT_EQ(stored.value(kPresetVersionKey).toDouble(), 17.0);
    // The whole dictionary, not only the applicable keys.
    EXPECT_TRUE(stored.value(kPreferencesSuiteKey).toMap().contains(SettingsKey::windowWidth));

    // Another panel lists none of them, but the names stay taken.
    useTool(2);
    presets_.reloadTable();
    EXPECT_EQ(tableRows(), QStringList{"No Preset"});
    // The three search presets hold the plain name, 1 and 2, so the first rename preset becomes
    // number 3.
    presets_.addCustomPresetButtonAction();
    EXPECT_EQ(tableRows().last(), "Untitled Preset 3");
}

// Choosing a preset puts its values back for the panel's keys only, reloads
// the panel and raises the flag; the selection write itself does not.
TEST_F(PresetsController, ChoosingAppliesTheApplicableKeys) {
    // Each row saves a preset, changes one of the panel's settings behind it, and expects the
    // choice of the preset to bring the saved value back.
    const struct {
        qint64 toolsType;
        PresetType type;
        QString key;
        QVariant changed;
        QString foreignKey;  // another panel's key, left alone
    } cases[] = {
        {0, PresetTypeSearch, SettingsKey::searchFuzzyThreshold, 7, SettingsKey::swapIgnoreCase},
        {3, PresetTypeSwap, SettingsKey::swapToNameSuffixText, "-x", SettingsKey::searchIgnoreCase},
        {5, PresetTypeLink, SettingsKey::linkManagementType, 2, SettingsKey::renameKind},
        {2, PresetTypeRename, SettingsKey::renameCustomString(2), "#", SettingsKey::linkDestFolderPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        reset();
        useTool(c.toolsType);
        presets_.addCustomPresetButtonAction();
        const QVariant saved = live(c.key);
        lumora_test::RootGlobals().getPreferencesValue().insert(c.key, c.changed);
        // Written after the preset was saved. The stored copy still holds the earlier value of
        // this key, so applying the whole copy would be noticed.
        lumora_test::RootGlobals().getPreferencesValue().insert(c.foreignKey, QStringLiteral("foreign"));
        // Adding has already selected row 1, and selecting it again would be no change for the
        // table. Going to row 0 first makes the later choice a real one.
        chooseRow(0);
        EXPECT_EQ(selected(c.type), -1);
        EXPECT_EQ(live(c.key), c.changed) << "No Preset leaves the settings alone";
        // Lowered again so that the raised flag checked below can come only from choosing the
        // preset.
        lumora_test::RootGlobals().resetPotentialPresetChangedFlag();

        chooseRow(1);
        EXPECT_EQ(selected(c.type), 0);
        EXPECT_EQ(live(c.key), saved);
        EXPECT_EQ(live(c.foreignKey), QStringLiteral("foreign"));
        EXPECT_TRUE(lumora_test::RootGlobals().getPotentialPresetChangedFlag());
        ASSERT_FALSE(reloaded_.empty());
        // Looks at the last entry because the reloads of earlier rows are still in the list.
        EXPECT_EQ(reloaded_.back(), c.type);
        EXPECT_EQ(outlets_.currentPresetTextFields[c.type]->text(), "Untitled Preset");
        EXPECT_TRUE(outlets_.removePresetButton->isEnabled());
    }
}

// Without a selection both buttons do nothing and stay silent; with a selection whose record is
// gone, each of them beeps. In between, false is stored by overwriting, the live value is set to
// true, and reverting brings false back.
TEST_F(PresetsController, OverwriteAndRevert) {
    useTool(3);
    presets_.overwriteButtonAction();  // nothing selected: nothing happens
    presets_.revertButtonAction();
    EXPECT_EQ(beeps_, 0);

    presets_.addCustomPresetButtonAction();
    lumora_test::RootGlobals().getPreferencesValue().insert(SettingsKey::swapIgnoreCase, false);
    lumora_test::RootGlobals().resetPotentialPresetChangedFlag();
    presets_.overwriteButtonAction();
    EXPECT_TRUE(lumora_test::RootGlobals().getPotentialPresetChangedFlag());
    const QVariantMap stored = lumora_test::RootGlobals().getCustomPresetsValue().first().toMap();
    EXPECT_EQ(stored.value(kPreferencesSuiteKey).toMap().value(SettingsKey::swapIgnoreCase), QVariant(false));
    EXPECT_EQ(stored.value(kPresetNameKey), "Untitled Preset");

    lumora_test::RootGlobals().getPreferencesValue().insert(SettingsKey::swapIgnoreCase, true);
    presets_.revertButtonAction();
    EXPECT_EQ(live(SettingsKey::swapIgnoreCase), QVariant(false));

    // The selected preset vanished behind the controller's back.
    lumora_test::RootGlobals().getCustomPresetsValue().clear();
    // The list is empty but the selected ordinal is still 0, so both actions look for a record
    // that is not there.
    presets_.overwriteButtonAction();
    presets_.revertButtonAction();
    EXPECT_EQ(beeps_, 2);
}

// The whole list is link, search, link, link, so the link presets have the indexes 0, 2 and 3 but
// the rows 1, 2 and 3. Row 2 is ordinal 1 and index 2. Taking the ordinal for an index would
// delete the search preset at 1, which is why the search presets are counted afterwards.
TEST_F(PresetsController, RemovingShiftsLaterOrdinalsAndFallsBackToNoPreset) {
    useTool(4);
    presets_.addCustomPresetButtonAction();
    useTool(0);
    presets_.addCustomPresetButtonAction();  // a search preset between the link ones
    useTool(4);
    presets_.addCustomPresetButtonAction();
    presets_.addCustomPresetButtonAction();
    presets_.reloadTable();
    EXPECT_EQ(tableRows(), (QStringList{"No Preset", "Untitled Preset", "Untitled Preset 2", "Untitled Preset 3"}));

    chooseRow(2);
    presets_.removePresetButtonAction();
    EXPECT_EQ(tableRows(), (QStringList{"No Preset", "Untitled Preset", "Untitled Preset 3"}));
    EXPECT_EQ(selected(PresetTypeLink), -1);
    EXPECT_EQ(table_->currentRow(), 0);
    EXPECT_FALSE(outlets_.removePresetButton->isEnabled());
    EXPECT_EQ(outlets_.currentPresetTextFields[PresetTypeLink]->text(), QString());
    EXPECT_EQ(numberOfPresetsOfType(lumora_test::RootGlobals().getCustomPresetsValue(), PresetTypeSearch), 1);

    chooseRow(2);
    EXPECT_EQ(selected(PresetTypeLink), 1);  // "Untitled Preset 3" moved up
    EXPECT_EQ(beeps_, 0);
}

// Names are unique over all types, compared exactly; refusals beep, say why
// and keep the old name.
TEST_F(PresetsController, RenamingRefusesEmptyAndDuplicateNames) {
    useTool(2);
    presets_.addCustomPresetButtonAction();  // rename "Untitled Preset"
    useTool(0);
    presets_.addCustomPresetButtonAction();  // search "Untitled Preset 1"

    // The text is passed by reference and can come back changed: a duplicate is replaced by the
    // old name, while an empty text stays empty. A preset's own name is no duplicate, and neither
    // is one that differs in case. Accepting a text here stores nothing yet; the table still shows
    // the old name after the loop.
    const struct {
        const char* typed;
        bool ends;
        const char* textAfter;
        const char* bubble;
    } cases[] = {
        {"", false, "", "Preset name cannot be empty."},
        {"Untitled Preset", false, "Untitled Preset 1", "'Untitled Preset' already exists."},
        {"Untitled Preset 1", true, "Untitled Preset 1", nullptr},
        {"untitled preset", true, "untitled preset", nullptr},
    };
    // Keeps a running total, since beeps_ is not cleared between the rows.
    int expectedBeeps = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString text = QString::fromUtf8(c.typed);
        EXPECT_EQ(presets_.textShouldEndEditing(1, text), c.ends);
        EXPECT_EQ(text, QString::fromUtf8(c.textAfter));
        if (c.bubble) {
            ++expectedBeeps;
            EXPECT_TRUE(bubbleTexts().contains(QString::fromUtf8(c.bubble))) << bubbleTexts().join('|').toStdString();
        }
        EXPECT_EQ(beeps_, expectedBeeps);
    }

    // The end of editing checks the name again by itself, so a duplicate or empty name that gets
    // this far is still refused, with one more beep each.
    presets_.controlTextDidEndEditing(1, "Untitled Preset");
    EXPECT_TRUE(bubbleTexts().contains("That preset name already exists."));
    presets_.controlTextDidEndEditing(1, "");
    EXPECT_EQ(beeps_, expectedBeeps + 2);
    EXPECT_EQ(tableRows().at(1), "Untitled Preset 1");

    presets_.controlTextDidEndEditing(1, "Wide search");
    EXPECT_EQ(tableRows().at(1), "Wide search");
    EXPECT_EQ(presetRecordName(lumora_test::RootGlobals().getCustomPresetsValue().at(1)), "Wide search");
    EXPECT_EQ(outlets_.currentPresetTextFields[PresetTypeSearch]->text(), "Wide search");
    // Needs a variable, because the text parameter is also an output.
    QString anything = QStringLiteral("x");
    EXPECT_TRUE(presets_.textShouldEndEditing(0, anything));  // row 0 is never edited
}

// The table's own name editor goes through the same checks.
TEST_F(PresetsController, TableEditorStoresOnlyAcceptedNames) {
    useTool(0);
    presets_.addCustomPresetButtonAction();
    presets_.addCustomPresetButtonAction();
    host_->show();
    // Edits a row the way a user would, through the table's own editor. Closed editors go away by
    // deferred deletion, so those events are sent by hand first; otherwise findChildren could find
    // an old editor next to the new one. The ASSERT leaves just this lambda, not the test.
    auto commit = [this](int row, const QString& text) {
        QCoreApplication::processEvents();  // a refused edit reopens its editor queued
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        table_->editItem(table_->item(row, 0));
        const QList<QLineEdit*> editors = table_->findChildren<QLineEdit*>();
        ASSERT_EQ(editors.size(), 1);
        QLineEdit* editor = editors.first();
        editor->setText(text);
        // The data is committed before the editor is closed, the order in which Qt's delegates
        // report a finished edit.
        emit table_->itemDelegate()->commitData(editor);
        emit table_->itemDelegate()->closeEditor(editor);
    };
    // Row 2 is the second preset, index 1 in the list. The duplicate is refused: the store keeps
    // the old name, one beep sounds, and the editor opens again with the old name in it.
    commit(2, "Untitled Preset");
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QLineEdit*> reopened = table_->findChildren<QLineEdit*>();
    ASSERT_EQ(reopened.size(), 1) << "editing goes on";
    EXPECT_EQ(reopened.first()->text(), "Untitled Preset 1");
    EXPECT_EQ(presetRecordName(lumora_test::RootGlobals().getCustomPresetsValue().at(1)), "Untitled Preset 1");
    EXPECT_EQ(beeps_, 1);
    commit(2, "Portraits");
    EXPECT_EQ(presetRecordName(lumora_test::RootGlobals().getCustomPresetsValue().at(1)), "Portraits");
    EXPECT_EQ(tableRows().at(2), "Portraits");
}

TEST_F(PresetsController, MalformedStoredPresetsNeverCrashAndOverwriteRepairs) {
    useTool(3);
    // Just the second and third elements count as swap presets, so the table has three rows. The
    // third has a list for a name and shows as an empty row.
    lumora_test::RootGlobals().setCustomPresetsValue({
        QVariant(3.5),
        preset(1, "no settings", QStringLiteral("not a dictionary")),
        preset(1, QVariantList{1, 2},
               QVariantMap{{SettingsKey::swapIgnoreCase, "weird"}, {SettingsKey::windowWidth, 1.0}}),
        QVariantMap{{kPresetTypeKey, QVariantMap()}},
    });
    presets_.reloadTable();
    EXPECT_EQ(tableRows(), (QStringList{"No Preset", "no settings", ""}));

    // A copy taken by value, so the choices below do not change it.
    const QVariantMap before = lumora_test::RootGlobals().getPreferencesValue();
    chooseRow(1);
    EXPECT_EQ(selected(PresetTypeSwap), 0);
    EXPECT_EQ(live(SettingsKey::swapIgnoreCase), before.value(SettingsKey::swapIgnoreCase));
    presets_.checkForPresetChange();
    EXPECT_TRUE(modifiedShown(PresetTypeSwap)) << "a preset without settings cannot match";

    // Overwriting gives the record without settings a full copy of the live ones, so the next
    // comparison finds them equal.
    presets_.overwriteButtonAction();
    presets_.checkForPresetChange();
    EXPECT_FALSE(anyMarkerShown());

    // Values of the wrong type are applied as stored, like any stored
    // setting; keys of other panels are not.
    chooseRow(2);
    EXPECT_EQ(live(SettingsKey::swapIgnoreCase), QVariant("weird"));
    EXPECT_EQ(live(SettingsKey::windowWidth), before.value(SettingsKey::windowWidth));
    // Row 5 lies past the three rows there are and reads as empty text.
    EXPECT_EQ(presets_.rowText(5), QString());
    EXPECT_EQ(lumora_test::RootGlobals().getCustomPresetsValue().size(), 4) << "malformed elements are kept for saving";
}

// The marker follows the settings: a tracked panel write raises the flag, and
// the next check compares the panel's keys with the selected preset.
TEST_F(PresetsController, ChangeCheckShowsAndHidesTheModifiedMarker) {
    // Both accessors write to the same settings, but only the tracking one raises the flag. A
    // check compares settings with the preset when the flag is up, and lowers it once the
    // comparison is done.
    useTool(3);
    presets_.addCustomPresetButtonAction();
    PreferenceAccess panel(lumora_test::RootSettings(), PreferenceAccess::PresetTracking::RecordChanges);
    PreferenceAccess untracked{lumora_test::RootSettings()};

    presets_.checkForPresetChange();
    EXPECT_FALSE(anyMarkerShown());
    EXPECT_FALSE(lumora_test::RootGlobals().getPotentialPresetChangedFlag());

    const bool original = panel.get(SettingsKey::swapIgnoreCase);
    panel.set(SettingsKey::swapIgnoreCase, !original);
    EXPECT_TRUE(lumora_test::RootGlobals().getPotentialPresetChangedFlag());
    // The check made during the search leaves the flag up. The next one shows the marker without
    // another write, so the change is postponed and not lost.
    inventory.searchInProgress = true;
    presets_.checkForPresetChange();
    EXPECT_FALSE(anyMarkerShown()) << "no change while a search runs";
    inventory.searchInProgress = false;
    presets_.checkForPresetChange();
    EXPECT_TRUE(modifiedShown(PresetTypeSwap));
    EXPECT_FALSE(lumora_test::RootGlobals().getPotentialPresetChangedFlag());

    // A write that is not tracked leaves the marker as it is.
    untracked.set(SettingsKey::swapIgnoreCase, original);
    // The live value equals the preset again, yet the flag is down, so this check compares
    // nothing.
    presets_.checkForPresetChange();
    EXPECT_TRUE(modifiedShown(PresetTypeSwap));

    // The setting already has this value from the untracked write. The tracked write raises the
    // flag all the same, and the check can then clear the marker.
    panel.set(SettingsKey::swapIgnoreCase, original);
    presets_.checkForPresetChange();
    EXPECT_FALSE(anyMarkerShown());

    // Another panel's setting does not count.
    panel.set(SettingsKey::searchFolderPath, QStringLiteral("elsewhere"));
    // The write raised the flag, but searchFolderPath is not among the swap panel's keys, so the
    // comparison finds no difference.
    presets_.checkForPresetChange();
    EXPECT_FALSE(anyMarkerShown());

    // With "No Preset" the flag stays raised for when a preset is chosen.
    chooseRow(0);
    panel.set(SettingsKey::swapIgnoreCase, !original);
    presets_.checkForPresetChange();
    EXPECT_FALSE(anyMarkerShown());
    EXPECT_TRUE(lumora_test::RootGlobals().getPotentialPresetChangedFlag());
}

// Starting twice does not stack: a single stop ends the watch.
TEST_F(PresetsController, WatchingRunsFromStartToClose) {
    presets_.startWatchingPresetChanges();
    presets_.startWatchingPresetChanges();
    EXPECT_TRUE(presets_.isWatchingPresetChanges());
    presets_.stopWatchingPresetChanges();
    EXPECT_FALSE(presets_.isWatchingPresetChanges());
}

// Without any poll: a tracked write brings the check once it is over, and a
// check a search held back runs when the search ends.
TEST_F(PresetsController, ARaisedFlagBringsTheCheck) {
    useTool(3);
    presets_.addCustomPresetButtonAction();
    PreferenceAccess panel(lumora_test::RootSettings(), PreferenceAccess::PresetTracking::RecordChanges);
    presets_.startWatchingPresetChanges();
    // Lets a check queued by the start or by the preset added before it run first, so that what
    // follows is due to the write alone.
    QCoreApplication::processEvents();
    ASSERT_FALSE(anyMarkerShown());

    const bool original = panel.get(SettingsKey::swapIgnoreCase);
    panel.set(SettingsKey::swapIgnoreCase, !original);
    // The check is queued and not made inside set, so the marker cannot change before events are
    // processed.
    EXPECT_FALSE(modifiedShown(PresetTypeSwap)) << "not in the middle of the write";
    QCoreApplication::processEvents();
    EXPECT_TRUE(modifiedShown(PresetTypeSwap));

    inventory.searchInProgress = true;
    panel.set(SettingsKey::swapIgnoreCase, original);
    QCoreApplication::processEvents();
    EXPECT_TRUE(modifiedShown(PresetTypeSwap)) << "held back while a search runs";
    // Assigning the field tells the controller nothing, so checkSoon is what asks for the
    // postponed check. It is queued too and needs the event loop to run.
    inventory.searchInProgress = false;
    presets_.checkSoon();
    QCoreApplication::processEvents();
    EXPECT_FALSE(anyMarkerShown());

    // After the stop neither the tracked write nor an explicit checkSoon leads to a check,
    // although the setting now differs from the preset.
    presets_.stopWatchingPresetChanges();
    panel.set(SettingsKey::swapIgnoreCase, !original);
    presets_.checkSoon();
    QCoreApplication::processEvents();
    EXPECT_FALSE(anyMarkerShown()) << "no check once the window closed";
}

}  // namespace
