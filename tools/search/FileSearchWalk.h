#pragma once

// The walk of one folder for a file search. Runs on whatever thread calls
// it and reads only its request, an immutable copy made before the run; the
// caller decides where the findings go.

#include "tools/match/MatchScore.h"
#include "tools/search/FileSearchRecords.h"
#include "tools/search/WantedNameIndex.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A wanted name as the walk sees it.
struct WantedName {
    long entryPosition = 0;  // position in the run's entries
    QString fileName;
    QString pictureFolderName;  // folder that held the missing picture (match file and folder)
};

struct FolderSearchRequest {
    QString folder;
    bool recursive = true;
    MatchOptions match;
    bool matchFileAndFolder = false;
    bool onlyImageFiles = false;
    bool onlyModifiedAfter = false;
    QDateTime modifiedAfter;
    bool locateMode = true;
    QList<WantedName> wanted;
    // Find-one mode: the walk ends once it holds this many results (0: no limit).
    long maxResults = 0;
};

struct FolderWalkSink {
    // Polled before every item and every finding; true ends the walk.
    std::function<bool()> shouldStop;
    // Locate mode: one call per match, in walk order.
    std::function<void(long entryPosition, const QString& path, long score)> candidateFound;
    // Wanted names (by position in the request) that need no more candidates.
    const std::vector<char>* satisfied = nullptr;
    // Told now and then how many more files passed the filters.
    std::function<void(long files)> filesCounted;
};

// Walks the folder and returns the find-one results in walk order (empty in
// locate mode). Symbolic links, hidden items, system folders and anything
// but regular files are not candidates; links are never followed, so loops
// cannot trap the walk. Unreadable folders and vanished files are passed
// over. Names that are not valid UTF-8 cannot be named by a path the rest of
// the program could use, so they and their contents are left out.
//
// `index` (built from request.wanted and request.match) may be shared by the
// walks of one run, one after another; without it the walk builds its own.
QList<SearchResult> WalkFolderForSearch(const FolderSearchRequest& request, const FolderWalkSink& sink,
                                        WantedNameIndex* index = nullptr);

// The index of a request's wanted names.
std::unique_ptr<WantedNameIndex> IndexWantedNames(const FolderSearchRequest& request);
