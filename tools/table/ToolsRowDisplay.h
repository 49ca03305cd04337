#pragma once

// What one tools row shows, worked out from its record and the active tool:
// texts, colour roles and which controls are shown. The cell view resolves
// the roles for the light or dark look; nothing here touches a widget.

#include "core/PicInfo.h"
#include "tools/look/ToolsColorRole.h"

#include <QList>
#include <QString>

struct ToolsText {
    QString text;
    ToolsColorRole color = ToolsColorRole::Label;
    bool bold = false;
    bool visible = false;

    bool operator==(const ToolsText&) const = default;
};

// One choice of the found-file pop-up.
struct ToolsFoundChoice {
    QString title;  // the file name
    QString symbolName;
    ToolsColorRole symbolColor = ToolsColorRole::Accent;

    bool operator==(const ToolsFoundChoice&) const = default;
};

// The tab of the row's tool area.
enum class ToolsRowTab { None = -1, Search = 0, Link = 1, Rename = 2 };

struct ToolsRowDisplay {
    // Common part.
    QString fileName;
    ToolsText status;  // the picture's status
    bool revealEnabled = true;
    QString pageText;
    QString imageInfoText;
    QString occurrencesText;  // italic when not empty

    // Tool area.
    ToolsRowTab tab = ToolsRowTab::None;
    ToolsText toolStatus;
    bool spinning = false;
    ToolsText error;
    // Found file (search candidate, find-one result, swap file).
    QString foundPath;  // the icon's picture and tool tip; empty: no icon
    bool pathButtonVisible = false;
    ToolsText foundFileName;  // link tab only
    ToolsText foundFolder;
    // Search candidates.
    bool dividerVisible = false;
    bool navigationVisible = false;
    bool previousEnabled = false;
    bool nextEnabled = false;
    ToolsText foundCount;
    QList<ToolsFoundChoice> choices;
    long shownChoice = -1;
    bool choicesVisible = false;
    // Rename.
    ToolsText renamedName;  // monospaced 14 points
    bool renameIconVisible = false;

    bool operator==(const ToolsRowDisplay&) const = default;
};

// What the row display needs beyond the record (find-one mode).
struct ToolsRowContext {
    bool isSingleSelectedRow = false;   // this row is the one selected row
    bool searchResultSelected = false;  // a result is selected in the search panel
    QString selectedResultPath;         // its path, when the panel gives one
};

ToolsRowDisplay BuildToolsRowDisplay(const PicInfo& record, long toolsType, const ToolsRowContext& context = {});

// The found-file pop-up's symbol for a match type: 1 "checkmark.circle"
// green, 2 "checkmark.seal" orange, else "%ld.circle" (t, or t - 100 from
// 101 on) in the accent colour.
ToolsFoundChoice FoundChoiceFor(const FoundCandidate& candidate);
