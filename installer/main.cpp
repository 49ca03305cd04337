// Lumora Installer: finds QuarkXPress 2027 and installs, updates or removes
// the Lumora plug-in in the user's XTensions folder. Any arguments are those
// of a relaunch after an update and are ignored.

#include "InstallerWindow.h"
#include "QtInteraction.h"

#include <QApplication>
#include <QProcess>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumora Installer"));

    installer::QtDialogs dialogs;
    installer::QtDesktop desktop;
    installer::InstallerWindow window(
        installer::InstallerLocations::forInstalledProgram(QApplication::applicationDirPath()), dialogs, desktop);
    dialogs.setParent(&window);

    QObject::connect(&window, &installer::InstallerWindow::relaunchRequested, &app, [] {
        // A fresh process reads the newly installed bundle from scratch.
        const QString program = QApplication::applicationFilePath();
        QProcess::startDetached(program, {program, QString::number(QApplication::applicationPid())});
        QApplication::quit();
    });

    window.refresh();
    window.show();
    window.raise();
    window.activateWindow();
    return app.exec();
}
