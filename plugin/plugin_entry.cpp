// The plug-in library's one exported symbol.
#include "browser/BrowserControllers.h"
#include "plugin/LumoraPlugin.h"
#include "plugin/MainXT.h"
#include "tools/ToolsControllers.h"

// Front ends are installed before activation, so their wake functions are already listed if the
// host runs set-up at once. Repeated activations add none twice.
extern "C" __attribute__((visibility("default"))) int32_t XTActivateCallback(XTActivateRec* activation) {
    LumoraPlugin& plugin = LumoraPlugin::instance();
    plugin.installFrontEnd(QStringLiteral("browser"), InstallBrowserControllers);
    plugin.installFrontEnd(QStringLiteral("tools"), InstallToolsControllers);
    return LumoraActivate(activation);
}
