// The main window on the small screens layout artists still work on: on a
// real display with a window manager, at 1024 x 768 and 1280 x 720, Lumora
// opens wholly on the screen at the default size and at a stored one, and
// its Done button and close box take real clicks.
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "RealDisplay.h"
#include "StoredPreference.h"

namespace {

// Stores a window size in the settings file an earlier run wrote.
bool StoreWindowSize(const QTemporaryDir& home, double width, double height) {
    QFile file(home.filePath("config/com.norvelsoftware.XTension.Lumora18.Bundle.json"));
    if (!file.open(QIODevice::ReadOnly)) return false;
    QJsonObject suite = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject values = suite["values"].toObject();
    QJsonObject preferences = values[kPreferencesSuiteKey].toObject();
    QJsonObject stored = preferences["value"].toObject();
    stored[SettingsKey::windowWidth] = QJsonObject{{"type", "real"}, {"value", width}};
    stored[SettingsKey::windowHeight] = QJsonObject{{"type", "real"}, {"value", height}};
    preferences["value"] = stored;
    values[kPreferencesSuiteKey] = preferences;
    suite["values"] = values;
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(QJsonDocument(suite).toJson()) > 0;
}

// Moves the pointer to `offset` from the inner top left corner of `window`
// and returns where it went on the screen: the server keeps the pointer on
// the screen, so a point off the screen comes back elsewhere.
std::optional<QPoint> PointerTo(const RealDisplay& display, const QString& window, const QPoint& offset) {
    if (!display.xdotool({"mousemove", "--sync", "--window", window, "--", QString::number(offset.x()),
                          QString::number(offset.y())}))
        return std::nullopt;
    const std::optional<QString> out = display.xdotoolOutput({"getmouselocation"});
    static const QRegularExpression location(QStringLiteral(R"(x:(-?\d+) y:(-?\d+))"));
    const auto m = location.match(out.value_or(QString()));
    if (!m.hasMatch()) return std::nullopt;
    return QPoint(m.captured(1).toInt(), m.captured(2).toInt());
}

// The window's inner size as xdotool reports it (its position it reports
// wrongly for a framed window).
QSize WindowSize(const RealDisplay& display, const QString& window) {
    static const QRegularExpression size(QStringLiteral(R"(Geometry: (\d+)x(\d+))"));
    const auto m = size.match(display.xdotoolOutput({"getwindowgeometry", window}).value_or(QString()));
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

struct Opening {
    const char* what;
    QSize screen;
    double storedWidth, storedHeight;  // 0: none stored, the default
    bool closeBox;                     // closed with the close box, else with Done
    QStringList reach = {};            // actions from the open window before the look
};

class WindowFitsScreen : public testing::TestWithParam<Opening> {};

TEST_P(WindowFitsScreen, OpensWhollyOnTheScreenAndClosesWithARealClick) {
    const Opening& c = GetParam();
    RealDisplay display(c.screen);
    if (!display.available()) GTEST_SKIP() << display.whyNot().toStdString();

    QTemporaryDir home;
    if (c.storedWidth > 0) {
        // A run of its own writes the settings file the size goes into.
        const HostRun first = RunHost(
            home, {"--project", kSampleProject, "--invoke", "Norvel Lumora…", "--click", "doneButton", "--quit"});
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
        ASSERT_TRUE(StoreWindowSize(home, c.storedWidth, c.storedHeight));
    }
    const QString ready = home.filePath("ready.png");
    QProcess host;
    QStringList arguments{"--project", kSampleProject, "--wait", "500", "--invoke", "Norvel Lumora…"};
    arguments << c.reach << "--grab" << ready << "--wait"
              << "30000"
              << "--quit";
    StartHost(host, home, display, arguments);
    ASSERT_TRUE(WaitForFile(ready)) << "the window never came up";

    const std::optional<QString> found =
        display.xdotoolOutput({"search", "--sync", "--onlyvisible", "--name", "^Norvel Lumora$"});
    ASSERT_TRUE(found) << c.what;
    const QString window = found->split(u'\n').first();
    const QSize size = WindowSize(display, window);
    ASSERT_TRUE(size.isValid()) << c.what;
    // Where the window's corners are, and whether they are on the screen.
    const std::optional<QPoint> topLeft = PointerTo(display, window, {0, 0});
    const std::optional<QPoint> bottomRight = PointerTo(display, window, {size.width() - 1, size.height() - 1});
    ASSERT_TRUE(topLeft && bottomRight) << c.what;
    const QRect inner(*topLeft, *bottomRight);
    EXPECT_EQ(inner.size(), size) << c.what << ": a corner of the window is off the screen";
    // The frame openbox puts around it: a title bar of 20 above, borders of 1
    // and a handle of 5 below.
    const QRect screen(QPoint(0, 0), c.screen);
    EXPECT_TRUE(screen.contains(inner.adjusted(-1, -20, 1, 5)))
        << c.what << ": the window lies at " << inner.x() << "," << inner.y() << " " << inner.width() << "x"
        << inner.height();

    // Done sits at the bottom right of the window, the close box at the right
    // end of the title bar.
    const QPoint offset = c.closeBox ? QPoint(size.width() - 9, -10) : QPoint(size.width() - 45, size.height() - 22);
    const std::optional<QPoint> target = PointerTo(display, window, offset);
    ASSERT_TRUE(target) << c.what;
    EXPECT_EQ(*target, inner.topLeft() + offset) << c.what << ": the target is off the screen";
    ASSERT_TRUE(display.xdotool({"click", "1"}));

    // Done, or the close box, stores the window's size as it closes.
    const auto closed = [&] {
        const double stored = StoredNumber(home, SettingsKey::windowWidth);
        return stored > 0 && stored <= c.screen.width();
    };
    QDeadlineTimer deadline(10000);
    while (!closed() && !deadline.hasExpired()) QThread::msleep(100);
    EXPECT_TRUE(closed()) << c.what << ": the click did not close the window";
    host.terminate();
    host.waitForFinished(10000);
}

INSTANTIATE_TEST_SUITE_P(
    SmallScreens, WindowFitsScreen,
    testing::Values(Opening{"1024x768, default, close box", {1024, 768}, 0, 0, true},
                    Opening{"1024x768, stored far too large, Done", {1024, 768}, 1e12, 1e12, false},
                    Opening{"1280x720, default, Done", {1280, 720}, 0, 0, false},
                    Opening{"1280x720, stored below the minimum, close box", {1280, 720}, 300, 200, true},
                    // The widest tool: its batch buttons' long titles must not widen the window.
                    Opening{"1024x768, the Rename tool, Done",
                            {1024, 768},
                            0,
                            0,
                            false,
                            {"--click", "toolsModeButton", "--wait", "300", "--click", "toolsRenameSegment", "--wait",
                             "500"}}),
    [](const testing::TestParamInfo<Opening>& info) {
        return QString::fromLatin1(info.param.what)
            .remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")))
            .toStdString();
    });

}  // namespace
