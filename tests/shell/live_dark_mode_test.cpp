// A palette change while the window is open (the desktop switching to dark)
// gives the same window as opening it in dark: the filter boxes, the mode
// titles, the tables and the panels follow the change.
#include <QImage>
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

}  // namespace
