/*
 * Checks how list view options turn a user's choice into a stored setting plus a mask of view
 * effects. The tests call the options object, then read the outcome from the returned change and
 * from the settings or the object's getters. Options and tests share one settings store, so a
 * value written straight to the settings is seen by the next options call. The labels, widths and
 * column count expected at the start rely on the defaults that the fixture puts in place first.
 */
#include "RootSettings.h"
#include "browser/model/ListViewOptions.h"
#include "core/settings/SettingsKeys.h"

#include "DefaultSettingsScope.h"

#include <gtest/gtest.h>

namespace {

// Members are built in this order: the scope sets the defaults before anything reads them, and
// options_ is given settings_, which must exist by then. Destruction runs backwards, so the scope
// goes last.
class ListViewOptionsTest : public ::testing::Test {
protected:
    DefaultSettingsScope scope_;
    PreferenceAccess settings_{lumora_test::RootSettings()};
    ListViewOptions options_{settings_};
};

// Control, setting, what the view shows after a click.
TEST_F(ListViewOptionsTest, EveryToggleChangesItsSettingAndTheView) {
    struct Case {
        OptionControl control;
        Preference<bool> key;
        unsigned effects;
    };
    const Case cases[] = {
        {OptionControl::SquareThumbnails, SettingsKey::squareThumbnails, FadeAndReloadTable},
        {OptionControl::ShowInstances, SettingsKey::showDuplicateEntries,
         DeselectAndResort | FadeAndReloadTable | RefreshPanelAndButtons | CreateThumbnails},
        {OptionControl::ShowMasterPagePictures, SettingsKey::showMasterPagePictures,
         RefreshPageSummary | DeselectAndResort | ReloadTable | RefreshPanelAndButtons | CreateThumbnails},
        {OptionControl::ShowPasteboardPictures, SettingsKey::showPasteboardPictures,
         DeselectAndResort | ReloadTable | RefreshPanelAndButtons | CreateThumbnails},
        {OptionControl::ReadAdditionalTIFFInfo, SettingsKey::readAdditionalTIFFInfo, FullRebuild},
        {OptionControl::ReadAdditionalEPSInfo, SettingsKey::readAdditionalEPSInfo, FullRebuild},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(qPrintable(test.key.key()));
        const bool before = settings_.get(test.key);
        const OptionChange change = options_.toggle(test.control);
        EXPECT_EQ(change.key, test.key);
        // The whole mask is compared, so an extra effect fails just as a missing one does.
        EXPECT_EQ(change.effects, test.effects);
        EXPECT_EQ(settings_.get(test.key), !before);
        (void)options_.toggle(test.control);
        // The second toggle puts the setting back, so no row starts from a state left by an
        // earlier one.
        EXPECT_EQ(settings_.get(test.key), before);
    }
}

TEST_F(ListViewOptionsTest, LabelsSelectionsAndDoubleClick) {
    EXPECT_EQ(options_.squareThumbnailsLabel(), "Regular thumbs");
    EXPECT_EQ(options_.instancesLabel(), "Showing Instances");
    (void)options_.toggle(OptionControl::SquareThumbnails);
    (void)options_.toggle(OptionControl::ShowInstances);
    EXPECT_EQ(options_.squareThumbnailsLabel(), "Square thumbs");
    EXPECT_EQ(options_.instancesLabel(), "Hiding Instances");

    // Turning selections off is stored but asks nothing of the view; only turning them on asks for
    // rows to be reselected.
    EXPECT_EQ(options_.setDisplayPictureSelections(false).effects, NoViewEffect);
    EXPECT_FALSE(settings_.get(SettingsKey::displayPictureSelections));
    EXPECT_EQ(options_.setDisplayPictureSelections(true).effects, ReselectHilitedRows);
    EXPECT_TRUE(settings_.get(SettingsKey::displayPictureSelections));

    (void)options_.setDoubleClickAction(4);
    EXPECT_EQ(settings_.get(SettingsKey::doubleClickAction), 4);
}

TEST_F(ListViewOptionsTest, ColumnAttributeChangesWidthFieldAndSummary) {
    // Steps build on each other: clearing column 2 takes 14 columns to 13, clearing it again
    // changes nothing, a new attribute brings it back with width 70, and then column 1 drops out.
    // Reordering them changes the expected values.
    struct Case {
        const char* name;
        int column;
        long code;
        long widthAfter;
        bool fieldEnabled;
        QString summary;
    };
    // Column 2 of the default set is the Thumb column.
    const Case steps[] = {
        {"thumb to none", 2, 0, 0, false, "13 columns"},
        {"none to none", 2, 0, 0, false, "13 columns"},
        {"none to attribute", 2, 5, 70, true, "14 columns"},
        {"attribute to attribute keeps width", 2, 6, 70, true, "14 columns"},
        {"first column to none", 1, 0, 0, false, "13 columns"},
    };
    EXPECT_EQ(options_.columnsSummary(), "14 columns");
    for (const Case& step : steps) {
        SCOPED_TRACE(step.name);
        const OptionChange change = options_.setColumnAttribute(step.column, step.code);
        EXPECT_EQ(change.effects, ApplyColumnWidths | RefreshColumnSummary | ReloadTable);
        EXPECT_EQ(options_.columnCode(step.column), step.code);
        EXPECT_EQ(options_.columnWidth(step.column), step.widthAfter);
        EXPECT_EQ(options_.widthFieldEnabled(step.column), step.fieldEnabled);
        EXPECT_EQ(options_.columnsSummary(), step.summary);
    }
    // Column 15 asks for a reload only, and the summary stays at the 13 left by the last step.
    EXPECT_EQ(options_.setColumnAttribute(15, 3).effects, ReloadTable);
    EXPECT_EQ(options_.columnsSummary(), "13 columns");
}

TEST_F(ListViewOptionsTest, WidthFieldsTakeZeroToNineThousandNineHundredNinetyNine) {
    for (long width : {0L, 9999L}) {
        ASSERT_TRUE(options_.setColumnWidth(3, width).has_value());
        EXPECT_EQ(options_.columnWidth(3), width);
    }
    for (long width : {-1L, 10000L}) EXPECT_FALSE(options_.setColumnWidth(3, width).has_value());
    // 9999 was the last accepted width, so this shows that the rejected -1 and 10000 left it
    // alone.
    EXPECT_EQ(options_.columnWidth(3), 9999);
}

// Thumb columns are 4 points wider than the rows, and never too narrow for
// their title.
TEST_F(ListViewOptionsTest, RowHeightMakesEveryThumbColumnFourPointsWider) {
    (void)options_.setColumnAttribute(5, ListViewOptions::kThumbColumnCode);
    // Column 3 is no thumb column, so its width must come through both adjustments unchanged.
    const long otherBefore = options_.columnWidth(3);
    // A row size of 60 gives 60 + 4 = 64. For 40 the sum is 44, and the minimum width is expected
    // instead.
    for (const auto& [rowSize, width] : {std::pair{60L, 64L}, {40L, ListViewOptions::kThumbColumnMinimumWidth}}) {
        settings_.set(SettingsKey::listViewRowSize, rowSize);
        EXPECT_EQ(options_.adjustThumbnailColumnsForRowHeight().effects, ApplyColumnWidths);
        EXPECT_EQ(options_.columnWidth(2), width) << rowSize;
        EXPECT_EQ(options_.columnWidth(5), width) << rowSize;
    }
    EXPECT_EQ(options_.columnWidth(3), otherBefore);
}

}  // namespace
