/*
 * Turns the search settings into places to search, marks the tools rows before a search and words
 * its outcome. SearchPlacesFor returns folders, each with a flag for searching subfolders, and an
 * empty list when the choice leads nowhere. SearchPlaceIsUsable gives a yes or no on the same
 * settings, in the form ApplyPreSearchRowStatuses takes.
 */
#include "tools/search/FileSearch.h"
#include "core/settings/SettingsKeys.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

bool projectFileExists(const QString& projectPath) {
    if (projectPath.isEmpty()) return false;
    const QFileInfo info(projectPath);
    return info.exists() && !info.isDir();
}

}  // namespace

QList<SearchPlace> SearchPlacesFor(const PreferencesSnapshot& settings, const QString& projectPath,
                                   const QStringList& volumes, bool hasICloudDrive, const QString& iCloudPath) {
    QList<SearchPlace> places;
    switch (settings.get(SettingsKey::searchWhereType)) {
        case SearchWhereVolumes: {
            // Pop-up items: 0 all volumes, 1 separator, 2 header, 3.. the volumes,
            // then a separator and iCloud Drive when there is one.
            const long row = settings.get(SettingsKey::selectedVolumeRow);
            // The stored count may not fit the volumes passed in; holding it to their number keeps
            // the indexes below in range. A stored 5 with three volumes becomes 3.
            const long count = std::clamp<long>(settings.get(SettingsKey::volumeCount), 0, volumes.size());
            constexpr long kFirstVolumeItem = 3;
            if (row == 0) {
                for (long i = 0; i < count; ++i)
                    if (!volumes[i].isEmpty()) places.append({volumes[i], true});
            } else if (hasICloudDrive && row == kFirstVolumeItem + count + 1) {
                if (!iCloudPath.isEmpty()) places.append({iCloudPath, true});
            } else if (row >= kFirstVolumeItem && row < kFirstVolumeItem + count) {
                if (!volumes[row - kFirstVolumeItem].isEmpty()) places.append({volumes[row - kFirstVolumeItem], true});
            }
            break;
        }
        case SearchWhereProjectFolder:
            if (projectFileExists(projectPath))
                places.append({QFileInfo(projectPath).absolutePath(),
                               settings.get(SettingsKey::searchIncludeSubfoldersInDocumentFolder)});
            break;
        case SearchWhereCustomFolder: {
            const QString folder = settings.get(SettingsKey::searchFolderPath);
            if (settings.get(SettingsKey::searchFolderChosen) && !folder.isEmpty())
                places.append({folder, settings.get(SettingsKey::otherMissingImagesSearchSubfolders)});
            break;
        }
        default:
            break;
    }
    return places;
}

// Volumes count as usable without a look at the list, so SearchPlacesFor can still come back empty
// for them.
bool SearchPlaceIsUsable(const PreferencesSnapshot& settings, const QString& projectPath) {
    switch (settings.get(SettingsKey::searchWhereType)) {
        case SearchWhereVolumes:
            return true;
        case SearchWhereProjectFolder:
            return projectFileExists(projectPath);
        case SearchWhereCustomFolder:
            return settings.get(SettingsKey::searchFolderChosen) &&
                   !settings.get(SettingsKey::searchFolderPath).isEmpty();
        default:
            return false;
    }
}

void ApplyPreSearchRowStatuses(std::vector<PicInfo>& rows, long count, bool placeUsable, bool locateMode) {
    const long n = std::min<long>(count, static_cast<long>(rows.size()));
    for (long i = 0; i < n; ++i) {
        PicInfo& row = rows[i];
        // A missing search place outranks the rest, so in that case even rows whose picture is not
        // missing get this status.
        if (!placeUsable)
            row.search_foundStatus = SearchRowStatusNoSearchPlace;
        else if (locateMode && row.pictureStatus != PictureStatusMissing)
            row.search_foundStatus = SearchRowStatusNotMissing;
        else
            row.search_foundStatus = SearchRowStatusReady;
    }
}

// The leading symbols are private-use code points and need a font that has them.
QString SearchRunStatusText(bool canceled) {
    return canceled ? QStringLiteral("\U00100184 Canceled") : QStringLiteral("\U00100185 Completed");
}

QString FindOneRemarkText(long totalMatches, bool moreThanListed) {
    // English grouping whatever the user's locale: 1500 reads "More than 1,500 found".
    if (moreThanListed)
        return QStringLiteral("More than %1 found").arg(QLocale(QLocale::English).toString(qlonglong(totalMatches)));
    return totalMatches == 0 ? QStringLiteral("No results") : QStringLiteral("Found %1 file(s)").arg(totalMatches);
}
