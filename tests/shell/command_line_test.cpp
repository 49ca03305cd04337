// The host's driving actions as a script writer meets them: the ones --help
// lists are the ones the README and the user guide describe, a malformed one
// stops the run before anything happens, and rows are selected by number or
// by the text they show and printed a column at a time.
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "HostRun.h"
#include "ViewListings.h"

namespace {

// The option names ("print-view") of every line of `text` that `line` matches.
QSet<QString> OptionNames(const QString& text, const QRegularExpression& line) {
    QSet<QString> names;
    static const QRegularExpression option(QStringLiteral("`--([a-z-]+)|^\\s+(?:-\\w, )?--([a-z-]+)"));
    for (const QString& each : text.split(QLatin1Char('\n'))) {
        if (!line.match(each).hasMatch()) continue;
        for (auto it = option.globalMatch(each); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            names.insert(match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
        }
    }
    return names;
}

QString ReadSource(const QString& path) {
    QFile file(QStringLiteral(LUMORA_SOURCE_DIR "/") + path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST(CommandLine, HelpListsTheActionsTheReadmeAndTheGuideDescribe) {
    QTemporaryDir home;
    const HostRun help = RunHost(home, {"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err.toStdString();
    QSet<QString> actions = OptionNames(help.out, QRegularExpression(QStringLiteral("^\\s+(-\\w, )?--")));
    // Not actions: the program's own options and the plug-in folder setting.
    for (const char* setting : {"help", "help-all", "version", "xtensions"})
        EXPECT_TRUE(actions.remove(setting)) << setting;
    ASSERT_GT(actions.size(), 15);
    const QRegularExpression tableRow(QStringLiteral("^\\| `--"));
    for (const char* document : {"README.md", "resources/guide/UserGuide.md"})
        EXPECT_EQ(OptionNames(ReadSource(document), tableRow), actions) << document;
}

// Each bad command line names its fault and exits 1; the grab before it never runs.
TEST(CommandLine, AMalformedActionStopsTheRunBeforeAnythingRuns) {
    struct Case {
        QStringList action;
        const char* message;
    };
    const Case cases[] = {
        {{"--wait", "soon"}, "--wait needs ms, not \"soon\""},
        {{"--set-text", "Hello"}, "--set-text needs name=text"},
        {{"--choose", "sortAttributePopUp"}, "--choose needs name=item"},
        {{"--select", "listTableView=2"}, "--select needs view:rows"},
        {{"--context-menu", "listTableView:2"}, "--context-menu needs view:row=title"},
        {{"--print-rows", "listTableView"}, "Unknown option 'print-rows'"},
        {{"--unsaved-changes", "maybe"}, "--unsaved-changes needs save|discard|cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.join(' ').toStdString());
        QTemporaryDir home;
        const QString shot = home.filePath("shot.png");
        const HostRun run = RunHost(home, QStringList{"--grab", shot} + c.action + QStringList{"--quit"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(shot));
    }
}

TEST(CommandLine, SelectsRowsByNumberOrShownTextAndPrintsOneColumn) {
    QTemporaryDir home;
    // Column 2 of the list is the name; the grid keeps no selection of its
    // own, so it is selected by clicks.
    const HostRun run = RunHost(home, {"--project",    kSampleProject,
                                       "--invoke",     "Norvel Lumora…",
                                       "--wait",       "300",
                                       "--select",     "listTableView:Harbour.jpg",
                                       "--select",     "listTableView:+Map LZW.tif",
                                       "--print-view", "listTableView:2",
                                       "--click",      "gridViewButton",
                                       "--wait",       "300",
                                       "--select",     "gridTableView:1,3",
                                       "--click",      "listViewButton",
                                       "--wait",       "300",
                                       "--print-view", "listTableView:2",
                                       "--click",      "doneButton",
                                       "--quit"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto listings = Listings(run.out, "listTableView");
    ASSERT_EQ(listings.size(), 2u) << run.out.toStdString();
    QStringList selected;
    for (const PrintedRow& row : listings[0]) {
        EXPECT_EQ(row.cells.size(), 1) << row.cells.join(QStringLiteral(" | ")).toStdString();
        if (row.selected) selected << row.cells.value(0);
    }
    EXPECT_EQ(selected, (QStringList{"Harbour.jpg", "Map LZW.tif"})) << run.out.toStdString();
    for (size_t row = 0; row < listings[1].size(); ++row)
        EXPECT_EQ(listings[1][row].selected, row == 1 || row == 3) << listings[1][row].cells.value(0).toStdString();
}

}  // namespace
