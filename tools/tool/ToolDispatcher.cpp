/*
 * Runs the operation registered for a stored tool number. The number is first looked up in the
 * catalog, then the mode's type in a map, and a miss at either step returns false. Both relink
 * calls share one batch per tool and differ in the flag passed.
 */
#include "tools/tool/ToolDispatcher.h"

#include "tools/tool/ToolCatalog.h"

void ToolDispatcher::setPreScan(ToolType tool, PreScan run) {
    preScans_[tool] = std::move(run);
}

void ToolDispatcher::setBatch(ToolType tool, Batch run) {
    batches_[tool] = std::move(run);
}

bool ToolDispatcher::doApplicableToolsPreScans(long toolsType) const {
    const ToolMode* mode = tools_.mode(toolsType);
    if (!mode) return false;
    const auto it = preScans_.find(mode->type);
    // An empty std::function counts as unregistered, since calling it would throw.
    if (it == preScans_.end() || !it->second) return false;
    it->second();
    return true;
}

namespace {

bool runBatch(const std::map<ToolType, ToolDispatcher::Batch>& batches, const ToolMode& mode, bool selectedOnly) {
    const auto it = batches.find(mode.type);
    if (it == batches.end() || !it->second) return false;
    it->second(selectedOnly);
    return true;
}

}  // namespace

bool ToolDispatcher::runRelinkAll(long toolsType) const {
    const ToolMode* mode = tools_.mode(toolsType);
    return mode && mode->hasRelinkAll && runBatch(batches_, *mode, false);
}

bool ToolDispatcher::runRelinkSelected(long toolsType) const {
    const ToolMode* mode = tools_.mode(toolsType);
    return mode && runBatch(batches_, *mode, true);
}
