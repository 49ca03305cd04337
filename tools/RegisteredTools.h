#pragma once

// The registration table of the tools: every tool panel, in the order of its
// segment. Adding a tool adds its folder's description here.

#include "tools/tool/ToolCatalog.h"

const ToolCatalog& RegisteredTools();
