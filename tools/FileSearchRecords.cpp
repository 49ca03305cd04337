/*
 * Keeps the entries for missing pictures in step with the rows that show them. A search starts by
 * making one entry for each missing row and resetting that row; candidates are then recorded in
 * entry and row together, and the end of a folder settles statuses and sorts the candidates.
 * Entries refer to rows by position, which RowForEntry checks again. The remaining functions are
 * the file name, date and path tests that narrow a search.
 */
#include "tools/FileSearchRecords.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

QList<MissingImageEntry> BuildMissingImageEntries(std::vector<PicInfo>& rows, long count) {
    QList<MissingImageEntry> entries;
    const long n = std::min<long>(count, static_cast<long>(rows.size()));
    for (long i = 0; i < n; ++i) {
        PicInfo& row = rows[i];
        if (row.pictureStatus != PictureStatusMissing) continue;
        entries.append({row.fileNameString, i, row.filePathString, 0, false});
        row.search_FoundList.clear();
        row.search_foundStatus = SearchRowStatusSearching;
        row.search_foundShownIndex = 0;
    }
    return entries;
}

// Gives null when the position is out of range or the row there now has another path, as after
// rows were removed or reordered, so a finding can't land on a different picture.
PicInfo* RowForEntry(const MissingImageEntry& entry, std::vector<PicInfo>& rows, long count) {
    const long n = std::min<long>(count, static_cast<long>(rows.size()));
    if (entry.index < 0 || entry.index >= n) return nullptr;
    PicInfo& row = rows[entry.index];
    return row.filePathString == entry.filePath ? &row : nullptr;
}

bool RecordFoundCandidate(MissingImageEntry& entry, PicInfo& row, const QString& path, long score) {
    // At the limit both entry and row stay untouched, which keeps the count equal to what was
    // appended.
    if (entry.totalFoundCount >= kMaxFoundCandidates) return false;
    row.search_foundStatus = SearchRowStatusFound;
    row.search_FoundList.append({path, score});
    ++entry.totalFoundCount;
    return true;
}

void FinishSearchedFolder(const QList<MissingImageEntry>& entries, std::vector<PicInfo>& rows, long count) {
    for (const MissingImageEntry& entry : entries) {
        PicInfo* row = RowForEntry(entry, rows, count);
        if (!row) continue;
        if (entry.totalFoundCount == 0) {
            // Not final: a candidate from a later folder sets the row back to found.
            row->search_foundStatus = SearchRowStatusNotFound;
            continue;
        }
        // The lowest foundMatchType comes first, and equal ones keep the order in which they were
        // found.
        std::stable_sort(
            row->search_FoundList.begin(), row->search_FoundList.end(),
            [](const FoundCandidate& a, const FoundCandidate& b) { return a.foundMatchType < b.foundMatchType; });
    }
}

bool IsImageFileName(const QString& fileName) {
    static const QSet<QString> extensions = {
        "jpg", "jpeg", "png", "gif",  "bmp", "tif", "tiff", "ico", "heic", "heif", "webp", "pct",  "pict",
        "pcx", "dcs",  "sct", "qtif", "pdf", "ai",  "eps",  "svg", "wmf",  "emf",  "psd",  "icns", "raw",
        "cr2", "crw",  "nef", "nrw",  "arw", "srf", "sr2",  "orf", "rw2",  "dng",  "raf",  "rwl",  "3fr",
        "erf", "mef",  "srw", "pef",  "x3f", "jp2", "jpx",  "jpf", "jxl",  "avif"};
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A name needs something before its last dot: ".png" gives 0 and is refused, while "a.b.PNG"
    // gives 3 and is looked up as "png".
    if (dot <= 0) return false;
    return extensions.contains(fileName.mid(dot + 1).toLower());
}

bool IsImageFileAtURL(const QString& path) {
    return IsImageFileName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

bool WasFileModifiedAfterDate(const QString& path, const QDateTime& date) {
    if (path.isEmpty() || !date.isValid()) return false;
    // A file that doesn't exist has no valid time, so the answer is false.
    const QDateTime modified = QFileInfo(path).lastModified();
    return modified.isValid() && modified > date;
}

const QStringList& SystemPathsToSkip() {
    // The operating system's own trees and the kernel's pseudo file systems;
    // no user pictures live there and /proc and /sys are endless to walk.
    static const QStringList paths = {"/proc", "/sys",  "/dev", "/run",   "/boot",  "/etc",    "/usr",
                                      "/bin",  "/sbin", "/lib", "/lib32", "/lib64", "/libx32", "/var"};
    return paths;
}

bool IsUnderSystemPath(const QString& path) {
    for (const QString& system : SystemPathsToSkip()) {
        // The match must end at a whole path component: "/usr/share" is under "/usr", "/usrdata"
        // is not.
        if (path.startsWith(system) && (path.size() == system.size() || path[system.size()] == QLatin1Char('/')))
            return true;
    }
    return false;
}
