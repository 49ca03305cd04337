// The tools page as a user sees it, driven through the host at the default
// size in the light and the dark palette: a selected row's two tones and
// its check mark, the page's panel, box and filter colours, the re-sort
// after a batch, the rename panel's summaries and the find-one hint.
#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

#include "HostRun.h"
#include "ScratchProject.h"
#include "ToolsSteps.h"

namespace {

// Drives the tools page by command line and checks it in two ways: by the pixels of grabbed
// windows and by the text the host prints. The common opening steps built here end in tools mode
// without --quit, so a test appends its own clicks, grabs and prints and then the quit. The order
// matters, because a grab or print shows the state left by the steps before it. Colour tests run
// once for each palette, with a new home folder each time.
QStringList OpenToolsMode(const QString& project, bool dark = false) {
    QStringList arguments = {"--project", project};
    if (dark) arguments << "--dark";
    arguments += {"--invoke", "Norvel Lumora…", "--wait", "400", "--click", "toolsModeButton", "--wait", "1000"};
    return arguments;
}

// Zero for a neutral grey, positive for a bluish pixel and negative for a reddish one. The dark
// panel's 28, 28, 30 gives 2.
int BlueOverRed(QRgb pixel) {
    return qBlue(pixel) - qRed(pixel);
}

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values: 12, 20, 30, 40 gives 30. A median keeps a few odd pixels, such as the edges of text,
// from shifting the result.
int Median(std::vector<int> values) {
    if (values.empty()) return -1;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// What selecting a row changed: the tint over the grey row background in
// the common part (left) and in the tool area (right), as blue over red.
struct SelectionTints {
    // Both tones stay -1 when no tinted pixel is found, which is outside the ranges the test
    // accepts.
    int left = -1;
    int right = -1;
    int strongBlue = 0;  // pixels of a saturated blue, as a style's own selection
};

// Goes over the pictures twice: first to find how far the tint reaches from left to right, then to
// collect the tint near both ends. The pictures must be the same size, because pixels of both are
// read at the same coordinates.
SelectionTints TintsOfSelection(const QImage& before, const QImage& after) {
    SelectionTints tints;
    int minX = after.width(), maxX = -1;
    const auto tinted = [&](int x, int y) {
        const QRgb was = before.pixel(x, y), now = after.pixel(x, y);
        // The tolerance of 3 lets slightly bluish dark greys count as grey, such as 44, 44, 46.
        // Pixels that were coloured before, as in a thumbnail, are left out because their colour
        // would distort the tint.
        const bool grey = std::abs(qRed(was) - qBlue(was)) <= 3 && std::abs(qRed(was) - qGreen(was)) <= 3;
        return was != now && grey && BlueOverRed(now) > 10;
    };
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            // Counted before the grey test, so a strong blue counts whatever was under it. Blue
            // that was already there and did not change is left out.
            if (BlueOverRed(after.pixel(x, y)) > 100 && before.pixel(x, y) != after.pixel(x, y)) ++tints.strongBlue;
            if (!tinted(x, y)) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    if (maxX < 0) return tints;
    const int width = maxX - minX;
    std::vector<int> left, right;
    for (int y = 0; y < after.height(); ++y)
        for (int x = minX; x <= maxX; ++x) {
            if (!tinted(x, y)) continue;
            // Only the outer fifths are sampled, so the place where the two tones meet need not be
            // known. With a tint from x 100 to 600, the left sample takes x below 200 and the
            // right one x above 500.
            if (x < minX + width / 5) left.push_back(BlueOverRed(after.pixel(x, y)));
            if (x > maxX - width / 5) right.push_back(BlueOverRed(after.pixel(x, y)));
        }
    tints.left = Median(left);
    tints.right = Median(right);
    return tints;
}

TEST(ToolsLook, ASelectedRowIsTintedInTwoTonesWithItsCheckMark) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QTemporaryDir home;
        QStringList arguments = OpenToolsMode(kSampleProject, dark);
        // Both grabs come from one run, with only the selection and a short wait between them, so
        // a changed pixel can be put down to the selection.
        arguments += {"--click",  "toolsSwapSegment", "--wait", "300", "--grab", home.filePath("plain.png"),
                      "--select", "toolsTableView:1", "--wait", "200", "--grab", home.filePath("selected.png"),
                      "--quit"};
        const HostRun run = RunHost(home, arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage plain(home.filePath("plain.png")), selected(home.filePath("selected.png"));
        // The pixel limits below depend on the window's size. A grab that was not written fails
        // here as well, since a null image has size 0 by 0.
        ASSERT_EQ(plain.size(), QSize(1098, 767));
        ASSERT_EQ(selected.size(), plain.size());

        const SelectionTints tints = TintsOfSelection(plain, selected);
        // The blue tint over the row's grey, the common part stronger than the tool area.
        if (dark) {
            EXPECT_NEAR(tints.left, 48, 6);
            EXPECT_NEAR(tints.right, 43, 6);
        } else {
            EXPECT_NEAR(tints.left, 32, 5);
            EXPECT_NEAR(tints.right, 27, 5);
        }
        // The accepted ranges overlap, 42 to 54 and 37 to 49 in the dark palette, so they alone
        // would let both tones be equal.
        EXPECT_GT(tints.left, tints.right);
        // No one-colour selection across the row; only the check mark is a full blue.
        EXPECT_GT(tints.strongBlue, 20);
        // A solid selection would go far beyond this: a strip 500 pixels wide and 20 high already
        // has 10000.
        EXPECT_LT(tints.strongBlue, 1500);
    }
}

TEST(ToolsLook, ThePageShowsItsPanelBoxAndFilterColours) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QTemporaryDir home;
        QStringList arguments = OpenToolsMode(kSampleProject, dark);
        arguments += {"--click", "toolsLinkSegment", "--wait", "300", "--grab", home.filePath("page.png"), "--quit"};
        const HostRun run = RunHost(home, arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage page(home.filePath("page.png"));
        ASSERT_FALSE(page.isNull());
        const QRgb panel = dark ? qRgb(28, 28, 30) : qRgb(242, 242, 247);
        const QRgb box = dark ? qRgb(44, 44, 46) : qRgb(255, 255, 255);
        int panels = 0, boxes = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                // The mask drops the alpha byte, so only red, green and blue are compared. The
                // match is exact, and blended edge pixels do not count.
                const QRgb pixel = page.pixel(x, y) & 0xffffff;
                panels += pixel == (panel & 0xffffff);
                boxes += pixel == (box & 0xffffff);
            }
        // A frame of panel colour around a box the width of the page.
        EXPECT_GT(panels, 4000);
        // For scale, a window of 1098 by 767 has 842166 pixels, so this asks for just under five
        // percent of them.
        EXPECT_GT(boxes, 40000);
    }
}

TEST(ToolsLook, ABatchEndsWithTheListSortedAgainAndItsSelectionKept) {
    QTemporaryDir home;
    ScratchProject scratch;
    QTemporaryDir destination;
    QStringList arguments = OpenToolsMode(scratch.project);
    // Sorted by folder, two pictures apart from each other are copied away.
    arguments += {"--click",       "toolsLinkSegment",
                  "--click",       "copyButton",
                  "--click",       "selectFolderButton",
                  "--choose-file", destination.path(),
                  "--choose",      "toolsSortingTypePullDown=1",
                  "--wait",        "300",
                  "--select",      "toolsTableView:2,4",
                  "--click",       "relinkSelectedButton",
                  "--wait",        "3000",
                  "--print-text",  "relinkingStatusTextField",
                  "--print-view",  "toolsTableView",
                  "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Stops the test here if the batch did not complete, as the rows would then say nothing about
    // the sorting after it.
    ASSERT_EQ(PrintedText(run, "relinkingStatusTextField"), QStringLiteral("Relinking completed"))
        << run.out.toStdString();
    QList<int> copied, selected;
    for (int row = 0; row < 12; ++row) {
        const QStringList lines = Printed(run.out, QStringLiteral("toolsTableView[%1]").arg(row));
        ASSERT_EQ(lines.size(), 1) << row << run.out.toStdString();
        // A printed row that starts with an asterisk and a space is a selected one.
        if (lines[0].startsWith(QStringLiteral("* "))) selected << row;
        if (lines[0].contains(QStringLiteral("Copied and relinked"))) copied << row;
    }
    // The copies sit together in their new folder, still selected.
    ASSERT_EQ(copied.size(), 2) << run.out.toStdString();
    // The pictures were picked at rows 2 and 4 with another row between them, so they can be
    // neighbours only if the list was sorted again after the copy.
    EXPECT_EQ(copied[1], copied[0] + 1) << run.out.toStdString();
    // Comparing the whole lists also catches a selection that stayed at the old row numbers or
    // took in further rows.
    EXPECT_EQ(selected, copied);
}

TEST(ToolsLook, TheRenamePanelSummarisesItsRulesForTheOpenLayout) {
    QTemporaryDir home;
    QStringList arguments = OpenToolsMode(kSampleProject);
    // The two summaries are printed before and after the rules change, so each gives two values
    // below, in that order.
    arguments += {"--click",      "toolsRenameSegment",
                  "--click",      "applyRulesButton",
                  "--wait",       "200",
                  "--print-text", "newNameExampleTextField",
                  "--print-text", "fileNamingShortSummary",
                  "--print-text", "ruleAppliedSummaryField",
                  "--choose",     "newNamePopUp1=Custom",
                  "--click",      "renameConditionalButton",
                  "--set-text",   "ifEditTextField=draft",
                  "--choose",     "ifPopUp2=starts with",
                  "--set-text",   "newNameSerialStepTextField3=0",
                  "--wait",       "200",
                  "--print-text", "fileNamingShortSummary",
                  "--print-text", "ruleAppliedSummaryField",
                  "--print-text", "newNameSerialStepTextField3",
                  "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList examples = Printed(run.out, "newNameExampleTextField");
    ASSERT_EQ(examples.size(), 1) << run.out.toStdString();
    // The open layout's name from the start, never the placeholder.
    EXPECT_FALSE(examples[0].startsWith(QStringLiteral("[Layout]"))) << examples[0].toStdString();
    EXPECT_TRUE(examples[0].endsWith(QStringLiteral("_001.jpeg"))) << examples[0].toStdString();
    EXPECT_EQ(Printed(run.out, "fileNamingShortSummary"),
              (QStringList{"[Layout] + [Custom] + [Serial] + [Standard ext.]",
                           "[Custom] + [Custom] + [Serial] + [Standard ext.]"}));
    // The second text is put together from the pop-up's choice, starts with, and the typed word,
    // draft.
    EXPECT_EQ(Printed(run.out, "ruleAppliedSummaryField"),
              (QStringList{"Rename all images with new name", "Rename if image old name starts with 'draft'"}));
    // A step of 0 was typed in, and the field shows 1 afterwards.
    EXPECT_EQ(Printed(run.out, "newNameSerialStepTextField3"), QStringList{"1"});
}

TEST(ToolsLook, FindOneHintsAtTheResultsForTheSelectedRowOnly) {
    QTemporaryDir home;
    QStringList arguments = OpenToolsMode(kSampleProject);
    arguments += {"--click",      "toolsSearchSegment",
                  "--click",      "findOneImageButton",
                  "--wait",       "300",
                  "--select",     "toolsTableView:2",
                  "--wait",       "200",
                  "--print-view", "toolsTableView",
                  "--quit"};
    const HostRun run = RunHost(home, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString hint = QStringLiteral("toolFolderText=<< Search for a file on the left sidebar");
    for (int row = 0; row < 12; ++row) {
        const QStringList lines = Printed(run.out, QStringLiteral("toolsTableView[%1]").arg(row));
        ASSERT_EQ(lines.size(), 1) << row << run.out.toStdString();
        // Comparing two truth values checks both directions: row 2 must carry the hint and the
        // other eleven rows must not. Rows count from 0 here, as they do in the --select step.
        EXPECT_EQ(lines[0].contains(hint), row == 2) << lines[0].toStdString();
    }
}

}  // namespace
