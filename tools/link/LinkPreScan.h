#pragma once

// The pre-scan of the move, copy and collect tools: which rows the batch
// would take and why the others would not (`link_relinkStatus` 0-7, and
// 15-18 for the files and destinations the tools leave alone).
//
// Pure over the rows and the settings, apart from looking at the files the
// rows name and the destination folder's contents; main thread (it writes
// the rows it is given).

#include "core/PicInfo.h"
#include "core/settings/LumoraGlobals.h"
#include "platform/FolderCase.h"
#include "tools/tool/ToolType.h"

#include <QString>

#include <vector>

struct LinkPreScanSettings {
    ToolType toolsType{};  // ToolTypeMove, ToolTypeCopy or ToolTypeCollect
    bool destinationChosen = false;
    QString destinationPath;
    bool excludeImagesInFolder = false;
    bool exclusionFolderChosen = false;
    QString exclusionFolderPath;
    bool excludeImagesWithExtension = false;
    QString excludedExtensionText;
    bool replaceExisting = false;
    // How the destination folder compares names; Unknown counts names that
    // differ only in case as the same.
    FolderCase destinationCase = FolderCase::Unknown;
    // The destination lies in a system or hidden folder.
    bool destinationProtected = false;
};

// The settings of the pre-scan from the preferences; the destination's case
// rule and whether it is protected are probed on the folder itself (a chosen
// folder only).
LinkPreScanSettings LinkPreScanSettingsFrom(const PreferencesSnapshot& preferences);

// The state of every row among the first `count` that is not a no-disk-file
// or missing row (1, 2), in row order:
//   3 no destination, 4 exclusion switch on without a folder, 18 the
//   destination is protected, 15-17 a file the tools leave alone (not a
//   picture, in a system or a hidden folder), 5 a duplicate would be
//   created, 6 inside the exclusion folder, 7 excluded by extension, 0 ready.
// A duplicate is a name an earlier ready row already claims in the
// destination, or a file already there that the tool may not replace. A
// file there that another row of the list links to is never replaced, even
// with replacing on: that picture would show the other file's content.
void ScanForLinkOperation(std::vector<PicInfo>& rows, long count, const LinkPreScanSettings& settings);
