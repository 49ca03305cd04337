// A palette change while the window is open (the desktop switching to dark)
// gives the same window as opening it in dark: the filter boxes, the mode
// titles, the tables and the panels follow the change.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "HostRun.h"

namespace {

// The share of pixels that differ by more than a little in any channel.
double DifferingShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            if (std::abs(qRed(p[column]) - qRed(q[column])) > 24 ||
                std::abs(qGreen(p[column]) - qGreen(q[column])) > 24 ||
                std::abs(qBlue(p[column]) - qBlue(q[column])) > 24)
                ++differing;
        }
    }
    return double(differing) / (double(x.width()) * x.height());
}

TEST(LiveDarkMode, ChangingThePaletteWithTheWindowOpenLooksLikeOpeningItDark) {
    const QStringList screens[] = {
        {"--click", "listViewButton", "--select", "listTableView:1"},
        {"--click", "toolsModeButton", "--wait", "300", "--click", "toolsSearchSegment"},
    };
    const char* names[] = {"browsing", "tools"};
    for (int i = 0; i < 2; ++i) {
        QTemporaryDir home;
        const QString live = home.filePath("live.png"), opened = home.filePath("opened.png");
        QStringList liveRun{"--project", kSampleProject, "--invoke", "Norvel Lumora…", "--wait", "400"};
        liveRun += screens[i];
        liveRun +=
            QStringList{"--wait", "300", "--dark", "--wait", "500", "--grab", live, "--click", "doneButton", "--quit"};
        QStringList darkRun{"--project", kSampleProject, "--dark", "--invoke", "Norvel Lumora…", "--wait", "400"};
        darkRun += screens[i];
        darkRun += QStringList{"--wait", "800", "--grab", opened, "--click", "doneButton", "--quit"};
        for (const QStringList& arguments : {liveRun, darkRun}) {
            QTemporaryDir ownHome;
            const HostRun run = RunHost(ownHome, arguments);
            ASSERT_EQ(run.exitCode, 0) << names[i] << "\n" << run.err.toStdString();
        }
        const double share = DifferingShare(QImage(live), QImage(opened));
        EXPECT_LT(share, 0.01) << names[i] << ": " << share * 100 << "% of the window kept its light colours; see "
                               << live.toStdString() << " and " << opened.toStdString();
        if (HasFailure()) home.setAutoRemove(false);
    }
}

// Each tool's panel switched to dark while it is shown, against the same
// panel of a window opened dark, and switched back to light against one
// opened light: every colour of the panel (options on and off, the places,
// the warnings, the dimmed names and titles, the check boxes) follows the
// switch both ways.
TEST(LiveDarkMode, EveryToolPanelFollowsASwitchBothWays) {
    const struct {
        const char* name;
        QStringList reach;
    } panels[] = {
        {"locate", {"--click", "toolsSearchSegment", "--click", "locateMissingImagesButton"}},
        {"find-one", {"--click", "toolsSearchSegment", "--click", "findOneImageButton"}},
        {"swap", {"--click", "toolsSwapSegment"}},
        {"move", {"--click", "toolsLinkSegment", "--click", "moveButton"}},
        {"rename-replace", {"--click", "toolsRenameSegment", "--click", "replaceTextButton"}},
        {"rename-rules", {"--click", "toolsRenameSegment", "--click", "applyRulesButton"}},
    };
    QTemporaryDir shots;
    const auto shot = [&](const char* panel, const char* kind) {
        return shots.filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(panel), QLatin1String(kind)));
    };
    const QStringList open{"--project", kSampleProject, "--invoke",        "Norvel Lumora…", "--wait",
                           "400",       "--click",      "toolsModeButton", "--wait",         "500"};
    QStringList liveRun = open, darkRun = QStringList{"--dark"} + open, lightRun = open;
    for (const auto& panel : panels) {
        liveRun += panel.reach;
        liveRun += QStringList{"--wait",
                               "300",
                               "--dark",
                               "--wait",
                               "300",
                               "--grab",
                               shot(panel.name, "live-dark"),
                               "--light",
                               "--wait",
                               "300",
                               "--grab",
                               shot(panel.name, "live-light")};
        for (auto [run, kind] : {std::pair{&darkRun, "dark"}, std::pair{&lightRun, "light"}}) {
            *run += panel.reach;
            *run += QStringList{"--wait", "300", "--grab", shot(panel.name, kind)};
        }
    }
    // The three hosts at once: each mostly waits.
    QTemporaryDir homes[3];
    QProcess hosts[3];
    QStringList* runs[3] = {&liveRun, &darkRun, &lightRun};
    for (int i = 0; i < 3; ++i) {
        *runs[i] += QStringList{"--click", "doneButton", "--quit"};
        hosts[i].setProcessEnvironment(HostEnvironment(homes[i]));
        hosts[i].start(QStringLiteral(XTHOST_EXE), *runs[i]);
    }
    for (QProcess& process : hosts) {
        const HostRun host = FinishHost(process);
        ASSERT_EQ(host.exitCode, 0) << host.err.toStdString();
    }
    // The tool panels' column at the window's left.
    const QRect column(0, 0, 490, 767);
    for (const auto& panel : panels) {
        for (const auto& [live, opened] : {std::pair{"live-dark", "dark"}, std::pair{"live-light", "light"}}) {
            const QImage switched(shot(panel.name, live)), fresh(shot(panel.name, opened));
            ASSERT_FALSE(switched.isNull() || fresh.isNull()) << panel.name << " " << live;
            const double share = DifferingShare(switched.copy(column), fresh.copy(column));
            EXPECT_LT(share, 0.0005) << panel.name << ", " << live << ": " << share * 100
                                     << "% of the panel differs from a window opened " << opened << "; see "
                                     << shots.path().toStdString();
        }
    }
    if (HasFailure()) shots.setAutoRemove(false);
}

}  // namespace
