/*
 * Loads the dialog from the bundle's Lumora.ui and hands it to the plug-in's window controller. A
 * file that cannot be opened, or whose root is not a QDialog named mainWindow, ends in a Failure
 * before the window controller is touched.
 */
#include "plugin/InterfaceDefinition.h"

#include "platform/PluginBundle.h"
#include "plugin/LumoraPlugin.h"
#include "ui/LumoraWindow.h"

#include <QDialog>
#include <QFile>
#include <QUiLoader>

#include <cerrno>

QString InterfaceDefinitionPath() {
    return PluginResourcePath(QStringLiteral("Lumora.ui"));
}

Result<void> LoadInterfaceDefinition() {
    QFile file(InterfaceDefinitionPath());
    if (!file.open(QIODevice::ReadOnly)) return Failure{EIO, file.errorString()};
    QUiLoader loader;
    QWidget* root = loader.load(&file);
    auto* window = qobject_cast<QDialog*>(root);
    if (!window || window->objectName() != QStringLiteral("mainWindow")) {
        // Deleting `root`, not `window`, also frees a root of another class, for which the cast
        // gave null.
        delete root;
        return Failure{EINVAL, QStringLiteral("“%1” holds no main window.").arg(file.fileName())};
    }
    LumoraPlugin::instance().window().awakeFromNib(window);
    return Success();
}
