#include "tools/batch/ToolsBatchState.h"

#include "tools/ToolType.h"
#include "tools/link/LinkRowStatus.h"
#include "tools/rename/RenamePlan.h"
#include "tools/search/FileSearchRecords.h"

namespace {

// The word that ends a tool's count texts.
const char* countWord(long toolsType) {
    switch (toolsType) {
        case ToolTypeSwap:
            return "swap";
        case ToolTypeMove:
            return "move";
        case ToolTypeCopy:
            return "copy";
        case ToolTypeCollect:
            return "collect";
        case ToolTypeRename:
            return "rename";
        default:
            return "relink";
    }
}

QString countText(long count, const char* word) {
    const QLatin1String w(word);
    if (count <= 0) return QStringLiteral("No pictures to %1").arg(w);
    if (count == 1) return QStringLiteral("1 picture to %1").arg(w);
    return QStringLiteral("%1 pictures to %2").arg(count).arg(w);
}

}  // namespace

bool IsReadyRow(const PicInfo& row, long toolsType) {
    switch (toolsType) {
        case ToolTypeFindAllMissing:
            return row.search_foundStatus == SearchRowStatusFound;
        case ToolTypeSwap:
            return row.link_relinkStatus == LinkRowStatusSwapFound;
        case ToolTypeMove:
        case ToolTypeCopy:
        case ToolTypeCollect:
            return row.link_relinkStatus == LinkRowStatusReady;
        case ToolTypeRename:
            return row.rename_relinkStatus == RenameRunPlanned && row.renameType == RenameRowReady;
        default:
            return false;
    }
}

std::optional<int> FirstResultRow(const std::vector<PicInfo>& rows, long toolsType) {
    const auto hasResult = [toolsType](const PicInfo& row) {
        switch (toolsType) {
            case ToolTypeFindAllMissing:
            case ToolTypeFindOne:
                return row.search_foundStatus == SearchRowStatusRelinked ||
                       row.search_foundStatus == SearchRowStatusRelinkFailed;
            case ToolTypeSwap:
            case ToolTypeMove:
            case ToolTypeCopy:
            case ToolTypeCollect:
                return row.link_relinkStatus == LinkRowStatusDone || row.link_relinkStatus == LinkRowStatusFailed;
            case ToolTypeRename:
                return row.rename_relinkStatus == RenameRunRenamed || row.rename_relinkStatus == RenameRunFailed;
            default:
                return false;
        }
    };
    for (size_t i = 0; i < rows.size(); ++i)
        if (hasResult(rows[i])) return static_cast<int>(i);
    return std::nullopt;
}

ReadyCounts CountReadyRows(const std::vector<PicInfo>& rows, long toolsType, const ToolsSelection& selection) {
    ReadyCounts counts;
    if (toolsType == ToolTypeFindOne) {
        if (selection.pictureIDs.size() != 1 || !selection.searchResultSelected) return counts;
        const long id = *selection.pictureIDs.begin();
        for (const PicInfo& row : rows)
            if (row.pictureID == id && row.search_foundStatus == SearchRowStatusReady) counts.selected = 1;
        return counts;
    }
    for (const PicInfo& row : rows) {
        if (!IsReadyRow(row, toolsType)) continue;
        ++counts.all;
        if (selection.pictureIDs.contains(row.pictureID)) ++counts.selected;
    }
    return counts;
}

BatchButtonTitles BatchButtonTitlesFor(long toolsType) {
    const QString selectedMark = QStringLiteral(" \U00100062");
    auto titles = [&](const char* all, const char* selected) {
        return BatchButtonTitles{QString::fromUtf8(all), QString::fromUtf8(selected) + selectedMark};
    };
    switch (toolsType) {
        case ToolTypeFindAllMissing:
        case ToolTypeFindOne:
            return titles("Relink All", "Relink Selected");
        case ToolTypeSwap:
            return titles("Swap & Relink All", "Swap & Relink Selected");
        case ToolTypeMove:
            return titles("Move & Relink All", "Move & Relink Selected");
        case ToolTypeCopy:
            return titles("Copy & Relink All", "Copy & Relink Selected");
        case ToolTypeCollect:
            return titles("Collect All", "Collect Selected");
        case ToolTypeRename:
            return titles("Rename & Relink All", "Rename & Relink Selected");
        default:
            return {};
    }
}

QString ReadyCountText(long toolsType, long count) {
    return countText(count, countWord(toolsType));
}

BatchButtonsState ComputeBatchButtons(const std::vector<PicInfo>& rows, long toolsType,
                                      const ToolsSelection& selection) {
    BatchButtonsState state;
    if (!IsToolType(toolsType)) return state;
    state.known = true;
    state.titles = BatchButtonTitlesFor(toolsType);
    state.counts = CountReadyRows(rows, toolsType, selection);
    state.relinkAllEnabled = state.counts.all > 0;
    state.relinkSelectedEnabled = state.counts.selected > 0;
    // Find-one mode relinks the one selected row only.
    if (toolsType != ToolTypeFindOne) state.relinkAllCount = ReadyCountText(toolsType, state.counts.all);
    state.relinkSelectedCount = ReadyCountText(toolsType, state.counts.selected);
    state.showFoundLegends = toolsType == ToolTypeFindAllMissing && state.counts.all > 0;
    return state;
}

QString BatchEndText(long done, long failed, bool canceled) {
    if (canceled) {
        if (done == 0 && failed == 0) return QStringLiteral("Relinking canceled");
        return QStringLiteral("Relinking canceled: %1 done, %2 failed").arg(done).arg(failed);
    }
    if (done == 0 && failed == 0) return QStringLiteral("Nothing was relinked");
    if (failed == 0) return QStringLiteral("Relinking completed");
    if (done == 0) return QStringLiteral("Relinking failed: %1 failed").arg(failed);
    return QStringLiteral("Relinking completed: %1 done, %2 failed").arg(done).arg(failed);
}

QString RowFailureText(const QString& reason, long code) {
    return QStringLiteral("%1 (%2)").arg(reason).arg(code);
}
