#pragma once

// The records of a file search run and the steps that change them. Main
// thread only: the walks never touch these; they post their findings and the
// main thread applies them here.

#include "core/PicInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

// `search_foundStatus` of a tools row.
enum SearchRowStatus : long {
    SearchRowStatusReady = 0,
    SearchRowStatusNoSearchPlace = 1,
    SearchRowStatusNotMissing = 2,
    SearchRowStatusSearching = 3,
    SearchRowStatusFound = 4,
    SearchRowStatusNotFound = 5,
    SearchRowStatusRelinked = 6,
    SearchRowStatusRelinkFailed = 7,
};

// One wanted name of a run: a missing picture of the tools list (locate
// mode) or the typed name (find-one mode, index -1).
struct MissingImageEntry {
    QString fileName;
    long index = -1;
    QString filePath;  // the picture's old full path; empty in find-one mode
    long totalFoundCount = 0;
    bool successfullyRelinked = false;
    long pictureID = 0;  // the row's picture; rows are found again by it, never by index

    bool operator==(const MissingImageEntry&) const = default;
};

// One file found in find-one mode.
struct SearchResult {
    QString searchResultFilePath;

    bool operator==(const SearchResult&) const = default;
};

inline constexpr long kMaxFoundCandidates = 30;
// Find-one mode keeps this many results and notes that there were more.
inline constexpr long kMaxFindOneResults = 1000;

// Locate mode: one entry per missing row among the first `count` rows, in
// row order. Each such row is reset for the run (empty candidate list, shown
// index 0, status searching).
QList<MissingImageEntry> BuildMissingImageEntries(std::vector<PicInfo>& rows, long count);

// The tools row an entry stands for, found by its picture (the list may have
// been rebuilt or re-sorted during the run); null when the picture is no
// longer listed.
PicInfo* RowForEntry(const MissingImageEntry& entry, std::vector<PicInfo>& rows, long count);
// The row of a picture among the first `count` rows, or -1.
long ToolsRowOfPicture(long pictureID, const std::vector<PicInfo>& rows, long count);

// Appends a candidate unless the entry already has kMaxFoundCandidates.
// True when the row changed.
bool RecordFoundCandidate(MissingImageEntry& entry, PicInfo& row, const QString& path, long score);

// End of one searched folder: rows without candidates show "not found",
// the others have their candidates ordered by score (stable, so equal
// scores keep the order they were found in).
void FinishSearchedFolder(const QList<MissingImageEntry>& entries, std::vector<PicInfo>& rows, long count);

// Filters of the walk.
bool IsImageFileName(const QString& fileName);         // by extension, case-insensitive
bool IsImageFileNameBytes(std::string_view fileName);  // the same for a name as read from a folder
bool IsImageFileAtURL(const QString& path);
bool WasFileModifiedAfterDate(const QString& path, const QDateTime& date);
