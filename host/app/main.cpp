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

namespace {

// Without a display the host still runs (tests, demos): offscreen. An
// explicit platform choice is kept.
void chooseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace xthost::shell;
    chooseOffscreenWithoutDisplay();
    QApplication app(argc, argv);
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
        loadPlugins({xtensionsFolder, userXTensionsFolder()});
        host.menuBuild(window.utilitiesMenu());
        window.watchMenus();
        window.show();

        ScriptRunner runner(window, std::move(commandLine->actions));
        runner.start();
        exitCode = QApplication::exec();
        // Plug-ins let go of their windows and of the items they put in our
        // menus while both still exist.
        host.deactivateAll();
    }
    return exitCode;
}
