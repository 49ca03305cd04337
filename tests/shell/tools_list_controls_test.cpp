// The tools list's own controls over the sample project, driven through the
// host: the sort pull-down and order button, the page range and master
// pages, the tool panels' presets, and rows drawn with their thumbnails.
#include <QCollator>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "HostRun.h"
#include "ToolsSteps.h"
#include "ViewListings.h"

namespace {

const QStringList kOpenTools = {"--project", kSampleProject, "--invoke",        "Norvel Lumora…", "--wait",
                                "400",       "--click",      "toolsModeButton", "--wait",         "400"};

TEST(ToolsListControls, SortsByNameAndStatusEitherWay) {
    QTemporaryDir home;
    QStringList arguments = kOpenTools;
    arguments += {"--print-view", "toolsTableView:0",
                  "--choose",     "toolsSortingTypePullDown=3",
                  "--wait",       "200",
                  "--print-view", "toolsTableView:0",
                  "--click",      "toolsSortOrderButton",
                  "--wait",       "200",
                  "--print-view", "toolsTableView:0",
                  "--click",      "toolsSortOrderButton",
                  "--choose",     "toolsSortingTypePullDown=6",
                  "--wait",       "200",
                  "--print-view", "toolsTableView:0",
                  "--print-text", "toolsSortingTypePullDown",
                  "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto listings = Listings(run.out, "toolsTableView");
    ASSERT_EQ(listings.size(), 4u) << run.out.toStdString();
    QList<QStringList> lists;
    for (const auto& listing : listings) lists.append(Column(listing, 0));
    const QStringList &byPage = lists[0], &byName = lists[1], &reversed = lists[2], &byStatus = lists[3];
    ASSERT_EQ(byName.size(), 12);

    // Names as the file manager sorts them, numbers by value.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList expected = byPage;
    std::sort(expected.begin(), expected.end(), collator);
    EXPECT_EQ(byName, expected);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(reversed, expected);

    // By status the same rows, the missing and modified ones apart from the OK ones.
    EXPECT_NE(byStatus, byName);
    EXPECT_EQ(QSet<QString>(byStatus.begin(), byStatus.end()), QSet<QString>(byName.begin(), byName.end()));
    EXPECT_EQ(Printed(run.out, "toolsSortingTypePullDown"), QStringList{"Status"});
}

TEST(ToolsListControls, PageRangeAndMasterPagesNarrowTheList) {
    QTemporaryDir home;
    QStringList arguments = kOpenTools;
    // Opening the page controls shows the range, page 1 to page 1.
    for (const QStringList& step :
         {QStringList{"--click", "toolsPagesSettingsButton"}, QStringList{"--click", "toolsIncludeMasterPagesButton"},
          QStringList{"--choose", "toolsToPagePopUp=2"}, QStringList{"--choose", "toolsFromPagePopUp=3"},
          QStringList{"--click", "showPagesAllButton"}})
        arguments += step + QStringList{"--wait",       "200",
                                        "--print-text", "showPagesRangeButton",
                                        "--print-text", "toolsListTotalsTextField"};
    arguments += QStringList{"--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // "From" after "to" moves "to" along.
    EXPECT_EQ(Printed(run.out, "showPagesRangeButton"),
              (QStringList{"1 \u2014 1", "1 \u2014 1", "1 \u2014 3", "4 \u2014 4", "4 \u2014 4"}));
    // Page 1 holds two files and the master page the logo; pages 1-3 eight
    // files without it. Page 4 lists the portrait through its pasteboard box
    // though its first box is on page 1, and the logo through its own box.
    EXPECT_EQ(Printed(run.out, "toolsListTotalsTextField"),
              (QStringList{"3 images; 0 selected", "2 images; 0 selected", "7 images; 0 selected",
                           "6 images; 0 selected", "12 images; 0 selected"}))
        << run.out.toStdString();
}

TEST(ToolsListControls, APresetIsSavedMarkedWhenChangedAndAppliedAgain) {
    QTemporaryDir home;
    QStringList arguments = kOpenTools;
    arguments += {"--click", "toolsLinkSegment", "--wait", "200", "--click", "presetsSettingsButton", "--wait", "200",
                  "--click", "addPresetButton", "--click", "presetsPopoverCloseButton", "--wait", "200", "--print-text",
                  "currentPresetTextField", "--print-state", "replaceExistingFilesButton",
                  // A changed option marks the preset within the half-second check.
                  "--click", "replaceExistingFilesButton", "--wait", "1500", "--print-state", "modifiedYellowDot",
                  "--print-state", "replaceExistingFilesButton",
                  // No preset, then the preset again: its settings come back.
                  "--click", "presetsSettingsButton", "--wait", "200", "--select", "presetsTableView:0", "--print-text",
                  "currentPresetTextField", "--select", "presetsTableView:1", "--wait", "1500", "--print-text",
                  "currentPresetTextField", "--print-state", "replaceExistingFilesButton", "--print-state",
                  "modifiedYellowDot", "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Printed(run.out, "currentPresetTextField"), (QStringList{"Untitled Preset", "", "Untitled Preset"}))
        << run.out.toStdString();
    const QStringList option = Printed(run.out, "replaceExistingFilesButton");
    ASSERT_EQ(option.size(), 3) << run.out.toStdString();
    EXPECT_NE(option[1], option[0]);
    EXPECT_EQ(option[2], option[0]);
    EXPECT_EQ(Printed(run.out, "modifiedYellowDot"), (QStringList{"shown, enabled", "hidden, enabled"}))
        << run.out.toStdString();
}

}  // namespace
