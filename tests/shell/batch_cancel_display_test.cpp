// The batch strip under a real X display with a window manager: a user who
// presses Relink All and clicks again where it was, a moment into the batch,
// presses Cancel, in light, in dark and after a live switch to dark. The
// layout is saved and every box still links its own picture.
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include "BatchProject.h"
#include "CannotRunHere.h"
#include "RealDisplay.h"

namespace {

// A copy batch of this many pictures takes seconds (each relink pauses
// 10 ms), long enough to be clicked in.
constexpr int kPictures = 300;

struct Look {
    const char* name;
    QStringList beforeWindow, beforeBatch;  // --dark at either moment, or none
};

void PrintTo(const Look& look, std::ostream* out) {
    *out << look.name;
}

class BatchCancelDisplay : public testing::TestWithParam<Look> {};

TEST_P(BatchCancelDisplay, AClickWhereRelinkAllWasCancelsTheBatch) {
    const Look& look = GetParam();
    RealDisplay display;
    if (!display.available()) CANNOT_RUN_HERE() << display.whyNot().toStdString();
    BatchProject copy(kPictures, [](int i) { return QStringLiteral("p%1.png").arg(i, 4, 10, QLatin1Char('0')); });
    const QString copies = copy.dir.filePath(QStringLiteral("Copies"));
    ASSERT_TRUE(QDir().mkpath(copies));
    QTemporaryDir home;
    const QString started = home.filePath("started.png");
    QStringList arguments{"--project", copy.project};
    arguments += look.beforeWindow;
    arguments += QStringList{"--invoke", "Norvel Lumora…", "--wait", "500", "--click", "toolsModeButton"};
    arguments += QStringList{"--wait", "400", "--click", "toolsLinkSegment", "--click", "copyButton"};
    arguments += QStringList{"--click", "selectFolderButton", "--choose-file", copies, "--wait", "300"};
    arguments += look.beforeBatch;
    // The button's place, printed before the press; the grab says the batch runs.
    arguments += QStringList{"--wait", "300", "--print-geometry", "relinkAllButton", "--click", "relinkAllButton"};
    arguments += QStringList{"--grab", started, "--wait", "3000", "--print-text", "relinkingStatusTextField"};
    arguments += QStringList{"--click", "doneButton", "--wait", "200", "--invoke", "Save", "--quit"};
    QProcess host;
    StartHost(host, home, display, arguments);
    ASSERT_TRUE(WaitForFile(started)) << "the batch never started";
    QElapsedTimer sinceStart;
    sinceStart.start();
    QString early;
    static const QRegularExpression where(QStringLiteral(R"(relinkAllButton: (-?\d+),(-?\d+) (\d+)x(\d+))"));
    QRegularExpressionMatch at;
    while (!(at = where.match(early)).hasMatch() && sinceStart.elapsed() < 5000) {
        host.waitForReadyRead(50);
        early += QString::fromUtf8(host.readAllStandardOutput());
    }
    ASSERT_TRUE(at.hasMatch()) << early.toStdString();
    const int x = at.captured(1).toInt() + at.captured(3).toInt() / 2;
    const int y = at.captured(2).toInt() + at.captured(4).toInt() / 2;
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 600 - sinceStart.elapsed())));
    ASSERT_TRUE(display.xdotool({"mousemove", "--sync", QString::number(x), QString::number(y), "click", "1"}));

    const HostRun run = FinishHost(host);
    ASSERT_EQ(run.exitCode, 0) << look.name << "\n" << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("relinkingStatusTextField: Relinking canceled")) << look.name << "\n"
                                                                                  << run.out.toStdString();
    EXPECT_LT(QDir(copies).entryList(QDir::Files).size(), kPictures) << look.name;
    // Copied or not, every box links a file holding its own picture.
    copy.expectEveryBoxOnItsOwnFile({copy.links, copies});
}

INSTANTIATE_TEST_SUITE_P(Looks, BatchCancelDisplay,
                         testing::Values(Look{"light", {}, {}}, Look{"dark", {"--dark"}, {}},
                                         Look{"live switch to dark", {}, {"--dark"}}),
                         [](const testing::TestParamInfo<Look>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.remove(QLatin1Char(' '));
                             return name.toStdString();
                         });

}  // namespace
