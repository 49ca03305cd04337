#pragma once

// A real X display for the tests that need what offscreen runs never do: real
// key presses, window activation by a window manager. Starts its own Xvfb on a
// display number the server picks, with openbox on it, and drives it with
// xdotool. `available()` is false where any of them is missing or does not
// start, and `whyNot()` names it: the test cannot run here (CannotRunHere.h).
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include "HostRun.h"

#include <optional>

class RealDisplay {
public:
    // A screen of `screen` pixels (a large one unless the test is about the size).
    explicit RealDisplay(const QSize& screen = QSize(1600, 1000)) {
        for (const char* tool : {"Xvfb", "openbox", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                why_ = QStringLiteral("%1 is not installed (scripts/setup.sh installs it)").arg(tool);
                return;
            }
        }
        // The server writes the number it chose to the descriptor given.
        const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
        server_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", size, "-nolisten", "tcp"});
        QDeadlineTimer deadline(15000);
        while (!server_.canReadLine() && !deadline.hasExpired()) server_.waitForReadyRead(200);
        const QString number = QString::fromLatin1(server_.readLine()).trimmed();
        if (number.isEmpty()) {
            why_ = QStringLiteral("Xvfb did not start");
            return;
        }
        display_ = QLatin1Char(':') + number;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        windowManager_.setProcessEnvironment(env);
        windowManager_.start(QStringLiteral("openbox"), {"--sm-disable"});
        if (!windowManager_.waitForStarted(5000)) {
            why_ = QStringLiteral("openbox did not start");
            return;
        }
        QThread::msleep(800);  // until it manages new windows
    }

    ~RealDisplay() {
        for (QProcess* process : {&windowManager_, &server_}) {
            process->terminate();
            if (!process->waitForFinished(3000)) process->kill();
            process->waitForFinished(1000);
        }
    }

    bool available() const { return why_.isEmpty(); }
    const QString& whyNot() const { return why_; }

    // What a program needs to show its windows here.
    QProcessEnvironment environment() const {
        QProcessEnvironment env;
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // Runs xdotool on this display; false when it failed or hung.
    bool xdotool(const QStringList& arguments, int timeoutMs = 15000) const {
        return xdotoolOutput(arguments, timeoutMs).has_value();
    }

    // What xdotool printed; nothing when it failed or hung.
    std::optional<QString> xdotoolOutput(const QStringList& arguments, int timeoutMs = 15000) const {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(timeoutMs)) {
            tool.kill();
            tool.waitForFinished();
            return std::nullopt;
        }
        if (tool.exitCode() != 0) return std::nullopt;
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

private:
    QProcess server_, windowManager_;
    QString display_, why_;
};

// Waits until `path` exists: a program driven by the command line writes a grab
// there to say it reached that point.
inline bool WaitForFile(const QString& path, int timeoutMs = 60000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(100);
    }
    return true;
}

// Starts the staged host on the real display as a user would run it (own
// settings, cache and data folders under `home`); the caller finishes it.
inline void StartHost(QProcess& host, const QTemporaryDir& home, const RealDisplay& display,
                      const QStringList& arguments) {
    QProcessEnvironment env = HostEnvironment(home);
    const QProcessEnvironment shown = display.environment();
    for (const QString& name : shown.keys()) env.insert(name, shown.value(name));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(XTHOST_EXE), arguments);
}
