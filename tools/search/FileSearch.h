#pragma once

// Where a file search looks and the texts and row states around a run.
// Pure functions of what the caller passes; the engine itself is
// FileSearchEngine.

#include "core/settings/LumoraGlobals.h"
#include "tools/search/FileSearchRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

enum SearchWhereType : long {
    SearchWhereVolumes = 0,
    SearchWhereProjectFolder = 1,
    SearchWhereCustomFolder = 2,
};

struct SearchPlace {
    QString folder;
    bool recursive = true;

    bool operator==(const SearchPlace&) const = default;
};

// The folders a run walks, in order, from `searchWhereType` and the volume
// pop-up row; empty when the place is unusable or the row names no folder.
QList<SearchPlace> SearchPlacesFor(const PreferencesSnapshot& settings, const QString& projectPath,
                                   const QStringList& volumes, bool hasICloudDrive, const QString& iCloudPath);
// Whether the chosen kind of place can be searched at all.
bool SearchPlaceIsUsable(const PreferencesSnapshot& settings, const QString& projectPath);
// Row statuses before a search: ready, not missing, or no search place.
void ApplyPreSearchRowStatuses(std::vector<PicInfo>& rows, long count, bool placeUsable, bool locateMode);

// Texts of the end of a run.
QString SearchRunStatusText(bool canceled);  // "􀆄 Canceled" or "􀆅 Completed"
// "Found %li file(s)", "No results", or the note that the list was cut short.
QString FindOneRemarkText(long totalMatches, bool moreThanListed = false);
inline constexpr auto kNothingToSearchText = "Nothing to search";
inline constexpr auto kSearchingText = "Searching…";
