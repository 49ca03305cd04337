#pragma once

// The swap scan: walks the swap folder on a worker and marks every tools
// row that a file there stands for (same name, or by the name rules) as
// found, or as its own file.
//
// The scan reads only its request, a copy of the rows and the settings taken
// on the main thread; it hands each row's result back by pictureID to a
// sink on the main thread, where alone the tools rows change.

#include "core/PicInfo.h"
#include "core/settings/LumoraGlobals.h"
#include "platform/Job.h"
#include "tools/link/SwapNameRules.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

struct SwapFolder {
    QString folder;  // empty: no usable folder
    bool recursive = true;

    bool operator==(const SwapFolder&) const = default;
};

// The folder of `swapFolderType`: 0 the folder of the project file (when it
// names an existing file), 1 the chosen custom folder.
SwapFolder SwapFolderFor(const PreferencesSnapshot& preferences, const QString& projectPath);

// The swap tool's pre-scan: every row ready to scan (0), without a swap
// folder (12), or with a file on disk that the tools leave alone (15-17).
void PreScanSwapRows(std::vector<PicInfo>& rows, long count, bool folderUsable);

struct SwapScanRow {
    long pictureID = 0;
    QString filePath;
    QString fileName;
};
// The rows to scan for: all but those left alone, which keep their state.
QList<SwapScanRow> SwapScanRowsFrom(const std::vector<PicInfo>& rows, long count);

struct SwapScanRequest {
    SwapFolder place;
    SwapNameRules rules;
    QList<SwapScanRow> rows;
};

struct SwapRowResult {
    long pictureID = 0;
    long status = 0;  // LinkRowStatus: 8 found, 9 its own file, 10 not found, 12 no swap folder
    QString swapFilePath;

    bool operator==(const SwapRowResult&) const = default;
};

struct SwapScanEnd {
    bool canceled = false;
    bool folderScanned = false;  // false when the folder was unusable or unreadable
};

// "􀆄 Canceled", "􀆅 Completed", or "No folder scanned".
QString SwapScanStatusText(const SwapScanEnd& end);

// Main thread. A row's results arrive in the order the scan decided them;
// the last one a row gets is its state. The end comes after every result.
class SwapScanSink {
public:
    virtual ~SwapScanSink() = default;
    virtual void applySwapRowResult(const SwapRowResult& result) = 0;
    virtual void swapScanEnded(const SwapScanEnd& end) = 0;
};

// A job that scans once started; `sink` must outlive it. Cancel ends the
// walk: rows not found by then end at 10.
//
// Which file a row gets does not depend on the order the folder lists its
// files: the first file found by name wins, and meeting the row's own file
// (9) never takes a found file (8) from it. A file the tools leave alone
// (not a picture, in a system or hidden folder) is never found.
std::unique_ptr<Job> CreateSwapScanJob(SwapScanRequest request, SwapScanSink& sink);
