#pragma once

// The three dispatch tables of the tools table, by `toolsType`: the
// pre-scan, Relink All and Relink Selected. Each tool's wiring registers its
// engine's operations; a tool without Relink All (find one) runs nothing
// there, and so does a value of no tool or a tool whose engine is not
// registered.

#include "tools/tool/ToolType.h"

#include <functional>
#include <map>

class ToolCatalog;

class ToolDispatcher {
public:
    using PreScan = std::function<void()>;
    using Batch = std::function<void(bool selectedOnly)>;

    explicit ToolDispatcher(const ToolCatalog& tools) : tools_(tools) {}

    // A later registration for the same tool takes its place.
    void setPreScan(ToolType tool, PreScan run);
    void setBatch(ToolType tool, Batch run);

    // Each returns whether an engine ran.
    bool doApplicableToolsPreScans(long toolsType) const;
    bool runRelinkAll(long toolsType) const;
    bool runRelinkSelected(long toolsType) const;

private:
    const ToolCatalog& tools_;
    std::map<ToolType, PreScan> preScans_;
    std::map<ToolType, Batch> batches_;
};
