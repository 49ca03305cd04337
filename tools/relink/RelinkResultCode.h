#pragma once
// The relink result codes and their texts. 0 is success; any other value is
// a failure. The host's own 32- and 16-bit results pass through unchanged
// (sign-extended); the program's own codes are these.
#include <QString>

using RelinkResultCode = long;

inline constexpr RelinkResultCode kRelinkNoNewPath = -10000;
inline constexpr RelinkResultCode kRelinkNoDiskFile = -10900;
inline constexpr RelinkResultCode kRelinkNoHostString = -11000;
// The host accepted the import but the picture it now links is missing
// (the file vanished between the choice and the import).
inline constexpr RelinkResultCode kRelinkNewFileMissing = -11001;
// Move and copy (-12000, -12001) and rename (-15000) keep their codes
// beside their steps (FileTransfer.h, RenameFileStep.h).

namespace RelinkTexts {
inline QString noNewPath(const QString& fileName) {
    return QStringLiteral("No new path for '%1'.").arg(fileName);
}
inline QString cannotRelink(const QString& fileName) {
    return QStringLiteral("Cannot relink '%1'.").arg(fileName);
}
inline QString importFailed() {
    return QStringLiteral("Import failed.");
}
// The file chosen is no longer there.
inline QString newFileGone(const QString& fileName) {
    return QStringLiteral("The file \u201C%1\u201D is gone: it was moved or deleted.").arg(fileName);
}
inline QString instancesAlsoRelinked(long count) {
    return QStringLiteral("%1 instance(s) also relinked").arg(count);
}
// Some boxes that shared the old file did not follow; `stillOld` names them.
inline QString someInstancesRelinked(long relinked, long of, const QString& stillOld) {
    return QStringLiteral("%1 of %2 instances relinked; still linked to the old file: %3")
        .arg(relinked)
        .arg(of)
        .arg(stillOld);
}
// Boxes of the project's other layouts that linked a moved or renamed file.
inline QString otherLayoutBoxesAlsoRelinked(long count) {
    return QStringLiteral("%1 box(es) in other layouts also relinked").arg(count);
}
inline QString someOtherLayoutBoxesRelinked(long relinked, long of, const QString& stillOld) {
    return QStringLiteral("%1 of %2 boxes in other layouts relinked; still linked to the old file: %3")
        .arg(relinked)
        .arg(of)
        .arg(stillOld);
}
inline QString layoutsNotReached(const QString& layouts) {
    return QStringLiteral("boxes in layouts %1 could not be checked").arg(layouts);
}
}  // namespace RelinkTexts
