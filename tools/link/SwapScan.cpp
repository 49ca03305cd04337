/*
 * Looks through a swap folder for files that can stand in for the pictures of the tools rows. On
 * the main thread the rows get a starting state and are copied into a request; the job then walks
 * the folder on a worker and compares the files it meets with the rows, by device and inode and by
 * a name key. Results go back to the sink through posted calls, with the end posted last. The
 * pre-scan has to run before the rows are copied, because the copy leaves out rows by the state it
 * set.
 */
#include "tools/link/SwapScan.h"

#include "core/settings/SettingsKeys.h"
#include "platform/FileStepGuard.h"
#include "tools/link/LinkRowStatus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FileKey = std::pair<dev_t, ino_t>;

// Avoids a double slash at the root: "/" and "a" give "/a", "/p" and "a" give "/p/a". The empty
// test comes first because back() on an empty string is undefined.
std::string joinPath(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + '/' + name;
}

QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// One walk over one request: run() first, then postRemainingRows() if it returned true. The object
// keeps only references, so request, context and sink must outlive it.
class SwapFolderScan {
public:
    SwapFolderScan(const SwapScanRequest& request, JobContext& context, SwapScanSink& sink)
        : request_(request), context_(context), sink_(sink), states_(request.rows.size(), 0) {
        // Indexes the rows by file and by name key. Several rows may share either one, so both
        // indexes hold lists of row numbers. A row whose file is gone still gets its name entry.
        for (int i = 0; i < request.rows.size(); ++i) {
            const SwapScanRow& row = request.rows[i];
            struct stat info {};
            // stat follows links, so a row that points to a link is known by the file behind it,
            // which is what the walk meets.
            if (!row.filePath.isEmpty() && ::stat(QFile::encodeName(row.filePath).constData(), &info) == 0)
                rowsByFile_[{info.st_dev, info.st_ino}].push_back(i);
            if (const auto name = SwapRowSideName(row.fileName, request.rules))
                rowsByName_[SwapComparisonKey(*name, request.rules)].append(i);
        }
    }

    // False when the folder could not be read at all.
    bool run() {
        const QString folder = QDir::cleanPath(request_.place.folder);
        if (IsSystemPathForSwap(folder)) return false;
        // Only the start folder decides the result; a cancelled walk still returns true, so its
        // unmatched rows end as not found.
        return walkDirectory(QFile::encodeName(folder).toStdString(), folder, true);
    }

    // Every row the walk did not find is not found.
    void postRemainingRows() {
        QList<SwapRowResult> rest;
        for (int i = 0; i < request_.rows.size(); ++i)
            if (states_[i] == 0) rest.append({request_.rows[i].pictureID, LinkRowStatusSwapNotFound, {}});
        post(rest);
    }

private:
    bool canceled() const { return context_.isCanceled(); }

    void post(QList<SwapRowResult> results) {
        if (results.isEmpty()) return;
        context_.post([&sink = sink_, results = std::move(results)] {
            for (const SwapRowResult& result : results) sink.applySwapRowResult(result);
        });
    }

    // Names sorted, so the walk meets files in the same order every time;
    // the folder is closed before going deeper.
    bool readNames(const std::string& path, bool isStart, std::vector<std::string>* names) {
        // The start folder may itself be a link. Below it O_NOFOLLOW refuses a folder that became
        // a link after lstat looked at it.
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isStart ? 0 : O_NOFOLLOW);
        const int fd = ::open(path.c_str(), flags);
        if (fd < 0) return false;
        struct stat info {};
        // A folder reached twice (bind mounts) is walked once.
        if (::fstat(fd, &info) != 0 || !visited_.insert({info.st_dev, info.st_ino}).second) {
            ::close(fd);
            // A folder already visited reads as empty, not as a failure.
            return true;
        }
        // On success the stream owns fd and closedir closes it; only the failure branch closes it
        // by hand.
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return false;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            names->push_back(name);
        }
        ::closedir(dir);
        // Sorts by bytes, so "B.jpg" comes before "a.jpg".
        std::sort(names->begin(), names->end());
        return true;
    }

    bool walkDirectory(const std::string& path, const QString& qpath, bool isStart) {
        std::vector<std::string> names;
        if (!readNames(path, isStart, &names)) return false;
        for (const std::string& name : names) {
            if (canceled()) return true;
            if (name.front() == '.') continue;  // hidden, with its contents
            const QString qname = QFile::decodeName(name.c_str());
            // A name that is not valid text could not be relinked to by path.
            if (QFile::encodeName(qname).toStdString() != name) continue;
            // Two forms of the path go down together: the text for results and rules, the raw
            // bytes for system calls.
            const QString itemPath = joinPath(qpath, qname);
            if (IsSystemPathForSwap(itemPath)) continue;
            const std::string itemBytes = joinPath(path, name);
            struct stat info {};
            if (::lstat(itemBytes.c_str(), &info) != 0) continue;  // vanished
            if (S_ISDIR(info.st_mode)) {
                // The return value is ignored on purpose of the walk: an unreadable subfolder is
                // passed over and its siblings are still searched.
                if (request_.place.recursive) walkDirectory(itemBytes, itemPath, false);
                continue;
            }
            // Links (the system's aliases), devices and sockets are no candidates.
            if (!S_ISREG(info.st_mode)) continue;
            examineFile(qname, itemPath, {info.st_dev, info.st_ino});
            context_.advance();
        }
        return true;
    }

    // Example: rows 0 and 2 share a name key and the file met is row 0's own. Row 0 becomes "same
    // file", row 2 becomes "found" with this path. If another file with that key turns up later,
    // row 0 moves on to "found", while row 2 keeps its first file.
    void examineFile(const QString& name, const QString& path, FileKey identity) {
        const auto compared = SwapFileSideName(name, request_.rules);
        if (!compared) return;
        QList<SwapRowResult> results;
        const auto own = rowsByFile_.find(identity);
        if (own != rowsByFile_.end()) {
            for (int i : own->second) {
                if (states_[i] == LinkRowStatusSwapFound) continue;
                states_[i] = LinkRowStatusSwapSameFile;
                results.append({request_.rows[i].pictureID, LinkRowStatusSwapSameFile, path});
            }
        }
        std::optional<bool> mayLinkIn;  // asked once, and only of a file some row wants
        for (int i : rowsByName_.value(SwapComparisonKey(*compared, request_.rules))) {
            if (states_[i] == LinkRowStatusSwapFound) continue;
            // A row's own file cannot be its swap, even under another path such as a hard link,
            // since the identity is compared.
            if (own != rowsByFile_.end() && std::find(own->second.begin(), own->second.end(), i) != own->second.end())
                continue;
            // A file the tools leave alone is no candidate.
            if (!mayLinkIn) mayLinkIn = platform::FileStepRefusalFor(path) == platform::FileStepRefusal::None;
            // The refusal concerns the file, not the row, so no other row can take it either.
            if (!*mayLinkIn) break;
            states_[i] = LinkRowStatusSwapFound;
            results.append({request_.rows[i].pictureID, LinkRowStatusSwapFound, path});
        }
        post(std::move(results));
    }

    const SwapScanRequest& request_;
    JobContext& context_;
    SwapScanSink& sink_;
    std::vector<long> states_;  // what this scan has posted for each row
    std::map<FileKey, std::vector<int>> rowsByFile_;
    QHash<QString, QList<int>> rowsByName_;
    std::set<FileKey> visited_;
};

}  // namespace

// Any type other than 0 means the custom folder. An empty folder in the result means there is
// nothing to scan. Whether the custom folder exists is not checked here; the scan learns that when
// it opens it.
SwapFolder SwapFolderFor(const PreferencesSnapshot& preferences, const QString& projectPath) {
    if (preferences.get(SettingsKey::swapFolderType) == 0) {
        const QFileInfo project(projectPath);
        if (projectPath.isEmpty() || !project.exists() || project.isDir()) return {};
        return {project.absolutePath(), preferences.get(SettingsKey::swapIncludeSubfoldersInDocumentFolder)};
    }
    const QString custom = preferences.get(SettingsKey::swapCustomFolderPath);
    if (!preferences.get(SettingsKey::swapCustomFolderChosen) || custom.isEmpty()) return {};
    return {custom, preferences.get(SettingsKey::swapIncludeSubfoldersInCustomFolder)};
}

void PreScanSwapRows(std::vector<PicInfo>& rows, long count, bool folderUsable) {
    count = std::min<long>(count, static_cast<long>(rows.size()));
    for (long i = 0; i < count; ++i) {
        PicInfo& row = rows[i];
        const bool onDisk =
            row.pictureInternalType == PictureInternalTypeExternalFile && row.pictureStatus != PictureStatusMissing;
        // Only a picture with an external file that is not missing is checked. The left-alone
        // state outranks the folder state, so such a row keeps it even without a swap folder.
        const long leftAlone = onDisk ? LinkRowStatusForFile(row.filePathString) : LinkRowStatusReady;
        row.link_relinkStatus = leftAlone != LinkRowStatusReady ? leftAlone
                                : folderUsable                  ? LinkRowStatusReady
                                                                : LinkRowStatusNoSwapFolder;
    }
}

QList<SwapScanRow> SwapScanRowsFrom(const std::vector<PicInfo>& rows, long count) {
    count = std::min<long>(count, static_cast<long>(rows.size()));
    QList<SwapScanRow> scanRows;
    scanRows.reserve(count);
    for (long i = 0; i < count; ++i)
        if (!IsLeftAloneLinkStatus(rows[i].link_relinkStatus))
            scanRows.append({rows[i].pictureID, rows[i].filePathString, rows[i].fileNameString});
    return scanRows;
}

// Canceled is tested first, so it also wins when no folder was scanned.
QString SwapScanStatusText(const SwapScanEnd& end) {
    if (end.canceled) return QStringLiteral("\U00100184 Canceled");
    if (!end.folderScanned) return QStringLiteral("No folder scanned");
    return QStringLiteral("\U00100185 Completed");
}

std::unique_ptr<Job> CreateSwapScanJob(SwapScanRequest request, SwapScanSink& sink) {
    // The closure owns the request, which keeps the scan's references valid while it runs; the
    // sink is held by reference only.
    return std::make_unique<Job>([request = std::move(request), &sink](JobContext& context) -> Result<void> {
        bool scanned = false;
        if (!request.place.folder.isEmpty()) {
            SwapFolderScan scan(request, context, sink);
            scanned = scan.run();
            if (scanned) scan.postRemainingRows();
        }
        // Covers both an empty folder path and a start folder that was refused or could not be
        // opened; each requested row then gets the no-folder state.
        if (!scanned) {
            QList<SwapRowResult> rows;
            for (const SwapScanRow& row : request.rows) rows.append({row.pictureID, LinkRowStatusNoSwapFolder, {}});
            context.post([&sink, rows] {
                for (const SwapRowResult& result : rows) sink.applySwapRowResult(result);
            });
        }
        const SwapScanEnd end{context.isCanceled(), scanned};
        context.post([&sink, end] { sink.swapScanEnded(end); });
        return Success();
    });
}
