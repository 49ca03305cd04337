// The registered tool a stored `toolsType` names; null for a value of no tool.
#pragma once

#include "tools/RegisteredTools.h"

inline const ToolMode* Tool(long toolsType) {
    return RegisteredTools().mode(toolsType);
}
