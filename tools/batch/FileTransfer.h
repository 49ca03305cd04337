#pragma once

// The per-file step of the move, copy and collect tools: one linked file into
// the destination folder, never losing a file on the way.
//
// - Nothing is ever overwritten in place: a copy is written to a hidden
//   temporary file beside the target and renamed into place without
//   replacing; with replaceExisting it takes the previous file's place in
//   one atomic exchange, after which the previous file is removed. Where the
//   file system cannot exchange, the previous file is first moved aside
//   under a name that records its own (RecoverTransferLeftovers puts it back
//   after a crash) and put back if the new one cannot be placed.
// - A move on one device is a no-replace rename. Across devices (and for a
//   symbolic link, whose data is what the picture needs) it is a copy whose
//   size is verified and synced; the source is removed only after the
//   complete copy is in place and only while it is unchanged since it was
//   copied (otherwise both are kept): it leaves its name first, so a program
//   opening it by name can no longer write to it, is checked once more and
//   removed; the copy is taken back if the source cannot be removed. (Only
//   a program that already had the source open and writes to it between
//   that last check and the removal, or through that same open file later,
//   writes where the copy does not see it.)
// - The user.* extended attributes travel with a copy; permission bits and
//   times as far as the destination volume can hold them.
// - "Same folder" is decided by device and inode, so a symbolic link to the
//   source folder is refused like the folder itself.
//
// No interface and no host calls: safe on the batch's background loop. The
// caller relinks the picture to `newPath` (move and copy) on success.

#include "platform/Result.h"

#include <QString>

#include <functional>

// Failure codes besides the file system's errno values.
inline constexpr long kTransferSameFolder = -12000;
inline constexpr long kTransferCannotRemovePrevious = -12001;
// A file of that name is already in the destination folder.
inline constexpr long kTransferFileExists = 516;

struct TransferredFile {
    QString newPath;  // where the file now is
    QString note;     // what the destination could not keep, if anything
};

// Points between the steps where an interruption matters. Tests pass a hook
// to act there (edit the source, end the process); the product passes none.
enum class TransferStep {
    CopyPlaced,         // a move's copy is in place, the source not yet removed
    SourceSetAside,     // a move's copy is in place, the source off its name, not yet removed
    PreviousSetAside,   // the previous file is aside, the new one not yet placed
    PreviousExchanged,  // the new file is in place, the previous one not yet removed
    NameClaimed         // an empty file holds the name the new one is renamed onto
};
using TransferStepHook = std::function<void(TransferStep)>;

// Moves `filePath` into `folder` under its own name; never replaces.
Result<TransferredFile> moveAFile(const QString& filePath, const QString& folder, const TransferStepHook& hook = {});

// Copies `filePath` into `folder` under its own name (copy and collect). With
// replaceExisting (`linkReplaceExistingFiles`) a previous file of that name
// is replaced, a folder of that name never is.
Result<TransferredFile> copyAFile(const QString& filePath, const QString& folder, bool replaceExisting,
                                  const TransferStepHook& hook = {});

// The step of a `linkManagementType`: 0 move, 1 copy, 2 collect (a copy whose
// link the caller leaves alone). Move ignores replaceExisting. Only a picture
// file outside the system's and the home's hidden folders is taken, and only
// into a folder that is neither (platform/FileStepGuard); anything else fails
// with EPERM before the disk is touched.
Result<TransferredFile> transferAFile(long linkManagementType, const QString& filePath, const QString& folder,
                                      bool replaceExisting, const TransferStepHook& hook = {});
