/*
 * Keeps the entries of a locate run in step with the tools rows, and tests file names and dates
 * for the search filters. BuildMissingImageEntries makes an entry for each missing row,
 * RowForEntry finds that row again, RecordFoundCandidate adds a finding to it, and
 * FinishSearchedFolder settles status and order. Rows are changed in place without locking, so
 * callers must keep to one thread.
 */
#include "tools/search/FileSearchRecords.h"

#include <QFileInfo>

#include <algorithm>

QList<MissingImageEntry> BuildMissingImageEntries(std::vector<PicInfo>& rows, long count) {
    QList<MissingImageEntry> entries;
    // The smaller number wins: a count of 5 over 3 rows reads 3.
    const long n = std::min<long>(count, static_cast<long>(rows.size()));
    for (long i = 0; i < n; ++i) {
        PicInfo& row = rows[i];
        if (row.pictureStatus != PictureStatusMissing) continue;
        entries.append({row.fileNameString, i, row.filePathString, 0, false, row.pictureID});
        // Emptied together with the entry's zero count, so both start the run level.
        row.search_FoundList.clear();
        row.search_foundStatus = SearchRowStatusSearching;
        row.search_foundShownIndex = 0;
    }
    return entries;
}

long ToolsRowOfPicture(long pictureID, const std::vector<PicInfo>& rows, long count) {
    const long n = std::min<long>(count, static_cast<long>(rows.size()));
    for (long i = 0; i < n; ++i)
        if (rows[i].pictureID == pictureID) return i;
    return -1;
}

// Returns null once the picture has left the list. The pointer is good only until the vector is
// next resized.
PicInfo* RowForEntry(const MissingImageEntry& entry, std::vector<PicInfo>& rows, long count) {
    const long n = std::min<long>(count, static_cast<long>(rows.size()));
    // The row of the run's start, when the list was left alone (the usual case).
    if (entry.index >= 0 && entry.index < n && rows[entry.index].pictureID == entry.pictureID)
        return &rows[entry.index];
    const long row = ToolsRowOfPicture(entry.pictureID, rows, count);
    return row < 0 ? nullptr : &rows[row];
}

// False means nothing changed, which lets the caller skip a table reload.
bool RecordFoundCandidate(MissingImageEntry& entry, PicInfo& row, const QString& path, long score) {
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
        // The count covers all folders so far, so a match in an earlier one keeps the row found.
        if (entry.totalFoundCount == 0) {
            row->search_foundStatus = SearchRowStatusNotFound;
            continue;
        }
        // Stable, so candidates of equal foundMatchType keep the order in which they were found.
        std::stable_sort(
            row->search_FoundList.begin(), row->search_FoundList.end(),
            [](const FoundCandidate& a, const FoundCandidate& b) { return a.foundMatchType < b.foundMatchType; });
    }
}

namespace {

// Entries must be lower case and at most four characters long, or IsImageFileNameBytes can never
// match them.
constexpr std::string_view kImageExtensions[] = {
    "jpg", "jpeg", "png", "gif",  "bmp", "tif", "tiff", "ico", "heic", "heif", "webp", "pct",  "pict",
    "pcx", "dcs",  "sct", "qtif", "pdf", "ai",  "eps",  "svg", "wmf",  "emf",  "psd",  "icns", "raw",
    "cr2", "crw",  "nef", "nrw",  "arw", "srf", "sr2",  "orf", "rw2",  "dng",  "raf",  "rwl",  "3fr",
    "erf", "mef",  "srw", "pef",  "x3f", "jp2", "jpx",  "jpf", "jxl",  "avif"};

}  // namespace

bool IsImageFileNameBytes(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    // A leading dot alone marks no extension: ".png" is refused, while "a.b.PNG" is tested as
    // "png".
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view extension = fileName.substr(dot + 1);
    // The upper limit also keeps the loop below inside lower[4].
    if (extension.empty() || extension.size() > 4) return false;
    char lower[4];
    for (std::size_t i = 0; i < extension.size(); ++i) {
        const char c = extension[i];
        lower[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    const std::string_view folded(lower, extension.size());
    for (const std::string_view known : kImageExtensions)
        if (known == folded) return true;
    return false;
}

bool IsImageFileName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) return false;
    // Every known extension is ASCII; any other text is no image extension.
    const QString extension = fileName.mid(dot + 1);
    for (const QChar c : extension)
        if (c.unicode() >= 0x80) return false;
    // The stem "x" keeps the dot off position 0, which would be refused.
    return IsImageFileNameBytes(("x." + extension.toLatin1()).toStdString());
}

bool IsImageFileAtURL(const QString& path) {
    // Without a slash lastIndexOf gives -1, so the whole path is taken as the name.
    return IsImageFileName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

bool WasFileModifiedAfterDate(const QString& path, const QDateTime& date) {
    if (path.isEmpty() || !date.isValid()) return false;
    const QDateTime modified = QFileInfo(path).lastModified();
    // A file changed exactly at the date does not count, nor does one whose time cannot be read.
    return modified.isValid() && modified > date;
}
