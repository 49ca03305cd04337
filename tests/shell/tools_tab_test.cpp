// The tools tab over the sample project, driven through the host: the
// table lists the sample's pictures, and every tool's panel shows, in the
// light and the dark palette.
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "HostRun.h"

namespace {

// A blank or one-colour grab has a handful of colours; a drawn tab has many.
int DistinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    return colours.size();
}

// The mean lightness of the tools page below the mode buttons.
int MeanLightness(const QImage& image) {
    qint64 sum = 0, count = 0;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; y += 4)
        for (int x = 0; x < image.width(); x += 4, ++count) sum += QColor(image.pixel(x, y)).lightness();
    return count ? static_cast<int>(sum / count) : 0;
}

// Colours in the strip of the rows where their thumbnails sit (beside the
// tool's panel, left of the names): a photo brings hundreds, an empty strip a
// handful.
int ThumbnailStripColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = image.height() * 17 / 100; y < image.height() * 78 / 100; y += 2)
        for (int x = image.width() * 515 / 1000; x < image.width() * 575 / 1000; x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

TEST(ToolsTab, ListsTheSamplePicturesAndShowsEveryToolInLightAndDark) {
    const QStringList segments = {"toolsSearchSegment", "toolsSwapSegment", "toolsLinkSegment", "toolsRenameSegment"};
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QTemporaryDir home;
        QStringList arguments = {"--project", kSampleProject};
        if (dark) arguments << "--dark";
        arguments +=
            QStringList{"--invoke",        "Norvel Lumora…", "--wait", "400",          "--click",
                        "toolsModeButton", "--wait",         "1500",   "--print-text", "toolsListTotalsTextField"};
        for (const QString& segment : segments)
            arguments += QStringList{"--click",      segment,           "--wait", "200",
                                     "--print-text", "relinkAllButton", "--grab", home.filePath(segment + ".png")};
        arguments += QStringList{"--click", "doneButton", "--wait", "100", "--quit"};

        const HostRun run = RunHost(home, arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Each picture file of the sample once: 14 boxes, two of them second instances.
        EXPECT_TRUE(run.out.contains(QStringLiteral("toolsListTotalsTextField: 12 images; 0 selected")))
            << run.out.toStdString();

        // The batch buttons follow the tool (copy is the link segment's default).
        for (const char* title : {"Relink All", "Swap & Relink All", "Copy & Relink All", "Rename & Relink All"})
            EXPECT_TRUE(run.out.contains(QStringLiteral("relinkAllButton: ") + QString::fromUtf8(title)))
                << title << run.out.toStdString();

        QList<QImage> grabs;
        for (const QString& segment : segments) {
            SCOPED_TRACE(segment.toStdString());
            const QImage image(home.filePath(segment + ".png"));
            ASSERT_FALSE(image.isNull());
            EXPECT_GT(DistinctColours(image), 20);
            // The rows show their pictures' thumbnails.
            EXPECT_GT(ThumbnailStripColours(image), 150);
            if (dark)
                EXPECT_LT(MeanLightness(image), 110);
            else
                EXPECT_GT(MeanLightness(image), 150);
            grabs << image;
        }
        // Each segment shows its own panel.
        for (int i = 1; i < grabs.size(); ++i) EXPECT_NE(grabs[i], grabs[i - 1]) << segments[i].toStdString();
    }
}

TEST(ToolsTab, StatusFilterNarrowsTheListAndAToolSwitchShowsAllAgain) {
    QTemporaryDir home;
    QStringList arguments = {"--project", kSampleProject, "--invoke",        "Norvel Lumora…", "--wait",
                             "400",       "--click",      "toolsModeButton", "--wait",         "400"};
    for (const char* step : {"showMissingButton", "showOKButton", "showModifiedButton", "toolsSwapSegment"})
        arguments += QStringList{"--click", step, "--wait", "200", "--print-text", "toolsListTotalsTextField"};
    arguments += QStringList{"--quit"};

    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The sample: one missing, eight present and one modified picture file;
    // the swap tool starts again from every file.
    const QString expected = QStringLiteral(
        "toolsListTotalsTextField: 1 image; 0 selected\n"
        "toolsListTotalsTextField: 8 images; 0 selected\n"
        "toolsListTotalsTextField: 1 image; 0 selected\n"
        "toolsListTotalsTextField: 12 images; 0 selected\n");
    EXPECT_TRUE(run.out.contains(expected)) << run.out.toStdString();
}

}  // namespace
