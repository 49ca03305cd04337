/*
 * Clicks through the list view options panel and checks that each control writes its setting,
 * updates what the panel shows and asks the view for the right follow-up work. The panel reads and
 * writes settings through a PreferenceAccess over the root settings, while the checks look at the
 * stored preferences directly. Effects on the view come out as a bit mask in one signal, and the
 * user guide and update check run through callbacks that here only count. The panel must be loaded
 * before its controls mean anything, and column numbers count from one.
 */
#include "RootSettings.h"
#include "browser/panels/ListViewOptionsPanel.h"
#include "core/settings/SettingsKeys.h"

#include "BrowserTestSupport.h"
#include "DefaultSettingsScope.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Each test gets a freshly loaded panel on default settings.
class ListViewOptionsPanelTest : public ::testing::Test {
protected:
    ListViewOptionsPanelTest() {
        browser_test::App();
        // Filled before the panel is built, as its constructor takes them. Counting the calls
        // keeps the tests from opening a guide or looking for updates.
        ListViewOptionsPanel::Commands commands;
        commands.openUserGuide = [this] { ++guideOpened_; };
        commands.checkForUpdates = [this](QWidget*) { ++checksRun_; };
        panel_ = std::make_unique<ListViewOptionsPanel>(settings_, commands);
        panel_->loadControls();
    }

    // Declared first so that the defaults are in force when the panel loads, and are restored only
    // after the panel is gone.
    DefaultSettingsScope scope_;
    PreferenceAccess settings_{lumora_test::RootSettings()};
    int guideOpened_ = 0;
    int checksRun_ = 0;
    std::unique_ptr<ListViewOptionsPanel> panel_;
};

// The pop-up index is the attribute code itself: row 22 is "Thumb". Column 2 here is the second
// column.
TEST_F(ListViewOptionsPanelTest, LoadShowsTheSettings) {
    EXPECT_EQ(panel_->columnPopUp(2)->currentIndex(), 22);
    EXPECT_EQ(panel_->columnPopUp(2)->currentText(), "Thumb");
    EXPECT_EQ(panel_->columnWidthField(3)->value(), 160);
    EXPECT_EQ(panel_->summary()->text(), "14 columns");
    EXPECT_EQ(panel_->squareThumbsLabel()->text(), "Regular thumbs");
    EXPECT_EQ(panel_->instancesLabel()->text(), "Showing Instances");
    // The toggles show what they switch, each its own image, not blank squares.
    const QImage square = panel_->squareThumbsButton()->icon().pixmap(16, 16).toImage();
    // Drawn at a fixed size so that the two images can be compared pixel by pixel.
    const QImage instances = panel_->instancesButton()->icon().pixmap(16, 16).toImage();
    EXPECT_FALSE(square.isNull());
    EXPECT_FALSE(instances.isNull());
    EXPECT_NE(square, instances);
    // The check box and the switch stand for the same setting and must agree after loading.
    EXPECT_TRUE(panel_->checkBox(OptionControl::ShowMasterPagePictures)->isChecked());
    EXPECT_TRUE(panel_->showMasterPagePicturesSwitch()->isChecked());
    EXPECT_FALSE(panel_->checkBox(OptionControl::ReadAdditionalEPSInfo)->isChecked());
    EXPECT_EQ(panel_->doubleClickPopUp()->currentIndex(), 0);
}

// Control clicked, setting changed, what the panel shows and asks of the view.
TEST_F(ListViewOptionsPanelTest, EveryControlChangesItsSetting) {
    QSignalSpy effects(panel_.get(), &ListViewOptionsPanel::viewEffectsRequested);
    // The expected effects are the exact mask, so a missing bit fails and so does an extra one.
    // The last function checks what the panel shows after the click.
    struct Case {
        const char* name;
        std::function<void()> click;
        QString key;
        QVariant after;
        unsigned effects;
        std::function<bool()> shows;
    };
    // The order matters, as all cases run on one panel. "selections on" undoes the case before it,
    // and column 2 goes from Thumb to none, which stores width 0, disables its field and lowers
    // the summary from 14 to 13 columns, and then to attribute 5 with width 70. Master pages are
    // clicked by switch and checked on the check box, pasteboard the other way round. Setting a
    // width to 0 by hand does not ask for a table reload.
    const QList<Case> cases = {
        {"square thumbs", [&] { panel_->squareThumbsButton()->click(); }, SettingsKey::squareThumbnails, true,
         FadeAndReloadTable, [&] { return panel_->squareThumbsLabel()->text() == "Square thumbs"; }},
        {"instances", [&] { panel_->instancesButton()->click(); }, SettingsKey::showDuplicateEntries, false,
         DeselectAndResort | FadeAndReloadTable | RefreshPanelAndButtons | CreateThumbnails,
         [&] { return panel_->instancesLabel()->text() == "Hiding Instances"; }},
        {"master pages by switch", [&] { panel_->showMasterPagePicturesSwitch()->click(); },
         SettingsKey::showMasterPagePictures, false,
         RefreshPageSummary | DeselectAndResort | ReloadTable | RefreshPanelAndButtons | CreateThumbnails,
         [&] { return !panel_->checkBox(OptionControl::ShowMasterPagePictures)->isChecked(); }},
        {"pasteboard by check box", [&] { panel_->checkBox(OptionControl::ShowPasteboardPictures)->click(); },
         SettingsKey::showPasteboardPictures, false,
         DeselectAndResort | ReloadTable | RefreshPanelAndButtons | CreateThumbnails,
         [&] { return !panel_->showPasteboardPicturesSwitch()->isChecked(); }},
        {"TIFF", [&] { panel_->checkBox(OptionControl::ReadAdditionalTIFFInfo)->click(); },
         SettingsKey::readAdditionalTIFFInfo, true, FullRebuild, [] { return true; }},
        {"EPS", [&] { panel_->checkBox(OptionControl::ReadAdditionalEPSInfo)->click(); },
         SettingsKey::readAdditionalEPSInfo, true, FullRebuild, [] { return true; }},
        {"selections off", [&] { panel_->checkBox(OptionControl::DisplayPictureSelections)->click(); },
         SettingsKey::displayPictureSelections, false, NoViewEffect, [] { return true; }},
        {"selections on", [&] { panel_->checkBox(OptionControl::DisplayPictureSelections)->click(); },
         SettingsKey::displayPictureSelections, true, ReselectHilitedRows, [] { return true; }},
        {"double click", [&] { emit panel_->doubleClickPopUp()->activated(4); }, SettingsKey::doubleClickAction, 4,
         NoViewEffect, [] { return true; }},
        {"thumb column to none", [&] { emit panel_->columnPopUp(2)->activated(0); }, SettingsKey::widthColumn(2), 0,
         ApplyColumnWidths | RefreshColumnSummary | ReloadTable,
         [&] { return !panel_->columnWidthField(2)->isEnabled() && panel_->summary()->text() == "13 columns"; }},
        {"none column to attribute", [&] { emit panel_->columnPopUp(2)->activated(5); }, SettingsKey::widthColumn(2),
         70, ApplyColumnWidths | RefreshColumnSummary | ReloadTable,
         [&] { return panel_->columnWidthField(2)->isEnabled() && panel_->columnWidthField(2)->value() == 70; }},
        {"width field", [&] { panel_->columnWidthField(4)->setValue(0); }, SettingsKey::widthColumn(4), 0,
         ApplyColumnWidths | RefreshColumnSummary, [] { return true; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Without this, a case that sends nothing would be judged by the signal of an earlier one.
        effects.clear();
        test.click();
        // Both sides are compared as numbers, so true counts as 1 and one check serves switches,
        // actions and widths.
        EXPECT_EQ(lumora_test::RootGlobals().getPreferencesValue().value(test.key).toLongLong(),
                  test.after.toLongLong());
        // Sending no signal counts the same as sending NoViewEffect. If a click sends several, the
        // last one is judged.
        EXPECT_EQ(effects.isEmpty() ? unsigned(NoViewEffect) : effects.last().at(0).toUInt(), test.effects);
        EXPECT_TRUE(test.shows());
    }
}

TEST_F(ListViewOptionsPanelTest, RowHeightAndCommandButtons) {
    // Written past the panel's controls, so the panel has to be told to adjust. A row height of 60
    // gives the thumbnail column a width of 64, while column 1, which holds no thumbnails, shows
    // 80.
    settings_.set(SettingsKey::listViewRowSize, 60);
    panel_->adjustThumbnailColumnsForNewRowHeight();
    EXPECT_EQ(panel_->columnWidthField(2)->value(), 64);
    EXPECT_EQ(panel_->columnWidthField(1)->value(), 80);

    // About is reported by a signal, unlike the other two buttons, which run the callbacks. One
    // click each must count exactly once.
    QSignalSpy about(panel_.get(), &ListViewOptionsPanel::aboutRequested);
    panel_->userGuideButton()->click();
    panel_->checkNowButton()->click();
    panel_->aboutButton()->click();
    EXPECT_EQ(guideOpened_, 1);
    EXPECT_EQ(checksRun_, 1);
    EXPECT_EQ(about.count(), 1);
}

}  // namespace
