#pragma once

// The batch of the link tools: swap (relink each found row to its file),
// move and copy (take each file into the destination folder, then relink),
// collect (copy, no relink).
//
// Threads. The main thread takes the rows and settings the batch needs
// (LinkBatchRowsFrom, LinkBatchOptionsFrom) and starts the job. The job does
// the file steps on its worker and every relink on the main thread, in row
// order, through PictureRelinker; each row's outcome goes back by pictureID
// to a sink on the main thread, where alone the tools rows change.
//
// Safety. A file step and its relink are one unit: cancel stops before the
// next row, never between them. A moved file whose relink fails is moved
// back without replacing anything; when even that fails, the row says where
// the file now is. A collected file is always reported. The file steps
// (transferAFile) and the swap's relink take only files the tools may
// touch (platform/FileStepGuard), checked again as each row starts. Each
// step is in the batch's journal before its file is touched (a swap's once
// its box is relinked), so that the links it made survive until the layout
// is saved.

#include "core/PicInfo.h"
#include "core/settings/LumoraGlobals.h"
#include "platform/Job.h"
#include "tools/batch/BatchJournal.h"
#include "tools/batch/FileTransfer.h"
#include "tools/relink/PictureRelinker.h"
#include "tools/tool/ToolType.h"

#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct LinkBatchRow {
    long pictureID = 0;
    QString filePath;      // the linked file (move, copy, collect)
    QString swapFilePath;  // the file found by the swap scan
};

// The rows the batch handles, in row order: swap rows found with a file
// (state 8), or ready move/copy/collect rows (state 0). With `selectedRows`
// (tools-table row indexes) only those rows.
QList<LinkBatchRow> LinkBatchRowsFrom(const std::vector<PicInfo>& rows, long count, ToolType toolsType,
                                      const std::optional<QSet<long>>& selectedRows = std::nullopt);

using FileTransferStep = std::function<Result<TransferredFile>(long linkManagementType, const QString& filePath,
                                                               const QString& folder, bool replaceExisting)>;

struct LinkBatchOptions {
    ToolType toolsType{};  // ToolTypeSwap … ToolTypeCollect
    QString destinationFolder;
    bool replaceExisting = false;
    // The batch's journal (null: none): each step is written there before
    // its file is touched (copy and collect: with the next rows' steps, one
    // flush for many); a swap's once its box is relinked. The batch's end is
    // written last; the journal stays until the layout is saved.
    std::shared_ptr<BatchJournal> journal;
    // Breathing time for the host between relinks: the next relink waits
    // for it, the next file step does not.
    std::chrono::milliseconds pauseAfterRelink{10};
    // The file step (and the move back of a failed relink); tests inject faults.
    FileTransferStep transfer = [](long type, const QString& path, const QString& folder, bool replace) {
        return transferAFile(type, path, folder, replace);
    };
};

// `toolsType`, `linkDestFolderPath` and `linkReplaceExistingFiles`.
LinkBatchOptions LinkBatchOptionsFrom(const PreferencesSnapshot& preferences);

// A row whose file step and relink worked.
struct LinkedFile {
    // The relink note ("%ld instance(s) also relinked") with what a copy
    // could not keep, or empty.
    QString note;
    // False for a collection, which relinks nothing.
    bool boxRelinked = false;
};

struct LinkRowOutcome {
    long pictureID = 0;
    // A failure's message is the row's text: "%@ (%ld)" with the reason and
    // its code, and what became of the file.
    Result<LinkedFile> step = LinkedFile{};
    // Where the picture's file is now: the relinked path, the collected
    // copy, or the file's place after a failure.
    QString filePath;

    // LinkRowStatusDone or LinkRowStatusFailed.
    long rowStatus() const;
    // `link_relinkErrorMessage`: the note, or the failure's text.
    QString rowMessage() const;
    bool boxRelinked() const { return step.ok() && step.value().boxRelinked; }
};

struct LinkBatchSummary {
    ToolType toolsType{};
    long relinked = 0;  // or collected
    long failed = 0;
    long processed = 0;
    bool canceled = false;
};

// Main thread. Outcomes arrive in row order; the summary after all of them.
class LinkBatchSink {
public:
    virtual ~LinkBatchSink() = default;
    virtual void applyLinkRowOutcome(const LinkRowOutcome& outcome) = 0;
    virtual void linkBatchEnded(const LinkBatchSummary& summary) = 0;
};

// `relinker` and `sink` live on the main thread and must outlive the job.
std::unique_ptr<Job> CreateLinkBatchJob(QList<LinkBatchRow> rows, LinkBatchOptions options, PictureRelinker& relinker,
                                        LinkBatchSink& sink);

// The progress display: due every 5 rows and at the last; the text
// "Relinking… %ld%%" with the share rounded half away from zero.
