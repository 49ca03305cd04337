// Lumora Installer: finds QuarkXPress 2027 and installs, updates or removes
// the Lumora plug-in in the user's XTensions folder. It takes the host's
// driving options (--grab, --click, --print-text, --close, --wait, --quit);
// the plain arguments of a relaunch after an update are ignored.

#include "CommandLine.h"
#include "InstallerWindow.h"
#include "QtInteraction.h"
#include "ScriptRunner.h"

#include <QApplication>
#include <QProcess>

#include <cstdio>

int main(int argc, char** argv) {
    xthost::shell::chooseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    xthost::shell::restorePlatformChoice();
    QApplication::setApplicationName(QStringLiteral("Lumora Installer"));

    // A relaunch passes the program and the old process id, no options.
    const QStringList arguments = QApplication::arguments();
    std::vector<xthost::shell::ScriptAction> script;
    if (arguments.size() > 1 && arguments[1].startsWith(QLatin1String("--"))) {
        QString error;
        auto commandLine = xthost::shell::parseCommandLine(
            arguments, &error, xthost::shell::CommandSet::WindowsOnly,
            QStringLiteral("Installs, updates or removes the Lumora plug-in for QuarkXPress 2027."));
        if (!commandLine) {
            std::fprintf(stderr, "Lumora Installer: %s\n", error.toUtf8().constData());
            return xthost::shell::kExitUsage;
        }
        script = std::move(commandLine->actions);
    }

    installer::QtDialogs dialogs;
    installer::QtDesktop desktop;
    installer::InstallerWindow window(
        installer::InstallerLocations::forInstalledProgram(QApplication::applicationDirPath()), dialogs, desktop);
    dialogs.setParent(&window);

    const bool driven = !script.empty();
    QObject::connect(&window, &installer::InstallerWindow::relaunchRequested, &app, [&window, driven] {
        // A driven run stays in this process, so the rest of its script acts
        // on the refreshed window and no undriven copy is left running.
        if (driven) return window.refresh();
        // A fresh process reads the newly installed bundle from scratch.
        const QString program = QApplication::applicationFilePath();
        QProcess::startDetached(program, {program, QString::number(QApplication::applicationPid())});
        QApplication::quit();
    });

    window.refresh();
    window.show();
    window.raise();
    window.activateWindow();

    xthost::shell::ScriptRunner runner(window, nullptr, std::move(script));
    runner.start();
    return app.exec();
}
