// Runs a command line's actions one after another, each once the event loop
// has gone quiet. It is driven by a timer, so it keeps going inside nested
// event loops: an action that opens a modal window (QDialog::exec inside a
// menu command) does not return until that window closes, and the actions
// after it are exactly the ones that close it.
#pragma once

#include "ScriptAction.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPalette>
#include <QTimer>

#include <cstddef>
#include <vector>

class QWidget;

namespace xthost::shell {

class ScriptHost;

class ScriptRunner : public QObject {
    Q_OBJECT
public:
    // `mainWindow` is the front window when no other is active; `host` serves
    // the host's own actions and may be null when the command line has none.
    ScriptRunner(QWidget& mainWindow, ScriptHost* host, std::vector<ScriptAction> actions, QObject* parent = nullptr);
    ~ScriptRunner() override;

    // Begins once the application's event loop runs.
    void start();

protected:
    // Counts events that are not the runner's own, to tell when the loop is idle.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    void arm(int milliseconds);
    void runNextAction();
    void run(const ScriptAction& action);

    void openProject(const QString& path);
    void answerUnsavedChanges(const QString& answer);
    void printMenus();
    void invoke(const QString& title);
    void grab(const QString& pngPath);
    void click(const QString& objectName);
    void printText(const QString& objectName);
    void printState(const QString& objectName);
    void printGeometry(const QString& objectName);
    void useDarkPalette();
    void trigger(const QString& widgetAndTitle);
    void runViewAction(const ScriptAction& action);
    void acceptFront();
    // Closes modal windows so a plug-in's modal loop returns, then leaves
    // every running event loop with that code.
    void finish(int exitCode);
    void fail(int exitCode, const QString& message);
    void failUnlessEmpty(const QString& error);
    QWidget* frontWindow() const;
    // The shown widget of that name in the front window; none fails the run.
    QWidget* widgetNamed(const QString& objectName);

    QWidget& mainWindow_;
    ScriptHost* host_;
    QPalette startPalette_;  // what --light goes back to
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
    bool finished_ = false;
    QTimer timer_;
    // Idle detection: ticks in a row with no other event in between.
    int quietTicks_ = 0;
    int eventsSinceTick_ = 0;
    QElapsedTimer waitingSince_;
    qint64 notBefore_ = 0;  // ms on waitingSince_'s clock; set by --wait
};

}  // namespace xthost::shell
