/*
 * Gives each row of a move, copy or collect list the state that says whether the batch may take
 * it. The settings are read first, with the destination folder probed for its case rule and
 * protection, and the scan then walks the rows in list order. One DuplicateCheck serves the whole
 * scan: it starts with the identities of the listed files it can stat and grows by the name of
 * each row found ready. A row's state therefore depends on the rows before it.
 */
#include "tools/link/LinkPreScan.h"

#include "core/settings/SettingsKeys.h"
#include "platform/FileStepGuard.h"
#include "tools/batch/FileIdentity.h"
#include "tools/batch/RenamePaths.h"
#include "tools/link/LinkRowStatus.h"
#include "tools/link/LinkTools.h"
#include "tools/match/NameTextMatch.h"

#include <QFile>
#include <QSet>

#include <set>
#include <utility>

#include <sys/stat.h>

namespace {

using FileKey = std::pair<dev_t, ino_t>;

// Device and inode name the file itself, so two paths that reach it through a symbolic or hard
// link give the same key. On false (empty path, failed stat) the key is left untouched.
bool identityOf(const QString& path, FileKey* key) {
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
    *key = {info.st_dev, info.st_ino};
    return true;
}

// Two names the destination would hold as one file share a key. Folders
// that fold case (ext4 casefold, FAT, SMB) also take either Unicode form of
// an accented letter as the same.
QString nameKey(const QString& name, FolderCase folderCase) {
    if (folderCase == FolderCase::Sensitive) return name;
    // Composing before folding gives "É.JPG" and "é.jpg" one key, whether the accent is part of
    // the letter or a combining mark.
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool isLinkTool(ToolType toolsType) {
    return LinkManagementTypeForTool(toolsTypeValue(toolsType)) >= 0;
}

class DuplicateCheck {
public:
    // The identities are gathered before a row is judged, because its target may be a file linked
    // further down the list. `count` must not exceed the number of rows; a file that cannot be
    // read adds nothing.
    DuplicateCheck(const std::vector<PicInfo>& rows, long count, const LinkPreScanSettings& settings)
        : settings_(settings) {
        for (long i = 0; i < count; ++i) {
            FileKey key;
            if (identityOf(rows[i].filePathString, &key)) linkedFiles_.insert(key);
        }
    }

    // Claimed names come first because those files are not on disk yet: of two rows named a.jpg
    // from different folders, the first claims the name and the second is a duplicate, even with
    // replacing on.
    bool wouldDuplicate(const PicInfo& row) const {
        const QString& name = row.fileNameString;
        if (claimedNames_.contains(nameKey(name, settings_.destinationCase))) return true;
        const QString target = PathInFolder(settings_.destinationPath, name);
        if (!FileExistsAtPath(target)) return false;
        // A move counts an existing target as a duplicate whatever `replaceExisting` says, even
        // when the target is the row's own file.
        if (settings_.toolsType == ToolTypeMove) return true;
        if (!settings_.replaceExisting) return true;
        // The row's own file: the batch refuses it as the same folder.
        if (PathsAreTheSame(target, row.filePathString)) return false;
        FileKey targetKey;
        // Comparing identities instead of paths also catches a target that is a link to a listed
        // file.
        return identityOf(target, &targetKey) && linkedFiles_.count(targetKey) > 0;
    }

    void claim(const PicInfo& row) { claimedNames_.insert(nameKey(row.fileNameString, settings_.destinationCase)); }

private:
    // Held by reference, so the settings must outlive the check.
    const LinkPreScanSettings& settings_;
    std::set<FileKey> linkedFiles_;
    QSet<QString> claimedNames_;
};

// The first test that fits decides, so a row that is both a duplicate and excluded by extension
// gets 5, not 7. The tests on the settings alone come before those that look at the row's file.
long stateOf(const PicInfo& row, const LinkPreScanSettings& settings, const DuplicateCheck& duplicates) {
    if (!settings.destinationChosen || settings.destinationPath.isEmpty()) return LinkRowStatusNoDestination;
    if (settings.excludeImagesInFolder && (!settings.exclusionFolderChosen || settings.exclusionFolderPath.isEmpty()))
        return LinkRowStatusNoExclusionFolder;
    if (settings.destinationProtected) return LinkRowStatusProtectedDestination;
    if (const long leftAlone = LinkRowStatusForFile(row.filePathString); leftAlone != LinkRowStatusReady)
        return leftAlone;
    if (duplicates.wouldDuplicate(row)) return LinkRowStatusDuplicate;
    if (settings.excludeImagesInFolder &&
        PathsAreTheSame(FolderOfPath(row.filePathString), settings.exclusionFolderPath))
        return LinkRowStatusInsideExclusionFolder;
    if (settings.excludeImagesWithExtension && !settings.excludedExtensionText.isEmpty() &&
        ExtensionsAreEquivalent(settings.excludedExtensionText, pathExtension(row.fileNameString)))
        return LinkRowStatusExcludedByExtension;
    return LinkRowStatusReady;
}

}  // namespace

LinkPreScanSettings LinkPreScanSettingsFrom(const PreferencesSnapshot& preferences) {
    LinkPreScanSettings settings;
    settings.toolsType = static_cast<ToolType>(preferences.get(SettingsKey::toolsType));
    settings.destinationChosen = preferences.get(SettingsKey::linkDestFolderChosen);
    settings.destinationPath = preferences.get(SettingsKey::linkDestFolderPath);
    settings.excludeImagesInFolder = preferences.get(SettingsKey::relinkExcludeImagesInFolder);
    settings.exclusionFolderChosen = preferences.get(SettingsKey::relinkExcludeImagesInFolderChosen);
    settings.exclusionFolderPath = preferences.get(SettingsKey::relinkExcludeImagesInFolderPath);
    settings.excludeImagesWithExtension = preferences.get(SettingsKey::relinkExcludeImagesWithExtension);
    settings.excludedExtensionText = preferences.get(SettingsKey::relinkExcludeImagesWithExtensionText);
    settings.replaceExisting = preferences.get(SettingsKey::linkReplaceExistingFiles);
    // Without a chosen folder there is nothing to probe: the defaults stay, and stateOf answers 3
    // before it would use them.
    if (settings.destinationChosen && !settings.destinationPath.isEmpty()) {
        settings.destinationCase = ProbeFolderCase(settings.destinationPath);
        settings.destinationProtected =
            platform::DestinationRefusalFor(settings.destinationPath) != platform::FileStepRefusal::None;
    }
    return settings;
}

void ScanForLinkOperation(std::vector<PicInfo>& rows, long count, const LinkPreScanSettings& settings) {
    count = std::min<long>(count, static_cast<long>(rows.size()));
    // With another tool the rows keep their states, since the swap scan uses the same field.
    if (!isLinkTool(settings.toolsType)) return;
    DuplicateCheck duplicates(rows, count, settings);
    for (long i = 0; i < count; ++i) {
        PicInfo& row = rows[i];
        // These two states are kept as found; other states, also a batch's done or failed, are
        // worked out anew.
        if (row.link_relinkStatus == LinkRowStatusNoDiskFile || row.link_relinkStatus == LinkRowStatusMissing) continue;
        row.link_relinkStatus = stateOf(row, settings, duplicates);
        // An excluded or refused row leaves its name free, so a later row with the same name can
        // still be ready.
        if (row.link_relinkStatus == LinkRowStatusReady) duplicates.claim(row);
    }
}
