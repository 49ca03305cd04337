// The plug-in's window over the sample project, driven through the host.
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "HostRun.h"
#include "StoredPreference.h"
#include "core/settings/SettingsKeys.h"

namespace {

// The same temporary home goes to the host and to StoredNumber. It starts empty, so a size read
// back from it can only have been stored by this run.
TEST(LumoraWindow, OpensOverTheSampleLayoutAndDoneSavesTheWindowSize) {
    QTemporaryDir home;
    const QString shot = home.filePath("window.png");
    // The grab has to come before the click on Done, while the window is still open. The wait
    // after Done leaves time before the host quits.
    const HostRun run = RunHost(home, {"--project", kSampleProject, "--invoke", "Norvel Lumora…", "--wait", "400",
                                       "--print-text", "pictureCountTextField", "--print-text", "documentsPopUp",
                                       "--grab", shot, "--click", "doneButton", "--wait", "100", "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // Every picture box holding a picture, without the empty box and the
    // drop-shadow copy.
    EXPECT_TRUE(run.out.contains(QStringLiteral("pictureCountTextField: 14 pictures;"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("documentsPopUp: Print"))) << run.out.toStdString();

    const QImage image(shot);
    // QImage gives a null image for a file that is absent or unreadable. Stopping here keeps a
    // failed grab from showing up as a wrong size.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 1098);
    EXPECT_EQ(image.height(), 767);

    // The same numbers as the grabbed image, so the size stored is the size that was shown.
    EXPECT_EQ(StoredNumber(home, SettingsKey::windowWidth), 1098);
    EXPECT_EQ(StoredNumber(home, SettingsKey::windowHeight), 767);
}

// Reload walks the layout again with every filter back to all.
TEST(LumoraWindow, ReloadClearsTheFindFieldAndTheStatusFilter) {
    QTemporaryDir home;
    // The count is printed once with both filters set and again after Reload. The first print must
    // be 0 pictures, which proves that the filters took hold; without it the test would pass even
    // if they had never narrowed the list.
    const HostRun run = RunHost(home, {"--project",    kSampleProject,
                                       "--invoke",     "Norvel Lumora…",
                                       "--wait",       "300",
                                       "--set-text",   "findInListTextField=ar",
                                       "--choose",     "filterByStatusPopUp=4",
                                       "--wait",       "100",
                                       "--print-text", "pictureCountTextField",
                                       "--click",      "reloadPictureListButton",
                                       "--wait",       "300",
                                       "--print-text", "findInListTextField",
                                       "--print-text", "filterByStatusPopUp",
                                       "--print-text", "pictureCountTextField",
                                       "--click",      "doneButton",
                                       "--wait",       "100",
                                       "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Only lines with a colon and a space are kept. An emptied find field still prints as
    // "findInListTextField: ", so it survives the filter and keeps its place in the order.
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts).filter(QStringLiteral(": "));
    const QStringList expected = {"pictureCountTextField: 0 pictures; 0 selected",
                                  "findInListTextField: ", "filterByStatusPopUp: All Pictures"};
    // The index 3 below needs a fourth line; mid() would accept a shorter list, but lines[3] would
    // not.
    ASSERT_GE(lines.size(), 4) << run.out.toStdString();
    EXPECT_EQ(lines.mid(0, 3), expected) << run.out.toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("pictureCountTextField: 14 pictures;"))) << run.out.toStdString();
}

TEST(LumoraWindow, ClosingTheWindowEndsTheModalLoopLikeDone) {
    QTemporaryDir home;
    // The close box hides the window; the window hears it and runs Done,
    // which saves the settings.
    const HostRun run = RunHost(home, {"--project", kSampleProject, "--invoke", "Norvel Lumora…", "--wait", "300",
                                       "--close", "--wait", "700", "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Any positive width passes here; the exact size is checked by the first test.
    EXPECT_GT(StoredNumber(home, SettingsKey::windowWidth), 0);
}

}  // namespace
