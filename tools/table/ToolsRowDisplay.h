#pragma once

// What one tools row shows, worked out from its record and the active tool:
// texts, colour roles and which controls are shown. The cell view resolves
// the roles for the light or dark look; nothing here touches a widget.

#include "core/PicInfo.h"
#include "tools/look/ToolsColorRole.h"
#include "tools/tool/ToolMode.h"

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

// The common part from the record, then the tool's area (none for no tool).
ToolsRowDisplay BuildToolsRowDisplay(const PicInfo& record, const ToolMode* mode, const ToolsRowContext& context = {});

// For the tools' areas of a row.
// The symbol that opens the found texts ("􀆅 Found – Ready to relink with:").
inline const QString kToolsFoundGlyph = QStringLiteral("\U00100185");
// A text shown, in the colour.
ToolsText ShownText(const QString& text, ToolsColorRole color = ToolsColorRole::Label, bool bold = false);
// A file or folder name as the rows show it (core/DirectionControls.h).
QString ShownName(const QString& name);
// "􀈖 %@" with the name of the folder that holds `path`, secondary.
ToolsText ParentFolderLine(const QString& path);
// A failed row's error field, shown even without a message.
void ShowRowFailure(ToolsRowDisplay& display, const QString& message);
// A done row's message is a note on the success ("2 instance(s) also
// relinked"), never drawn as a failure; none without a message.
void ShowRowNote(ToolsRowDisplay& display, const QString& message);
// A row whose file the tools leave alone says why, in red. A tool keeps the
// three states (not a picture file, in a system folder, in a hidden folder)
// in this order from `first` on; false for any other state.
bool ShowLeftAloneState(long state, long first, ToolsRowDisplay& display);
