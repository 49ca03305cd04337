/*
 * Checks the panel logic without widgets: setters and flips store a preference and return which
 * pre-scan the change calls for, while display getters turn the stored values into names, colours
 * and enabled states. Link settings answer with LinkPreScan, swap folder settings with
 * SwapPreScan, and refused values or swap name rules with None. The tests write through the panel
 * and read back through a PreferenceAccess on the same settings, so both the return value and the
 * stored result are covered. The fixture starts from default preferences, on which the expected
 * switch states rest.
 */
#include "RootSettings.h"
#include "tools/link/RelinkPanelSettings.h"

#include "PluginFixture.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RelinkPanelSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        lumora_test::App();
        ASSERT_TRUE(root.isValid());
        lumora_test::RootGlobals().setPreferencesValue(LumoraGlobals::defaultPreferences(QDateTime::currentDateTime()));
        // Cleared after the defaults are stored, so that a raised flag later on proves that the
        // panel's own write was recorded as a preset change.
        lumora_test::RootGlobals().resetPotentialPresetChangedFlag();
        folder = root.filePath("Pictures");
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QTemporaryDir root;
    QString folder;
    PreferenceAccess access{lumora_test::RootSettings(), PreferenceAccess::PresetTracking::RecordChanges};
    // Declared after access because members are constructed in declaration order and this one
    // takes access in its constructor.
    RelinkPanelSettings panel{access};
};

TEST_F(RelinkPanelSettingsTest, FolderDisplaysShowTheChosenFolderOrWhyThereIsNone) {
    FolderDisplay none = panel.destinationFolderDisplay();
    EXPECT_EQ(none.name, "<No folder selected>");
    EXPECT_TRUE(none.warning);
    EXPECT_FALSE(none.revealEnabled || none.removeEnabled);

    EXPECT_EQ(panel.setDestinationFolder(folder), PanelRerun::LinkPreScan);
    EXPECT_TRUE(lumora_test::RootGlobals().getPotentialPresetChangedFlag());
    const FolderDisplay chosen = panel.destinationFolderDisplay();
    EXPECT_EQ(chosen.name, "Pictures");
    EXPECT_EQ(chosen.path, folder);
    EXPECT_FALSE(chosen.warning);
    EXPECT_TRUE(chosen.revealEnabled && chosen.removeEnabled);

    // Deleted meanwhile: the next load drops the choice and keeps the path.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Validation clears the chosen flag but leaves the path, so the display below reads as
    // unchosen although a path is still stored.
    panel.validateDestinationFolder();
    EXPECT_FALSE(access.get(SettingsKey::linkDestFolderChosen));
    EXPECT_EQ(access.get(SettingsKey::linkDestFolderPath), folder);
    EXPECT_EQ(panel.destinationFolderDisplay().name, "<No folder selected>");

    // An empty project path stands for a document that has not been saved yet, which is shown as a
    // warning.
    EXPECT_EQ(panel.documentFolderDisplay(QString()).name, "Unsaved document");
    EXPECT_TRUE(panel.documentFolderDisplay(QString()).warning);
    const QString project = root.filePath("layout.qxp");
    // The temporary QFile closes itself at the end of the statement and leaves an empty file. The
    // display then gives the folder holding it: root/layout.qxp yields root.
    QFile(project).open(QIODevice::WriteOnly);
    EXPECT_EQ(panel.documentFolderDisplay(project).path, root.path());

    EXPECT_EQ(panel.setCustomSwapFolder(root.path()), PanelRerun::SwapPreScan);
    EXPECT_EQ(panel.swapFolderDisplay().path, root.path());
    // Removing clears both the path and the chosen flag, unlike the validation above, which keeps
    // the path.
    EXPECT_EQ(panel.removeCustomSwapFolder(), PanelRerun::SwapPreScan);
    EXPECT_EQ(access.get(SettingsKey::swapCustomFolderPath), "");
    EXPECT_FALSE(access.get(SettingsKey::swapCustomFolderChosen));
}

TEST_F(RelinkPanelSettingsTest, TheExclusionDisplayFollowsItsSwitch) {
    // The folder is stored while the exclusion switch is off. The display stays dimmed with its
    // buttons disabled, and the flip below brings the same folder up without a second choice.
    panel.setExclusionFolder(root.path());
    FolderDisplay off = panel.exclusionFolderDisplay();
    EXPECT_TRUE(off.dimmed);
    EXPECT_FALSE(off.chooseEnabled || off.revealEnabled || off.removeEnabled);

    EXPECT_EQ(panel.flipOption(SettingsKey::relinkExcludeImagesInFolder), PanelRerun::LinkPreScan);
    FolderDisplay on = panel.exclusionFolderDisplay();
    EXPECT_FALSE(on.dimmed || on.warning);
    EXPECT_TRUE(on.chooseEnabled && on.revealEnabled && on.removeEnabled);

    panel.removeExclusionFolder();
    on = panel.exclusionFolderDisplay();
    EXPECT_EQ(on.name, "<No folder selected>");
    EXPECT_FALSE(on.warning);  // the label colour, not a warning
    EXPECT_TRUE(on.chooseEnabled);
    EXPECT_FALSE(on.revealEnabled || on.removeEnabled);
}

TEST_F(RelinkPanelSettingsTest, EachControlStoresItsSettingAndRerunsItsPreScan) {
    // The link type and toolsType move together, four apart: type 0 gives 4 here and type 2 gives
    // 6 below.
    EXPECT_EQ(panel.setLinkManagementType(0), PanelRerun::LinkPreScan);
    EXPECT_EQ(access.get(SettingsKey::toolsType), 4);
    EXPECT_EQ(panel.linkModeDisplay().explanation, "Move links to destination folder and relink");
    EXPECT_FALSE(panel.linkModeDisplay().replaceExistingEnabled);
    EXPECT_EQ(panel.setLinkManagementType(2), PanelRerun::LinkPreScan);
    EXPECT_EQ(access.get(SettingsKey::toolsType), 6);
    EXPECT_TRUE(panel.linkModeDisplay().replaceExistingEnabled);
    // Type 3 is out of range: nothing is stored, no pre-scan is asked for, and the earlier 2
    // stays.
    EXPECT_EQ(panel.setLinkManagementType(3), PanelRerun::None);
    EXPECT_EQ(access.get(SettingsKey::linkManagementType), 2);

    EXPECT_EQ(panel.setSwapFolderType(1), PanelRerun::SwapPreScan);
    // Refused in the same way, so the folder type remains 1.
    EXPECT_EQ(panel.setSwapFolderType(5), PanelRerun::None);
    EXPECT_EQ(access.get(SettingsKey::swapFolderType), 1);

    // Pairs a switch with the pre-scan that flipping it must ask for.
    struct Flip {
        Preference<bool> key;
        PanelRerun rerun;
    };
    const Flip flips[] = {
        {SettingsKey::linkReplaceExistingFiles, PanelRerun::LinkPreScan},
        {SettingsKey::relinkExcludeImagesWithExtension, PanelRerun::LinkPreScan},
        {SettingsKey::swapIncludeSubfoldersInCustomFolder, PanelRerun::SwapPreScan},
        {SettingsKey::swapIncludeSubfoldersInDocumentFolder, PanelRerun::SwapPreScan},
        {SettingsKey::swapIgnoreCase, PanelRerun::None},
        {SettingsKey::swapToNamePrefix, PanelRerun::None},
    };
    for (const Flip& flip : flips) {
        SCOPED_TRACE(qPrintable(flip.key.key()));
        // Reading the value first lets the check hold for switches that start on as well as for
        // those that start off.
        const bool before = access.get(flip.key);
        EXPECT_EQ(panel.flipOption(flip.key), flip.rerun);
        EXPECT_EQ(access.get(flip.key), !before);
    }
    // A boolean key that does not belong to this panel is left as it was, so a wrongly wired
    // control cannot toggle an unrelated preference.
    EXPECT_EQ(panel.flipOption(SettingsKey::showTools), PanelRerun::None);  // not an option
    EXPECT_TRUE(access.get(SettingsKey::showTools));
    EXPECT_EQ(access.get(SettingsKey::toolsType), 6);

    // The exclusion text decides which links take part, so it needs a new link pre-scan; the swap
    // prefix text does not.
    EXPECT_EQ(panel.setText(SettingsKey::relinkExcludeImagesWithExtensionText, ".tif"), PanelRerun::LinkPreScan);
    EXPECT_EQ(panel.setText(SettingsKey::swapToNamePrefixText, "new_"), PanelRerun::None);
    EXPECT_EQ(access.get(SettingsKey::swapToNamePrefixText), "new_");
    EXPECT_TRUE(panel.textFieldEnabled(SettingsKey::swapToNameInsteadOfPrefixText));  // the prefix switch is on
    // The suffix switch was not among the flips above, so its field is still disabled.
    EXPECT_FALSE(panel.textFieldEnabled(SettingsKey::swapToNameSuffixText));
}

TEST_F(RelinkPanelSettingsTest, IgnoringExtensionsTurnsTheExtensionFilterOff) {
    panel.flipOption(SettingsKey::swapToFileExtension);
    EXPECT_TRUE(panel.textFieldEnabled(SettingsKey::swapToFileExtensionText));
    // The two options exclude each other: ignoring extensions also switches the stored filter off,
    // rather than merely disabling its checkbox and text field.
    panel.flipOption(SettingsKey::swapIgnoreFileExtensions);
    EXPECT_FALSE(access.get(SettingsKey::swapToFileExtension));
    EXPECT_FALSE(panel.swapExtensionOptionEnabled());
    EXPECT_FALSE(panel.textFieldEnabled(SettingsKey::swapToFileExtensionText));
    panel.flipOption(SettingsKey::swapIgnoreFileExtensions);
    EXPECT_TRUE(panel.swapExtensionOptionEnabled());
}

}  // namespace
