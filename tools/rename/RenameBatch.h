#pragma once

// The rename batch: gives each ready picture file of the tools list its
// planned name and relinks its box, then saves the host document.
//
// The main thread takes a snapshot of the ready rows (copies), so the batch
// never reads the live list. The work runs as a Job: each file is renamed
// on the worker without replacing anything, and its relink follows at once
// on the main thread; a failed relink renames the file back. Cancel is
// honoured between files only, never between a rename and its relink.
//
// The plan lets a row take a name that an earlier row frees; should that
// earlier rename fail, the later one fails too (516) instead of replacing the
// file. Rows may also come in an order where a name is freed only later, or
// in a cycle (a swap): the batch runs the freeing row first, and breaks a
// cycle by parking one file under a hidden name (its box follows it there)
// until its name is free. Cancel waits until no file is parked.
//
// Each step is written to the batch's journal first (the steps of the next
// rows go with it, one flush for several files); a step that cannot be
// written is not taken, and the batch stops there.

#include "core/PicInfo.h"
#include "platform/Job.h"
#include "tools/batch/BatchJournal.h"
#include "tools/batch/DocumentSaver.h"
#include "tools/relink/PictureRelinker.h"
#include "tools/rename/RenameFileStep.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct RenameBatchSummary {
    qint64 renamed = 0;
    qint64 failed = 0;
    bool canceled = false;
    Result<void> save;  // the document save after the batch
};

struct RenameBatch {
    std::vector<PicInfo> rows;  // the snapshot, in plan order
    // Both outlive the job; called on the main thread only.
    PictureRelinker* relinker = nullptr;
    DocumentSaver* saver = nullptr;
    FolderCaseLookup folderCase;  // null: probe the folder
    // Where each step is written before it runs (null: no journal); removed
    // once the document is saved.
    std::shared_ptr<BatchJournal> journal;
    // Main thread, in order: each row's result, then the summary.
    std::function<void(const RenameRowResult&)> rowFinished;
    std::function<void(const RenameBatchSummary&)> batchFinished;
};

// The caution shown when the batch may not start.
QString RenameBatchConsentCaution();

// Main thread: copies of the rows a batch renames: the ready rows among
// [0, count) of `toolsList`, only those in `selectedRows` when one is given
// (an empty selection renames nothing).
std::vector<PicInfo> SnapshotRenameRows(const std::vector<PicInfo>& toolsList, long count,
                                        const std::optional<QSet<long>>& selectedRows);

// The job of a batch, not yet started; without the user's consent to saving
// (`renameConsentAgreed`), a failure with the caution text. The job's
// result is the save's.
Result<std::unique_ptr<Job>> MakeRenameBatchJob(bool consentAgreed, RenameBatch batch);
