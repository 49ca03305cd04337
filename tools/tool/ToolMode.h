#pragma once

// One tool as the tools table runs it (one value of `toolsType`): which rows
// its batch takes, the batch buttons' titles and count texts, what its rows
// show and the table's choices that follow it. Its folder fills it in; the
// table, the batch and the tab read it.

#include "tools/tool/ToolType.h"

#include <QString>

#include <functional>

class PicInfo;
struct ToolsRowContext;
struct ToolsRowDisplay;

struct ToolMode {
    ToolType type{};
    // The value of its segment's sub-setting that chooses it.
    long chosenBy = 0;

    // "Swap & Relink All", "Swap & Relink Selected" (the mark follows), and
    // the word that ends the count texts ("No pictures to swap").
    QString relinkAllTitle;
    QString relinkSelectedTitle;
    QString countWord;
    // False: Relink All runs nothing and shows no count; Relink Selected
    // takes the one selected row when it is ready and a result is chosen in
    // the panel (find one).
    bool hasRelinkAll = true;
    // Several rows may be selected at once.
    bool multipleSelection = true;
    // The legend of the found-file symbols shows while a row is ready.
    bool showsFoundLegends = false;
    // Each row's file is relinked, and the table follows the batch to it (a
    // collection relinks nothing).
    bool relinksRows = true;
    // The row actions offer to rename the file in place.
    bool renamesInPlace = false;

    // A row its batch takes (for a tool without Relink All: the one selected row).
    std::function<bool(const PicInfo&)> isReady;
    // A row its batch left a result in, done or failed.
    std::function<bool(const PicInfo&)> hasResult;
    // Its area of a row: the tab, the state texts and the controls shown,
    // the batch's results over them.
    std::function<void(const PicInfo&, const ToolsRowContext&, ToolsRowDisplay&)> showRow;
    // Writes a row action's note into the result text the row shows.
    std::function<void(PicInfo&, const QString&)> noteInRow;
};
