#pragma once
// What a tools row's actions pull-down offers for its record, and the
// folder chain its found-file menu lists. Pure.
#include "core/PicInfo.h"
#include "tools/tool/ToolMode.h"

#include <QStringList>

struct RowActionStates {
    bool revealEnabled = false;
    bool chooseNewFileEnabled = true;
    bool updateEnabled = false;
    bool renameVisible = false;
    bool renameEnabled = false;
};

// `tool` is the active one (null for no tool).
RowActionStates RowActionStatesFor(const PicInfo& record, const ToolMode* tool, bool canRenameInPlace);

// A file manager has nothing to show for these statuses.
bool RowCanBeRevealed(const PicInfo& record);

// The path, then each parent folder, stopping before the root: the file
// first, the top folder under the root last. Empty for an empty path.
QStringList FolderChainOf(const QString& path);
