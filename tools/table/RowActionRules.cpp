/*
 * Derives from a record's status and the active tool which row actions are available, and splits a
 * path into its chain of folders.
 */
#include "tools/table/RowActionRules.h"

#include <QDir>

bool RowCanBeRevealed(const PicInfo& record) {
    switch (record.pictureStatus) {
        case PictureStatusMissing:
        case PictureStatusEmbedded:
        case 8:
        case PictureStatusNoDiskFile:
            return false;
        default:
            return true;
    }
}

RowActionStates RowActionStatesFor(const PicInfo& record, const ToolMode* tool, bool canRenameInPlace) {
    RowActionStates states;
    states.revealEnabled = RowCanBeRevealed(record);
    states.updateEnabled =
        record.pictureStatus == PictureStatusMissing || record.pictureStatus == PictureStatusModified;
    states.renameVisible = tool && tool->renamesInPlace;
    states.renameEnabled = states.renameVisible && canRenameInPlace;
    return states;
}

QStringList FolderChainOf(const QString& path) {
    QStringList chain;
    if (path.isEmpty()) return chain;
    // Cleaning first removes doubled slashes and inner "..", so each cut gives a real parent.
    // "/jobs/links/a.tif" yields itself, "/jobs/links" and "/jobs"; the next cut leaves an empty
    // string and ends the loop.
    QString entry = QDir::cleanPath(path);
    while (!entry.isEmpty() && entry != u'/' && entry != u'.') {
        chain << entry;
        const qsizetype slash = entry.lastIndexOf(u'/');
        // A relative path ends here, at its first component.
        if (slash < 0) break;
        entry = entry.left(slash);
    }
    return chain;
}
