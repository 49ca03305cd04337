/*
 * Builds the main window from the bundle's .ui file and hands it to the shared LumoraWindow, or
 * returns false with nothing handed over.
 */
#include "core/InterfaceDefinition.h"

#include "core/LumoraWindow.h"
#include "core/PluginBundle.h"

#include <QDialog>
#include <QFile>
#include <QUiLoader>

QString InterfaceDefinitionPath() {
    return PluginResourcePath(QStringLiteral("Lumora.ui"));
}

bool LoadInterfaceDefinition() {
    QFile file(InterfaceDefinitionPath());
    if (!file.open(QIODevice::ReadOnly)) return false;
    QUiLoader loader;
    QWidget* root = loader.load(&file);
    auto* window = qobject_cast<QDialog*>(root);
    if (!window || window->objectName() != QStringLiteral("mainWindow")) {
        // Deletes root, because window is null when the root is no dialog; after a failed load
        // root is null, which delete accepts.
        delete root;
        return false;
    }
    LumoraWindow::sharedWindowInstance()->awakeFromNib(window);
    return true;
}
