/*
 * Turns the table's rows, the active tool and the selection into a plain value that the button
 * strip can show, and words the result of a batch. ComputeBatchButtons draws enabling, count texts
 * and legends from a single CountReadyRows pass, so they agree with each other. Nothing is kept
 * between calls.
 */
#include "tools/batch/ToolsBatchState.h"

namespace {

// "No pictures to relink", "1 picture to swap", "%ld pictures to move" …
QString countText(long count, const QString& word) {
    if (count <= 0) return QStringLiteral("No pictures to %1").arg(word);
    if (count == 1) return QStringLiteral("1 picture to %1").arg(word);
    return QStringLiteral("%1 pictures to %2").arg(count).arg(word);
}

}  // namespace

std::optional<int> FirstResultRow(const std::vector<PicInfo>& rows, const ToolMode* mode) {
    // A tool may come without a hasResult test, so it is checked before the loop calls it.
    if (!mode || !mode->hasResult) return std::nullopt;
    for (size_t i = 0; i < rows.size(); ++i)
        if (mode->hasResult(rows[i])) return static_cast<int>(i);
    return std::nullopt;
}

ReadyCounts CountReadyRows(const std::vector<PicInfo>& rows, const ToolMode& mode, const ToolsSelection& selection) {
    ReadyCounts counts;
    if (!mode.isReady) return counts;
    if (!mode.hasRelinkAll) {
        // The size test runs first, so begin() below is never read from an empty set. Two selected
        // rows, or one row with no search result selected, leave both counts at 0.
        if (selection.pictureIDs.size() != 1 || !selection.searchResultSelected) return counts;
        const long id = *selection.pictureIDs.begin();
        // Only `selected` is set here. `all` stays 0, which keeps Relink All disabled and the
        // legends hidden for such a tool.
        for (const PicInfo& row : rows)
            if (row.pictureID == id && mode.isReady(row)) counts.selected = 1;
        return counts;
    }
    for (const PicInfo& row : rows) {
        if (!mode.isReady(row)) continue;
        ++counts.all;
        if (selection.pictureIDs.contains(row.pictureID)) ++counts.selected;
    }
    return counts;
}

BatchButtonsState ComputeBatchButtons(const std::vector<PicInfo>& rows, const ToolMode* mode,
                                      const ToolsSelection& selection) {
    BatchButtonsState state;
    if (!mode) return state;
    state.known = true;
    state.titles = {mode->relinkAllTitle, mode->relinkSelectedTitle + QStringLiteral(" \U00100062")};
    state.counts = CountReadyRows(rows, *mode, selection);
    state.relinkAllEnabled = state.counts.all > 0;
    state.relinkSelectedEnabled = state.counts.selected > 0;
    // A tool without Relink All relinks the one selected row only.
    if (mode->hasRelinkAll) state.relinkAllCount = countText(state.counts.all, mode->countWord);
    state.relinkSelectedCount = countText(state.counts.selected, mode->countWord);
    state.showFoundLegends = mode->showsFoundLegends && state.counts.all > 0;
    return state;
}

QString BatchEndText(long done, long failed, bool canceled) {
    if (canceled) {
        if (done == 0 && failed == 0) return QStringLiteral("Relinking canceled");
        return QStringLiteral("Relinking canceled: %1 done, %2 failed").arg(done).arg(failed);
    }
    if (done == 0 && failed == 0) return QStringLiteral("Nothing was relinked");
    // For a batch that was not canceled, 3 done and 0 failed give "Relinking completed", 0 and 2
    // give "Relinking failed: 2 failed", and 3 and 2 give "Relinking completed: 3 done, 2 failed".
    if (failed == 0) return QStringLiteral("Relinking completed");
    if (done == 0) return QStringLiteral("Relinking failed: %1 failed").arg(failed);
    return QStringLiteral("Relinking completed: %1 done, %2 failed").arg(done).arg(failed);
}

QString RowFailureText(const QString& reason, long code) {
    return QStringLiteral("%1 (%2)").arg(reason).arg(code);
}
