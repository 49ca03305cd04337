/*
 * Passes the tab's owner as QObject parent, which deletes the wiring.
 */
#include "tools/tool/ToolWiring.h"

#include "tools/tool/ToolsTabAccess.h"

ToolWiring::ToolWiring(ToolsTabAccess& tab) : QObject(tab.owner()) {}
