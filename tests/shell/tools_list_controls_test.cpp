// The tools list's own controls over the sample project, driven through the
// host: the sort pull-down and order button, the page range and master
// pages, the tool panels' presets, and rows drawn with their thumbnails.
#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

// The sample with a third layout of two pages, its pictures those of the sample.
void AddTwoPageLayout(const QString& projectFile) {
    QFile file(projectFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject project = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonArray layouts = project["layouts"].toArray();
    const QString links = QFileInfo(projectFile).absolutePath() + "/Links/";
    QJsonArray boxes;
    const char* const pictures[] = {"Harbour.jpg", "Logo.png", "Flyer.pdf"};
    for (int i = 0; i < 3; ++i)
        boxes.append(QJsonObject{
            {"id", 901 + i},
            {"kind", "picture"},
            {"page", i == 2 ? 2 : 1},
            {"bounds", QJsonArray{0, 0, 100, 100}},
            {"picture", QJsonObject{{"path", links + pictures[i]}, {"bounds", QJsonArray{0, 0, 100, 100}}}}});
    layouts.append(
        QJsonObject{{"name", "Flyer"}, {"spreads", QJsonArray{QJsonObject{{"pages", 2}, {"boxes", boxes}}}}});
    project["layouts"] = layouts;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(project).toJson());
}

// Every rebuild loads the list's controls for the layout shown: another
// layout gets its own pages and every picture, Reload every status again.
TEST(ToolsListControls, ALayoutSwitchOrReloadStartsTheListOverForTheLayoutShown) {
    QTemporaryDir home;
    ScratchProject scratch;
    ASSERT_NO_FATAL_FAILURE(AddTwoPageLayout(scratch.project));
    const QStringList print{"--print-text", "showPagesRangeButton", "--print-text", "toolsListTotalsTextField"};
    QStringList arguments = OpenToolsTab(scratch, "toolsLinkSegment");
    arguments += QStringList{"--click", "toolsPagesSettingsButton",    "--choose", "toolsFromPagePopUp=3",
                             "--click", "toolsPagesPopoverCloseButton"} +
                 print;
    arguments += QStringList{"--choose", "documentsPopUp=Flyer", "--wait", "800",
                             "--click",  "toolsModeButton",      "--wait", "300"} +
                 print;
    // Its page pop-ups hold its two pages.
    arguments += QStringList{"--click", "toolsPagesSettingsButton",    "--choose", "toolsToPagePopUp=1",
                             "--click", "toolsPagesPopoverCloseButton"} +
                 print;
    arguments += QStringList{"--click", "showMissingButton",
                             "--click", "reloadPictureListButton",
                             "--wait",  "800",
                             "--click", "toolsModeButton",
                             "--wait",  "300"} +
                 print + QStringList{"--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Printed(run.out, "showPagesRangeButton"),
              (QStringList{"4 \u2014 4", "1 \u2014 1", "1 \u2014 2", "1 \u2014 1"}));
    EXPECT_EQ(
        Printed(run.out, "toolsListTotalsTextField"),
        (QStringList{"6 images; 0 selected", "3 images; 0 selected", "3 images; 0 selected", "3 images; 0 selected"}))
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
