#include "tools/RegisteredTools.h"

#include "tools/link/LinkTools.h"
#include "tools/rename/RenameTool.h"
#include "tools/search/SearchTool.h"

const ToolCatalog& RegisteredTools() {
    // A stored tool of no segment counts as the last one's for presets.
    static const ToolCatalog tools({
        SearchToolDescription(),
        SwapToolDescription(),
        MoveCopyCollectToolDescription(),
        RenameToolDescription(),
    });
    return tools;
}
