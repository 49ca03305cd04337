// xthost: the stand-in page-layout host. Loads the plug-ins of its XTensions
// folder, shows the host's menus and can be driven from the command line.
#include "CommandLine.h"
#include "Host.h"
#include "MainWindow.h"
#include "PluginStartup.h"
#include "ScriptRunner.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    using namespace xthost::shell;
    chooseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    restorePlatformChoice();
    QApplication::setApplicationName(QStringLiteral("xthost"));
    QApplication::setApplicationVersion(QStringLiteral(LUMORA_VERSION_TEXT));

    QString error;
    std::optional<CommandLine> commandLine = parseCommandLine(QApplication::arguments(), &error);
    if (!commandLine) {
        std::fprintf(stderr, "xthost: %s\nTry 'xthost --help'.\n", error.toUtf8().constData());
        return kExitUsage;
    }

    const QDir programDir(QApplication::applicationDirPath());
    const QString xtensionsFolder = commandLine->xtensionsFolder.isEmpty()
                                        ? programDir.filePath(QStringLiteral("XTensions"))
                                        : commandLine->xtensionsFolder;

    xthost::Host& host = xthost::Host::instance();
    host.setResourcesFolder(programDir.filePath(QStringLiteral("Resources")));

    int exitCode = kExitOk;
    {
        MainWindow window;
        // As the host does at its first launch: the installer and the user
        // then find the folder where plug-ins go.
        const QString userFolder = userXTensionsFolder();
        if (!QDir().mkpath(userFolder))
            std::fprintf(stderr, "xthost: cannot create the XTensions folder \"%s\"\n",
                         QDir::toNativeSeparators(userFolder).toUtf8().constData());
        QStringList folders{xtensionsFolder};
        if (const QString bundled = bundleXTensionsFolder(programDir.path()); !bundled.isEmpty()) folders << bundled;
        loadPlugins(folders << userFolder);
        host.menuBuild(window.utilitiesMenu());
        window.watchMenus();
        window.show();

        ScriptRunner runner(window, &window, std::move(commandLine->actions));
        runner.start();
        exitCode = QApplication::exec();
        // Plug-ins let go of their windows and of the items they put in our
        // menus while both still exist.
        host.deactivateAll();
    }
    return exitCode;
}
