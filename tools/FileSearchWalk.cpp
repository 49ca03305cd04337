/*
 * Walks one folder, and its subfolders if asked, and compares each file that passes the filters
 * with the wanted names. In locate mode a match goes straight to the sink's candidateFound;
 * otherwise its path is collected and returned at the end. The walk goes depth first, reading a
 * folder's names completely before examining them, and asks the sink between items whether to
 * stop. It reads only the request and its own state, so it needs no access to the rows.
 */
#include "tools/FileSearchWalk.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every this many files that pass the filters the walk pauses briefly, so a
// long search leaves the disk and the processor to the rest of the system.
constexpr long kFilesBetweenPauses = 300;
constexpr auto kPause = std::chrono::milliseconds(2);

QString lastComponent(const QString& path) {
    return path == QLatin1String("/") ? QString() : path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString joinPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + '/' + name;
}

bool modifiedAfter(const struct stat& info, const QDateTime& date) {
    if (!date.isValid()) return false;
    // Both sides are compared in nanoseconds, so a file changed half a millisecond after the date
    // still counts as later. The date itself has only millisecond precision.
    const qint64 modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return modifiedNs > date.toMSecsSinceEpoch() * 1000000;
}

class FolderWalk {
public:
    FolderWalk(const FolderSearchRequest& request, const FolderWalkSink& sink) : request_(request), sink_(sink) {
        // Matchers are built once, in the order of the wanted names, because examineFile uses one
        // index for both lists.
        matchers_.reserve(request.wanted.size());
        for (const WantedName& wanted : request.wanted) matchers_.emplace_back(wanted.fileName, request.match);
    }

    QList<SearchResult> run() {
        // "/pics/" names its items "/pics/x" and its folder "pics".
        const QString folder = QDir::cleanPath(request_.folder);
        // Two forms of the path go down together: the encoded bytes for system calls, and the
        // QString for matching and reporting.
        walkDirectory(QFile::encodeName(folder).toStdString(), folder, true);
        // Moving empties the member, so a FolderWalk serves for one run.
        return std::move(results_);
    }

private:
    bool stopRequested() {
        // Once a stop is seen it is remembered, so every level of the recursion unwinds without
        // asking the sink again.
        if (!stopped_ && sink_.shouldStop && sink_.shouldStop()) stopped_ = true;
        return stopped_;
    }

    // Reads the names first and closes the folder before going deeper, so a
    // deep tree holds no more than one folder open at a time.
    std::vector<std::string> readNames(const std::string& path, bool isStart) {
        std::vector<std::string> names;
        // The chosen folder may itself be a link; nothing below it is followed.
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isStart ? 0 : O_NOFOLLOW);
        const int fd = ::open(path.c_str(), flags);
        // A folder that can't be opened yields no names and the walk goes on with its siblings.
        if (fd < 0) return names;
        struct stat info {};
        // A folder reached twice (bind mounts) is walked once.
        if (::fstat(fd, &info) != 0 || !visited_.insert({info.st_dev, info.st_ino}).second) {
            ::close(fd);
            return names;
        }
        // On success the stream owns the descriptor and closedir closes it; only after a failure
        // must it be closed here.
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return names;
        }
        while (const dirent* entry = ::readdir(dir)) {
            if (stopRequested()) break;
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            names.push_back(name);
        }
        ::closedir(dir);
        return names;
    }

    void walkDirectory(const std::string& path, const QString& qpath, bool isStart) {
        const QString folderName = lastComponent(qpath);
        for (const std::string& name : readNames(path, isStart)) {
            if (stopRequested()) return;
            if (name.front() == '.') continue;  // hidden, with its contents
            const QString qname = QFile::decodeName(name.c_str());
            // A name that doesn't survive decoding and encoding again is skipped, since the
            // reported QString path would not lead back to the file.
            if (QFile::encodeName(qname).toStdString() != name) continue;
            const QString itemPath = joinPath(qpath, qname);
            // The test is made on each item, not on the start folder: a walk from "/" passes over
            // "/usr" but still enters "/home".
            if (IsUnderSystemPath(itemPath)) continue;
            const std::string itemBytes = joinPath(path, name);
            struct stat info {};
            // lstat describes a link itself and not its target, so links fail both type tests
            // below and are never followed.
            if (::lstat(itemBytes.c_str(), &info) != 0) continue;  // vanished
            if (S_ISDIR(info.st_mode)) {
                if (request_.recursive) walkDirectory(itemBytes, itemPath, false);
                continue;
            }
            if (!S_ISREG(info.st_mode)) continue;  // links, devices, sockets
            examineFile(qname, itemPath, folderName, info);
        }
    }

    void examineFile(const QString& name, const QString& path, const QString& folderName, const struct stat& info) {
        if (request_.onlyImageFiles && !IsImageFileName(name)) return;
        if (request_.onlyModifiedAfter && !modifiedAfter(info, request_.modifiedAfter)) return;
        ++counted_;
        const FoldedFileName folded = FoldFileName(name, request_.match);
        // There is no early exit after a match, because one file may be a candidate for several
        // wanted names.
        for (qsizetype i = 0; i < request_.wanted.size(); ++i) {
            if (stopRequested()) return;
            const long score = matchers_[i].score(folded);
            if (score == MatchScoreNone) continue;
            const WantedName& wanted = request_.wanted[i];
            if (!request_.locateMode) {
                results_.append({path});
                continue;
            }
            // The folder compared is the one directly holding the file, not a folder further up.
            if (request_.matchFileAndFolder && !FolderNameMatches(wanted.pictureFolderName, folderName)) continue;
            if (sink_.candidateFound) sink_.candidateFound(wanted.entryPosition, path, score);
        }
        // Files dropped by the filters are not counted, so the pause comes after the 300th, 600th
        // and so on that were compared with the names.
        if (counted_ % kFilesBetweenPauses == 0) std::this_thread::sleep_for(kPause);
    }

    // Request and sink are held by reference and must outlive the walk, which holds here because
    // it ends within the call that received them.
    const FolderSearchRequest& request_;
    const FolderWalkSink& sink_;
    std::vector<NameMatcher> matchers_;
    QList<SearchResult> results_;
    // Device and inode together identify a folder, as inode numbers repeat across file systems.
    std::set<std::pair<dev_t, ino_t>> visited_;
    long counted_ = 0;
    bool stopped_ = false;
};

}  // namespace

QList<SearchResult> WalkFolderForSearch(const FolderSearchRequest& request, const FolderWalkSink& sink) {
    // Without this check cleaning and encoding an empty name would not give a folder to walk; the
    // result is simply empty.
    if (request.folder.isEmpty()) return {};
    return FolderWalk(request, sink).run();
}
