#pragma once

// Relinking pictures to the files a search found: the jobs are collected on
// the main thread, keyed by picture; the search tools run them as a batch of
// the tools tab (SearchTools::relinkMissingImagesWithFoundResults), one
// relink per picture on the main thread, so a tools list rebuilt meanwhile
// can never redirect a relink to another picture.

#include "core/PicInfo.h"
#include "tools/search/FileSearchRecords.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class PictureRelinker;

struct RelinkJob {
    long missingIdx = -1;  // its entry among the run's wanted names
    long pictureID = 0;
    QString path;  // the file to link

    bool operator==(const RelinkJob&) const = default;
};

struct RelinkJobSource {
    const QList<MissingImageEntry>* entries = nullptr;
    const std::vector<PicInfo>* rows = nullptr;
    long count = 0;
    bool locateMode = true;
    // The tools table's selected rows for "relink selected"; none for "relink all".
    std::optional<QList<long>> selectedRows;
    const std::optional<QList<SearchResult>>* searchResults = nullptr;
    long selectedFindListRow = -1;
};

// Locate mode: one job per missing picture with candidates, for the candidate
// its row shows, skipping pictures already relinked and, for a selection,
// rows outside it. Find-one mode: the first selected row and the selected
// result, and nothing without a selection.
QList<RelinkJob> CollectRelinkJobs(const RelinkJobSource& source);

// A row's failure text: "%@ (%ld)", with "Error relinking picture -3" for no message.
QString RelinkFailureText(const QString& message, long code);

// A found file the picture was relinked to.
struct RelinkedFoundFile {
    QString note;                   // the relink's note ("2 instance(s) also relinked")
    std::optional<PicInfo> reread;  // the picture's re-read record
};

// What one relink did to its picture's row, to be written into the row found
// again by picture.
struct FoundFileRelinkOutcome {
    long pictureID = 0;
    Result<RelinkedFoundFile> relink = RelinkedFoundFile{};

    bool relinked() const { return relink.ok(); }
    // SearchRowStatusRelinked or SearchRowStatusRelinkFailed.
    long rowStatus() const;
    // The relink's note, or the failure's text "%@ (%ld)".
    QString rowMessage() const;
    void applyTo(PicInfo& row) const;
};

// Relinks the job's picture to its file (main thread). A file that vanished
// since the search fails with its reason and is never linked.
FoundFileRelinkOutcome RelinkFoundFile(PictureRelinker& relinker, const RelinkJob& job,
                                       const std::vector<PicInfo>* fullRows, long fullCount);
