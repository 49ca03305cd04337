#pragma once

// The link tools (swap, move, copy, collect) and the states their engines
// write into a tools row's `link_relinkStatus`.

#include <QString>

enum LinkRowStatus : long {
    LinkRowStatusReady = 0,  // move, copy, collect
    LinkRowStatusNoDiskFile = 1,
    LinkRowStatusMissing = 2,
    LinkRowStatusNoDestination = 3,
    LinkRowStatusNoExclusionFolder = 4,
    LinkRowStatusDuplicate = 5,
    LinkRowStatusInsideExclusionFolder = 6,
    LinkRowStatusExcludedByExtension = 7,
    LinkRowStatusSwapFound = 8,
    LinkRowStatusSwapSameFile = 9,
    LinkRowStatusSwapNotFound = 10,
    LinkRowStatusSwapScanning = 11,
    LinkRowStatusNoSwapFolder = 12,
    LinkRowStatusDone = 13,
    LinkRowStatusFailed = 14,
    // Files the tools leave alone (platform/FileStepGuard), every tool.
    LinkRowStatusNotAPictureFile = 15,
    LinkRowStatusInSystemFolder = 16,
    LinkRowStatusInHiddenFolder = 17,
    // Move, copy, collect: the destination is a system or hidden folder.
    LinkRowStatusProtectedDestination = 18,
};

// The state of a row whose file the tools leave alone (15-17), or
// LinkRowStatusReady when they may touch it.
long LinkRowStatusForFile(const QString& filePath);
// The state is one of those (15-17).
bool IsLeftAloneLinkStatus(long status);
