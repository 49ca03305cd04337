#include "plugin/InterfaceDefinition.h"

#include "platform/PluginBundle.h"
#include "plugin/LumoraPlugin.h"
#include "ui/LumoraWindow.h"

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
        delete root;
        return false;
    }
    LumoraPlugin::instance().window().awakeFromNib(window);
    return true;
}
