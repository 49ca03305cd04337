// The window at its default size (1098 × 767), in light and dark, shows the
// work: enough rows and columns of every view and tool, each tool's panel and
// the info panel's values whole. Grabs are written for a look at them.
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "HostRun.h"

namespace {

struct Fit {
    int rows = -1, columns = -1;
    QString cut;
};

// What --print-fit printed for a scroll area: its content's width and the
// width it is shown in.
std::pair<int, int> PrintedAreaWidths(const QString& out, const QString& area) {
    static const QRegularExpression line(QStringLiteral(R"(^(\w+): content (\d+)x\d+ in (\d+)x\d+ shown$)"),
                                         QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(out); match.hasNext();) {
        const auto m = match.next();
        if (m.captured(1) == area) return {m.captured(2).toInt(), m.captured(3).toInt()};
    }
    return {-1, -1};
}

// What --print-fit printed for `view`.
Fit PrintedFit(const QString& out, const QString& view) {
    static const QRegularExpression line(
        QStringLiteral(R"(^(\w+): (\d+) rows, (\d+) columns whole(?:; cut: (.*?))?(?:; whole in tool tip: .*)?$)"),
        QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(out); match.hasNext();) {
        const auto m = match.next();
        if (m.captured(1) == view) return {m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4)};
    }
    return {};
}

struct Screen {
    const char* name;
    QStringList reach;  // actions from the open window
    QString view;
    int minimumRows, minimumColumns;
    bool nothingCut;
};

const QStringList kTools{"--click", "toolsModeButton", "--wait", "300", "--click", "showAllButton"};

QStringList Tool(const char* segment, const char* mode) {
    QStringList actions = kTools + QStringList{"--click", segment, "--wait", "200"};
    if (mode) actions += QStringList{"--click", mode, "--wait", "200"};
    return actions;
}

const Screen kScreens[] = {
    // The sample's values and the column titles whole.
    {"list", {"--click", "listViewButton"}, "listTableView", 12, 1, true},
    // The names under the pictures whole.
    {"grid", {"--click", "gridViewButton"}, "gridTableView", 1, 3, true},
    // The gallery's row, its buttons at the right, whole in width; every
    // name and fact whole.
    {"gallery", {"--click", "galleryViewButton"}, "galleryTableView", 1, 1, true},
    {"info panel", {"--click", "listViewButton", "--select", "listTableView:2"}, "infoPanelTableView", 8, 2, true},
    // Every text of a tools row whole, or shortened with the whole as its tool tip.
    {"search, locate", Tool("toolsSearchSegment", "locateMissingImagesButton"), "toolsTableView", 6, 1, true},
    {"search, find one", Tool("toolsSearchSegment", "findOneImageButton"), "toolsTableView", 6, 1, true},
    {"swap", Tool("toolsSwapSegment", nullptr), "toolsTableView", 6, 1, true},
    {"move", Tool("toolsLinkSegment", "moveButton"), "toolsTableView", 6, 1, true},
    {"copy", Tool("toolsLinkSegment", "copyButton"), "toolsTableView", 6, 1, true},
    {"collect", Tool("toolsLinkSegment", "collectButton"), "toolsTableView", 6, 1, true},
    {"rename, replace", Tool("toolsRenameSegment", "replaceTextButton"), "toolsTableView", 6, 1, true},
    {"rename, remove", Tool("toolsRenameSegment", "removeCharactersButton"), "toolsTableView", 6, 1, true},
    {"rename, rules", Tool("toolsRenameSegment", "applyRulesButton"), "toolsTableView", 6, 1, true},
};

class DefaultSize : public testing::TestWithParam<bool> {};

TEST_P(DefaultSize, EveryViewAndToolShowsItsWork) {
    const QString grabs = QDir::temp().filePath("lumora-default-size");
    QDir().mkpath(grabs);
    {
        const bool dark = GetParam();
        QTemporaryDir home;
        QStringList arguments{"--project", kSampleProject};
        if (dark) arguments << "--dark";
        arguments += QStringList{"--invoke", "Norvel Lumora…", "--wait", "500"};
        for (const Screen& screen : kScreens) {
            const QString shot =
                QStringLiteral("%1/%2-%3.png")
                    .arg(grabs, QString::fromLatin1(screen.name).replace(' ', '-'), dark ? "dark" : "light");
            arguments += screen.reach;
            arguments += QStringList{"--wait", "400", "--print-fit", screen.view};
            if (screen.view == "toolsTableView") arguments += QStringList{"--print-fit", "toolsPanelColumn"};
            arguments += QStringList{"--grab", shot};
            if (screen.reach.startsWith("--click") && screen.reach.value(1) == "toolsModeButton")
                arguments += QStringList{"--click", "browsingModeButton", "--wait", "300"};
        }
        arguments += QStringList{"--click", "doneButton", "--quit"};
        const HostRun run = RunHost(home, arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        qsizetype from = 0;
        for (const Screen& screen : kScreens) {
            const std::string what = std::string(screen.name) + (dark ? ", dark" : ", light");
            // Each screen printed one line, in order.
            const qsizetype at = run.out.indexOf(screen.view + ": ", from);
            ASSERT_GE(at, 0) << what << "\n" << run.out.toStdString();
            from = at + 1;
            const qsizetype lineEnd = run.out.indexOf('\n', at);
            const Fit fit = PrintedFit(run.out.mid(at, lineEnd - at), screen.view);
            // The tool's panel beside the table shows whole in width.
            if (screen.view == "toolsTableView") {
                const auto [content, shown] =
                    PrintedAreaWidths(run.out.mid(lineEnd + 1, run.out.indexOf('\n', lineEnd + 1) - lineEnd - 1),
                                      QStringLiteral("toolsPanelColumn"));
                EXPECT_GT(content, 0) << what;
                EXPECT_LE(content, shown) << what;
            }
            EXPECT_GE(fit.rows, screen.minimumRows) << what;
            EXPECT_GE(fit.columns, screen.minimumColumns) << what;
            if (screen.nothingCut) {
                EXPECT_TRUE(fit.cut.isEmpty()) << what << ": " << fit.cut.toStdString();
            }
            const QImage shot(
                QStringLiteral("%1/%2-%3.png")
                    .arg(grabs, QString::fromLatin1(screen.name).replace(' ', '-'), dark ? "dark" : "light"));
            EXPECT_EQ(shot.size(), QSize(1098, 767)) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, DefaultSize, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("dark") : std::string("light");
});

}  // namespace
