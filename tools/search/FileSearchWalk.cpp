/*
 * Walks a folder tree with POSIX calls and matches the file names it reads against the wanted
 * names. WalkFolderForSearch builds an index if the caller has none and hands the work to a
 * FolderWalk made for that one call. The walk reads a directory to its end, passing regular files
 * through the filters and the name index, and then descends. Find-one results gather in a list
 * that is returned, while locate matches go straight to the sink. Once a stop is seen or the
 * result limit is reached, the walk unwinds and returns what it has.
 */
#include "tools/search/FileSearchWalk.h"

#include "tools/match/SkippedFolders.h"

#include <QDir>
#include <QFile>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long kFilesPerCountReport = 512;

QString lastComponent(const QString& path) {
    return path == QLatin1String("/") ? QString() : path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + '/' + name;
}

// Compares in nanoseconds, so a file changed 1 ns after the date counts as newer and one at
// exactly the date does not. An invalid date lets no file through.
bool modifiedAfter(const struct stat& info, const QDateTime& date) {
    if (!date.isValid()) return false;
    const qint64 modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return modifiedNs > date.toMSecsSinceEpoch() * 1000000;
}

// A name passes if decoding and encoding it again gives the same bytes; otherwise a path built
// from it would point elsewhere.
bool isValidName(const std::string& name, QString& decoded) {
    decoded = QFile::decodeName(QByteArray::fromStdString(name));
    return QFile::encodeName(decoded).toStdString() == name;
}

class FolderWalk {
public:
    FolderWalk(const FolderSearchRequest& request, const FolderWalkSink& sink, WantedNameIndex& index)
        : request_(request), sink_(sink), index_(index) {}

    QList<SearchResult> run() {
        // "/pics/" names its items "/pics/x" and its folder "pics".
        const QString folder = QDir::cleanPath(request_.folder);
        if (!IsUnderSystemPath(folder)) walkDirectory(QFile::encodeName(folder).toStdString(), folder, true);
        // Reports the rest that examineFile's full batches left: of 1300 counted files, 1024 were
        // told as two batches of 512 and 276 remain.
        if (sink_.filesCounted && counted_ % kFilesPerCountReport) sink_.filesCounted(counted_ % kFilesPerCountReport);
        return std::move(results_);
    }

private:
    bool stopRequested() {
        // The answer sticks: after the first true the sink is not asked again, and the result
        // limit ends the walk through the same flag.
        if (!stopped_ && sink_.shouldStop && sink_.shouldStop()) stopped_ = true;
        return stopped_;
    }

    // Files are matched as the folder is read; its subfolders are walked
    // after it is closed, so a deep tree holds one folder open at a time.
    void walkDirectory(const std::string& path, const QString& qpath, bool isStart) {
        // The chosen folder may itself be a link; nothing below it is followed.
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isStart ? 0 : O_NOFOLLOW);
        const int fd = ::open(path.c_str(), flags);
        if (fd < 0) return;
        struct stat info {};
        // A folder reached twice (bind mounts) is walked once.
        if (::fstat(fd, &info) != 0 || !visited_.insert({info.st_dev, info.st_ino}).second) {
            ::close(fd);
            return;
        }
        // From here the stream owns the descriptor, so closedir closes both; fd stays usable for
        // fstatat until then.
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        // Points at the caller's string, which outlives this call. A subfolder's walk overwrites
        // it, which does no harm because the files here are done by then.
        folder_ = &qpath;
        folderNameKnown_ = false;
        std::vector<std::string> subfolders;
        while (const dirent* entry = ::readdir(dir)) {
            if (stopRequested()) break;
            const char* name = entry->d_name;
            if (name[0] == '.') continue;  // hidden, with its contents; also "." and ".."
            unsigned char type = entry->d_type;
            // Some file systems give no type with the entry, so it is looked up; whatever is
            // neither folder nor regular file becomes DT_LNK and is skipped below.
            if (type == DT_UNKNOWN) {
                struct stat item {};
                if (::fstatat(fd, name, &item, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished
                type = S_ISDIR(item.st_mode) ? DT_DIR : S_ISREG(item.st_mode) ? DT_REG : DT_LNK;
            }
            if (type == DT_DIR) {
                if (request_.recursive) subfolders.emplace_back(name);
                continue;
            }
            if (type != DT_REG) continue;  // links, devices, sockets
            examineFile(fd, name);
        }
        ::closedir(dir);
        for (const std::string& name : subfolders) {
            if (stopRequested()) return;
            QString qname;
            if (!isValidName(name, qname)) continue;
            const QString itemPath = joinPath(qpath, qname);
            if (IsUnderSystemPath(itemPath)) continue;
            // The raw bytes open the folder; the decoded path names it in findings and system path
            // checks.
            walkDirectory(joinPath(path, name), itemPath, false);
        }
    }

    const QString& folderName() {
        if (!folderNameKnown_) {
            folderName_ = lastComponent(*folder_);
            folderNameKnown_ = true;
        }
        return folderName_;
    }

    void examineFile(int folderFd, const char* name) {
        const std::string_view bytes(name);
        if (request_.onlyImageFiles && !IsImageFileNameBytes(bytes)) return;
        if (request_.onlyModifiedAfter) {
            struct stat info {};
            if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) return;
            if (!modifiedAfter(info, request_.modifiedAfter)) return;
        }
        // Counted after the filters but before matching, so the figure includes files that match
        // nothing.
        if (++counted_ % kFilesPerCountReport == 0 && sink_.filesCounted) sink_.filesCounted(kFilesPerCountReport);
        if (!FoldFileNameBytes(bytes, request_.match, folded_)) return;
        // Satisfied names are passed in locate mode alone; find-one mode is bounded by maxResults.
        index_.match(folded_, request_.locateMode ? sink_.satisfied : nullptr, hits_);
        if (hits_.empty()) return;
        const QString path = joinPath(*folder_, QFile::decodeName(name));
        if (IsUnderSystemPath(path)) return;
        for (const NameHit& hit : hits_) {
            if (stopRequested()) return;
            const WantedName& wanted = request_.wanted[hit.wanted];
            if (!request_.locateMode) {
                results_.append({path});
                // With a limit of 3 the third result is kept and the next stop check ends the
                // walk.
                if (request_.maxResults > 0 && results_.size() >= request_.maxResults) stopped_ = true;
                continue;
            }
            if (request_.matchFileAndFolder && !FolderNameMatches(wanted.pictureFolderName, folderName())) continue;
            if (sink_.candidateFound) sink_.candidateFound(wanted.entryPosition, path, hit.score);
        }
    }

    const FolderSearchRequest& request_;
    const FolderWalkSink& sink_;
    WantedNameIndex& index_;
    QList<SearchResult> results_;
    std::set<std::pair<dev_t, ino_t>> visited_;
    const QString* folder_ = nullptr;
    QString folderName_;
    bool folderNameKnown_ = false;
    FoldedName folded_;
    std::vector<NameHit> hits_;
    long counted_ = 0;
    bool stopped_ = false;
};

}  // namespace

std::unique_ptr<WantedNameIndex> IndexWantedNames(const FolderSearchRequest& request) {
    QList<QString> names;
    names.reserve(request.wanted.size());
    // Keeps the request's order, since a hit's number is used to look up request.wanted.
    for (const WantedName& wanted : request.wanted) names.append(wanted.fileName);
    return std::make_unique<WantedNameIndex>(names, request.match);
}

QList<SearchResult> WalkFolderForSearch(const FolderSearchRequest& request, const FolderWalkSink& sink,
                                        WantedNameIndex* index) {
    if (request.folder.isEmpty()) return {};
    std::unique_ptr<WantedNameIndex> own;
    if (!index) {
        own = IndexWantedNames(request);
        index = own.get();
    }
    return FolderWalk(request, sink, *index).run();
}
