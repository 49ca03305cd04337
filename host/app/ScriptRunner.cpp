/*
 * Plays a list of actions against the running windows, one at a time, from a single-shot timer. An
 * event filter on the application counts events, and tick() lets the next action run once the loop
 * has been quiet for some ticks or has taken too long. The timer is armed again before an action
 * runs, so modal dialogs opened by one action can be handled by the next. Actions work on the
 * front window and print results to stdout. The first failure ends the application with its exit
 * code; a script that simply runs out leaves it open.
 */
#include "ScriptRunner.h"
#include "ShownChild.h"

#include "ScriptHost.h"
#include "ViewActions.h"
#include "WidgetActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>

#include <cstdio>

namespace xthost::shell {

namespace {

// The loop counts as idle after this many timer ticks with nothing else in
// between: enough for posted layout, show and activation events to settle.
constexpr int kQuietTicksForIdle = 3;
// Something that never settles (a running animation) must not stall a
// script; after this long the next action runs anyway.
constexpr qint64 kMaxIdleWaitMs = 2000;
// Nested modal windows closed at most when finishing.
constexpr int kMaxModalsToClose = 16;

// Flushed at once, so a program reading the output through a pipe sees the line while the run goes
// on.
void printLine(FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

// The palette is taken here, before an action can change it, so LightPalette can restore it. The
// main window is kept by reference and has to outlive the runner; host may be null, and the
// actions that need one then fail.
ScriptRunner::ScriptRunner(QWidget& mainWindow, ScriptHost* host, std::vector<ScriptAction> actions, QObject* parent)
    : QObject(parent),
      mainWindow_(mainWindow),
      host_(host),
      startPalette_(QApplication::palette()),
      actions_(std::move(actions)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ScriptRunner::tick);
}

ScriptRunner::~ScriptRunner() {
    // The application may already be gone when the runner is destroyed.
    if (qApp) qApp->removeEventFilter(this);
}

// Without actions nothing is installed and the windows stay as they are. The clock must run before
// the first tick reads it.
void ScriptRunner::start() {
    if (actions_.empty()) return;
    qApp->installEventFilter(this);
    waitingSince_.start();
    arm(0);
}

// Only counts and never swallows an event. The runner's own timer is left out, as its ticks would
// otherwise keep the loop from ever looking idle.
bool ScriptRunner::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &timer_) ++eventsSinceTick_;
    return QObject::eventFilter(watched, event);
}

void ScriptRunner::arm(int milliseconds) {
    // start() registers a fresh timer, which nested event loops also service.
    timer_.start(milliseconds);
}

// First waits out the time a Wait asked for, then for quiet. After a wait of 500 ms, idle ticks
// are counted from 500 ms on, and the next action runs by about 2500 ms even if events never stop.
void ScriptRunner::tick() {
    if (finished_) return;
    const qint64 waited = waitingSince_.elapsed();
    if (waited < notBefore_) {
        // Sleeps for the rest of the wait in one go instead of polling.
        arm(int(notBefore_ - waited));
        return;
    }
    // One event since the last tick starts the count again; the ticks have to be quiet in a row.
    quietTicks_ = eventsSinceTick_ == 0 ? quietTicks_ + 1 : 0;
    eventsSinceTick_ = 0;
    if (quietTicks_ < kQuietTicksForIdle && waited - notBefore_ < kMaxIdleWaitMs) {
        // A zero timer fires again once the loop has handled what is pending, so this gives
        // waiting events their turn.
        arm(0);
        return;
    }
    runNextAction();
}

void ScriptRunner::runNextAction() {
    if (next_ >= actions_.size()) {
        qApp->removeEventFilter(this);
        return;  // the script is done; the shell stays open for a person
    }
    // The position moves on before the action runs, because a modal loop inside run() can call
    // this method again, and that call must take the following action.
    const ScriptAction action = actions_[next_++];
    // Arm for the next action before running this one: if it opens a modal
    // loop, that loop keeps the script going.
    quietTicks_ = 0;
    eventsSinceTick_ = 0;
    notBefore_ = 0;
    waitingSince_.restart();
    // The wait delays the action after this one; run() itself does nothing for it.
    if (action.kind == ScriptAction::Kind::Wait) notBefore_ = action.milliseconds;
    arm(0);
    run(action);
}

// Covers each kind without a default case, so a compiler can point out a new kind that is not
// handled here.
void ScriptRunner::run(const ScriptAction& action) {
    switch (action.kind) {
        case ScriptAction::Kind::OpenProject:
            openProject(action.argument);
            break;
        case ScriptAction::Kind::PrintMenus:
            printMenus();
            break;
        case ScriptAction::Kind::Invoke:
            invoke(action.argument);
            break;
        case ScriptAction::Kind::Grab:
            grab(action.argument);
            break;
        case ScriptAction::Kind::LightPalette:
            QApplication::setPalette(startPalette_);
            break;
        case ScriptAction::Kind::DarkPalette:
            useDarkPalette();
            break;
        case ScriptAction::Kind::Click:
            click(action.argument);
            break;
        case ScriptAction::Kind::Close:
            frontWindow()->close();
            break;
        case ScriptAction::Kind::Accept:
            acceptFront();
            break;
        case ScriptAction::Kind::Wait:
            break;  // handled by the timer
        case ScriptAction::Kind::Quit:
            finish(kExitOk);
            break;
        case ScriptAction::Kind::PrintText:
            printText(action.argument);
            break;
        case ScriptAction::Kind::PrintState:
            printState(action.argument);
            break;
        case ScriptAction::Kind::PrintGeometry:
            printGeometry(action.argument);
            break;
        case ScriptAction::Kind::SetText:
            // The widget helpers return an empty string on success and otherwise the message to
            // fail with.
            failUnlessEmpty(setWidgetText(*frontWindow(), action.argument));
            break;
        case ScriptAction::Kind::PressKey:
            failUnlessEmpty(pressKey(*frontWindow(), action.argument));
            break;
        case ScriptAction::Kind::Trigger:
            trigger(action.argument);
            break;
        case ScriptAction::Kind::ChooseFile:
            failUnlessEmpty(answerFileChooser(*frontWindow(), action.argument));
            break;
        case ScriptAction::Kind::AnswerUnsavedChanges:
            answerUnsavedChanges(action.argument);
            break;
        case ScriptAction::Kind::PrintView:
        case ScriptAction::Kind::PrintFit:
        case ScriptAction::Kind::Choose:
        case ScriptAction::Kind::Select:
        case ScriptAction::Kind::ClickHeader:
        case ScriptAction::Kind::DoubleClick:
        case ScriptAction::Kind::ContextMenu:
            runViewAction(action);
            break;
    }
}

// The front window is looked up once, before the action can open another.
void ScriptRunner::runViewAction(const ScriptAction& action) {
    QWidget* front = frontWindow();
    QString error, printed;
    switch (action.kind) {
        case ScriptAction::Kind::Choose:
            error = chooseItem(front, action.argument);
            break;
        case ScriptAction::Kind::Select:
            error = selectRows(front, action.argument);
            break;
        case ScriptAction::Kind::ClickHeader:
            error = clickHeader(front, action.argument);
            break;
        case ScriptAction::Kind::DoubleClick:
            error = doubleClickRow(front, action.argument);
            break;
        case ScriptAction::Kind::ContextMenu:
            error = contextMenuItem(front, action.argument);
            break;
        case ScriptAction::Kind::PrintFit:
            error = printViewFit(front, action.argument, &printed);
            if (error.isEmpty()) printLine(stdout, printed);
            break;
        // Stands for PrintView. A kind newly sent here from run() needs its own case, or it would
        // be taken for PrintView.
        default:
            error = printView(front, action.argument, &printed);
            // An empty result prints no line, whereas PrintFit prints whatever it gets.
            if (error.isEmpty() && !printed.isEmpty()) printLine(stdout, printed);
            break;
    }
    failUnlessEmpty(error);
}

void ScriptRunner::useDarkPalette() {
    // Offscreen and plain desktops offer no dark theme to switch to; the
    // palette is what the plug-in reads to choose its dark colours.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    dark.setColor(QPalette::Highlight, QColor(10, 95, 200));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    // The general colours above apply to the disabled state too, so its greys have to be set after
    // them.
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 130, 130));
    QApplication::setPalette(dark);
}

void ScriptRunner::trigger(const QString& widgetAndTitle) {
    // The first colon splits the argument, so the title may contain colons but the widget's name
    // may not. Without a colon the position is -1 and the test below rejects it.
    const qsizetype colon = widgetAndTitle.indexOf(u':');
    auto* widget = shownChild<QWidget>(*frontWindow(), widgetAndTitle.left(colon));
    const QString title = widgetAndTitle.mid(colon + 1);
    QAction* found = nullptr;
    if (widget && colon > 0)
        for (QAction* action : widget->actions())
            if (QString(action->text()).remove(u'&') == title) found = action;
    if (!found) return fail(kExitAction, QStringLiteral("no action \"%1\"").arg(widgetAndTitle));
    if (!found->isEnabled()) return fail(kExitAction, QStringLiteral("action \"%1\" is disabled").arg(title));
    found->trigger();
}

void ScriptRunner::answerUnsavedChanges(const QString& answer) {
    if (!host_) return fail(kExitUsage, QStringLiteral("no host to answer for"));
    // The words are "save" and "discard"; anything else becomes Cancel, the answer that keeps the
    // project open.
    host_->answerUnsavedChanges(answer == QLatin1String("save")      ? UnsavedChangesAnswer::Save
                                : answer == QLatin1String("discard") ? UnsavedChangesAnswer::Discard
                                                                     : UnsavedChangesAnswer::Cancel);
}

void ScriptRunner::openProject(const QString& path) {
    if (!host_) return fail(kExitUsage, QStringLiteral("no host to open a project in"));
    QString error;
    // Has its own exit code, so a caller can tell a project that did not open from an action that
    // failed.
    if (!host_->openProject(path, &error))
        fail(kExitProject, QStringLiteral("cannot open project \"%1\": %2").arg(path, error));
}

void ScriptRunner::printMenus() {
    if (!host_) return fail(kExitUsage, QStringLiteral("no host menus to print"));
    for (const QString& line : host_->menuLines()) printLine(stdout, line);
    // Printing the menus ends the run, so actions listed after it are not reached.
    finish(kExitOk);
}

void ScriptRunner::invoke(const QString& title) {
    if (!host_) return fail(kExitUsage, QStringLiteral("no host menus to choose from"));
    // The host brings the item's state up to date in this call, so the enabled test below does not
    // rely on an old one.
    QAction* item = host_->menuItem(title);
    if (!item) return fail(kExitAction, QStringLiteral("no menu item \"%1\"").arg(title));
    if (!item->isEnabled()) return fail(kExitAction, QStringLiteral("menu item \"%1\" is disabled").arg(title));
    // May not return until a dialog opened by the command closes; the timer armed earlier plays
    // the next actions meanwhile.
    item->trigger();
}

void ScriptRunner::grab(const QString& pngPath) {
    QWidget* front = frontWindow();
    // Draws the widget itself into an image rather than copying the screen, so it needs no real
    // display and leaves out the window frame.
    const QPixmap image = front->grab();
    if (image.isNull() || !image.save(pngPath, "PNG"))
        fail(kExitAction, QStringLiteral("cannot write the window image to \"%1\"").arg(pngPath));
}

void ScriptRunner::click(const QString& objectName) {
    QWidget* front = frontWindow();
    auto* button = shownChild<QAbstractButton>(*front, objectName);
    if (!button)
        return fail(kExitAction,
                    QStringLiteral("no button \"%1\" in window \"%2\"").arg(objectName, front->windowTitle()));
    // A click on a disabled button does nothing, so without this test the script would go on as if
    // it had worked.
    if (!button->isEnabled()) return fail(kExitAction, QStringLiteral("button \"%1\" is disabled").arg(objectName));
    button->click();
}

// On null the failure is already reported and the run finished, so callers just return.
QWidget* ScriptRunner::widgetNamed(const QString& objectName) {
    QWidget* front = frontWindow();
    QWidget* widget = shownChild<QWidget>(*front, objectName);
    if (!widget)
        fail(kExitAction, QStringLiteral("no widget \"%1\" in window \"%2\"").arg(objectName, front->windowTitle()));
    return widget;
}

void ScriptRunner::printText(const QString& objectName) {
    QWidget* widget = widgetNamed(objectName);
    if (!widget) return;
    // Labels, fields and buttons carry their text in "text", pop-ups in
    // "currentText".
    QVariant text = widget->property("text");
    if (!text.isValid()) text = widget->property("currentText");
    // Multi-line editors keep their text under this name.
    if (!text.isValid()) text = widget->property("plainText");
    if (!text.isValid()) return fail(kExitAction, QStringLiteral("widget \"%1\" has no text").arg(objectName));
    printLine(stdout, objectName + QStringLiteral(": ") + text.toString());
}

void ScriptRunner::printState(const QString& objectName) {
    QWidget* widget = widgetNamed(objectName);
    if (!widget) return;
    printLine(stdout, objectName + QStringLiteral(": ") + widgetState(*widget));
}

void ScriptRunner::printGeometry(const QString& objectName) {
    QWidget* widget = widgetNamed(objectName);
    if (!widget) return;
    // The position is in screen coordinates, the size is the widget's own. A widget at 120,300
    // that is 80 wide and 24 high prints as "name: 120,300 80x24".
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    printLine(stdout, QStringLiteral("%1: %2,%3 %4x%5")
                          .arg(objectName)
                          .arg(at.x())
                          .arg(at.y())
                          .arg(widget->width())
                          .arg(widget->height()));
}

// A modal window comes first because it blocks input to the others. The main window is the
// fallback, so the result is never null.
QWidget* ScriptRunner::frontWindow() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // A closed popup or a hidden window can stay the active one for a while.
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return active;
    return &mainWindow_;
}

// Ends the whole run but returns normally, so a caller with more to do must return right after it.
void ScriptRunner::fail(int exitCode, const QString& message) {
    printLine(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + message);
    finish(exitCode);
}

void ScriptRunner::failUnlessEmpty(const QString& error) {
    if (!error.isEmpty()) fail(kExitAction, error);
}

// The flag is set and the timer stopped before dialogs are closed, so a tick still under way in a
// nested loop starts no further action.
void ScriptRunner::finish(int exitCode) {
    finished_ = true;
    timer_.stop();
    qApp->removeEventFilter(this);
    // Rejecting the front dialog uncovers the one beneath it. The limit keeps a modal window that
    // refuses to close from holding the loop forever.
    for (int i = 0; i < kMaxModalsToClose; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
    // exit() ends nested loops too, and loops started afterwards return at once.
    QCoreApplication::exit(exitCode);
}

void ScriptRunner::acceptFront() {
    auto* dialog = qobject_cast<QDialog*>(frontWindow());
    // The main window may itself be a dialog; accepting it would end the program's own window
    // rather than answer a question.
    if (!dialog || dialog == &mainWindow_) return fail(kExitAction, QStringLiteral("no dialog to accept"));
    dialog->accept();
}

}  // namespace xthost::shell
