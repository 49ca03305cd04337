/*
 * Fills the search part of a tools row from the picture's record, for locate mode and for find-one
 * mode. Each of the two entry points sets the tab, lets its mode's helper write status, folder,
 * path and choices, and then lets the relink result write over that. The helpers only set what
 * their state needs, so whatever they leave alone keeps the value the display came in with. The
 * record and context are read and not changed.
 */
#include "tools/search/SearchRowDisplay.h"

#include "tools/search/FileSearchRecords.h"

#include <QFileInfo>

namespace {

using Role = ToolsColorRole;

// Count, list and arrows are filled before the index is checked, so a row with no valid shown
// candidate still offers its choices.
void showCandidates(const PicInfo& r, ToolsRowDisplay& d) {
    const long n = r.search_FoundList.size();
    const long k = r.search_foundShownIndex;
    d.dividerVisible = true;
    d.toolStatus.visible = true;
    d.navigationVisible = true;
    // With n = 3, index 0 enables only next and index 2 only previous. Index -1 also enables next,
    // since 0 < 3, while an empty list disables both.
    d.previousEnabled = k > 0;
    d.nextEnabled = k + 1 < n;
    d.foundCount = ShownText(QStringLiteral("%1 found").arg(n));
    for (const FoundCandidate& candidate : r.search_FoundList) d.choices.append(FoundChoiceFor(candidate));
    d.choicesVisible = true;
    // This check guards the list access below; without it an index of -1 or n would read outside
    // the list.
    if (k < 0 || k >= n) return;
    d.shownChoice = k;
    const QString path = r.search_FoundList[k].foundFilePath;
    if (path.isEmpty()) return;
    d.toolStatus =
        ShownText(QStringLiteral("%1 Found \u2013 Ready to relink with:").arg(kToolsFoundGlyph), Role::Green, true);
    d.pathButtonVisible = true;
    d.foundFolder = ParentFolderLine(path);
    d.foundPath = path;
}

void fillLocate(const PicInfo& r, ToolsRowDisplay& d) {
    switch (r.search_foundStatus) {
        case SearchRowStatusReady:
            d.toolStatus = ShownText(QStringLiteral("Ready to locate"));
            break;
        case SearchRowStatusNoSearchPlace:
            d.toolStatus = ShownText(QStringLiteral("No search folder"), Role::Red);
            break;
        case SearchRowStatusNotMissing:
            d.toolStatus = ShownText(QStringLiteral("N/A"), Role::Secondary);
            break;
        case SearchRowStatusSearching:
            // The blank text replaces the earlier status, so a picture that isn't missing shows
            // neither words nor spinner during a search.
            d.toolStatus = ShownText(QString());
            if (r.pictureStatus == PictureStatusMissing) {
                d.toolStatus.text = QStringLiteral("Searching\u2026");
                d.spinning = true;
            }
            break;
        case SearchRowStatusFound:
            showCandidates(r, d);
            break;
        case SearchRowStatusNotFound:
            d.toolStatus = ShownText(QStringLiteral("\u274C Not Found"), Role::Red);
            break;
        // The relink statuses end up here; showRelinkResult writes their text afterwards.
        default:
            break;
    }
}

void fillFindOne(const PicInfo& r, const ToolsRowContext& c, ToolsRowDisplay& d) {
    if (r.search_foundStatus == SearchRowStatusNoSearchPlace) {
        d.toolStatus = ShownText(QStringLiteral("No search folder"), Role::Red);
        return;
    }
    // From here on the row is ready, and each check that fails leaves the last status written
    // standing.
    if (r.search_foundStatus != SearchRowStatusReady) return;
    d.toolStatus = ShownText(QStringLiteral("Can be relinked to any found file"), Role::Secondary);
    // The panel's result is offered to a row only when it is the single selected one; other ready
    // rows keep the general text.
    if (!c.isSingleSelectedRow) return;
    if (!c.searchResultSelected) {
        d.foundFolder = ShownText(QStringLiteral("<< Search for a file on the left sidebar"), Role::Secondary);
        return;
    }
    const QString& path = c.selectedResultPath;
    if (path.isEmpty()) return;
    d.toolStatus = ShownText(QStringLiteral("%1 Ready to relink with:").arg(kToolsFoundGlyph), Role::Green, true);
    d.pathButtonVisible = true;
    d.foundFolder = ParentFolderLine(path);
    d.foundPath = path;
    // The chosen result becomes a list of one, so index 0 is its only valid choice. It has no
    // symbol name because no match type is looked at here.
    d.choices = {ToolsFoundChoice{ShownName(QFileInfo(path).fileName()), QString(), Role::Green}};
    d.shownChoice = 0;
    d.choicesVisible = true;
}

// The relink's result, over whatever the mode showed.
void showRelinkResult(const PicInfo& r, ToolsRowDisplay& d) {
    if (r.search_foundStatus == SearchRowStatusRelinkFailed) {
        d.toolStatus = ShownText(QStringLiteral("\u274C Relinking Failed"), Role::Red);
        ShowRowFailure(d, r.search_foundRelinkErrorMessage);
    } else if (r.search_foundStatus == SearchRowStatusRelinked) {
        d.toolStatus = ShownText(QStringLiteral("\u2705 Relinked"), Role::Green);
        // The error message field is read after a success too, and is then shown as a note instead
        // of a failure.
        ShowRowNote(d, r.search_foundRelinkErrorMessage);
    }
}

}  // namespace

void ShowLocateRow(const PicInfo& record, const ToolsRowContext&, ToolsRowDisplay& display) {
    display.tab = ToolsRowTab::Search;
    fillLocate(record, display);
    showRelinkResult(record, display);
}

void ShowFindOneRow(const PicInfo& record, const ToolsRowContext& context, ToolsRowDisplay& display) {
    display.tab = ToolsRowTab::Search;
    fillFindOne(record, context, display);
    showRelinkResult(record, display);
}

ToolsFoundChoice FoundChoiceFor(const FoundCandidate& candidate) {
    ToolsFoundChoice choice;
    choice.title = ShownName(QFileInfo(candidate.foundFilePath).fileName());
    const long t = candidate.foundMatchType;
    if (t == 1) {
        choice.symbolName = QStringLiteral("checkmark.circle");
        choice.symbolColor = Role::Green;
    } else if (t == 2) {
        choice.symbolName = QStringLiteral("checkmark.seal");
        choice.symbolColor = Role::Orange;
    } else {
        // Type 3 gives "3.circle" and 100 still gives "100.circle", but 101 gives "1.circle" and
        // 102 "2.circle".
        choice.symbolName = QStringLiteral("%1.circle").arg(t < 101 ? t : t - 100);
        choice.symbolColor = Role::Accent;
    }
    return choice;
}
