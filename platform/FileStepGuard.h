#pragma once

// Which files the file tools (move, copy, collect, swap, rename) may touch: a
// regular file that reads as a picture, outside the protected places of
// platform/ProtectedPlaces, judged both by the path it is named by and by
// the real path that path resolves to, so a link cannot lead a step into a
// protected place. A project file is outside input: its boxes may name any
// file at all.
//
// The tools ask before anything moves (the rows say why a file is left
// alone) and each file step asks again as it starts. Safe on any thread.

#include "platform/Result.h"

#include <QString>

namespace platform {

enum class FileStepRefusal {
    None,
    NotAPictureFile,  // not a regular file, or not a picture by its name or content
    InSystemFolder,
    InHiddenFolder,
};

// The refusal for the file at the absolute `path` (any other path is no
// picture file). A path that names nothing is judged by its place only: the
// step itself then says it is missing.
FileStepRefusal FileStepRefusalFor(const QString& path);

// The refusal for putting files into `folder` (None, InSystemFolder or
// InHiddenFolder).
FileStepRefusal DestinationRefusalFor(const QString& folder);

// The reason as a row shows it: "Not a picture file", "In a system folder",
// "In a hidden folder"; empty for None.
QString FileStepRefusalText(FileStepRefusal refusal);

// The step's own check: success, or an EPERM failure saying why the file
// (or the destination) was left alone.
Result<void> CheckFileStep(const QString& path);
Result<void> CheckDestinationFolder(const QString& folder);

}  // namespace platform
