/*
 * Keeps a journal of a batch's file steps on disk and works out from it where each box's file is
 * now. Entries become JSON lines, which append and end hand to write; that opens, flushes and
 * closes the file on each call. Reading runs the other way through ParseBatchJournal, and
 * LocateJournalFiles then compares the recorded identities with what lstat reports. An instance
 * needs one successful append before end writes anything. Writer and reader share the JSON key
 * names, so a key changed on one side has to change on the other.
 */
#include "tools/batch/BatchJournal.h"

#include "tools/batch/RenamePaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more than the lines of any batch of a layout's pictures.
constexpr qint64 kJournalSizeLimit = 64 * 1024 * 1024;

// Takes the error as a value because a later call such as close can overwrite errno. The number
// stays in the failure as its code, next to the readable text.
Failure errnoFailure(int error, const QString& what) {
    return Failure{error, QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(error)))};
}

// Returns 0 or the errno of the write that failed. A write may take fewer bytes than asked: of 100
// bytes it may take 60, and the next turn then offers the 40 from offset 60. After a failure the
// bytes already taken stay in the file.
int writeAll(int fd, const QByteArray& bytes) {
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0) {
            // A signal came before any byte was written, so the same range is offered again.
            if (errno == EINTR) continue;
            return errno;
        }
        written += n;
    }
    return 0;
}

// Flushing a file does not by itself put its name in the folder on disk, so creating or unlinking
// the journal also flushes the folder. Nothing is reported when this fails.
void syncFolderOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

const char* stepName(JournalStep step) {
    switch (step) {
        case JournalStep::Copy:
            return "copy";
        case JournalStep::Collect:
            return "collect";
        case JournalStep::Swap:
            return "swap";
        case JournalStep::Move:
            // Leaves the switch for the return below, which also gives a value outside the enum a
            // name.
            break;
    }
    return "move";
}

// The reverse of stepName. An empty or unknown name gives Move, which is what entryObject relies
// on when it leaves the key out.
JournalStep stepNamed(const QString& name) {
    if (name == QLatin1String("copy")) return JournalStep::Copy;
    if (name == QLatin1String("collect")) return JournalStep::Collect;
    if (name == QLatin1String("swap")) return JournalStep::Swap;
    return JournalStep::Move;
}

// Compact JSON escapes line breaks inside strings, so the one added here is the only one in the
// record and the parser can split on it.
QByteArray line(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// The 64-bit values are written as decimal text because a JSON number is read back as a double,
// exact only up to 2^53. A modification time in nanoseconds is around 10^18 and would lose its
// last digits, and sameFile compares them exactly.
QJsonObject entryObject(const BatchJournalEntry& entry) {
    QJsonObject object{{QStringLiteral("box"), static_cast<double>(entry.pictureID)},
                       {QStringLiteral("old"), entry.oldPath},
                       {QStringLiteral("new"), entry.newPath},
                       {QStringLiteral("device"), QString::number(entry.identity.device)},
                       {QStringLiteral("inode"), QString::number(entry.identity.inode)},
                       {QStringLiteral("size"), QString::number(entry.identity.size)},
                       {QStringLiteral("modified"), QString::number(entry.identity.modifiedNs)},
                       {QStringLiteral("copies"), entry.copies}};
    // Move is left out since a missing step is read as Move.
    if (entry.step != JournalStep::Move) object.insert(QStringLiteral("step"), QLatin1String(stepName(entry.step)));
    return object;
}

// Rebuilds what entryObject wrote, or gives nullopt when a required value is missing or malformed.
// An object without these keys fails at the box id, which reads as 0.
std::optional<BatchJournalEntry> entryFrom(const QJsonObject& object) {
    BatchJournalEntry entry;
    bool ok[4] = {};
    // A box id is a whole number a double holds exactly; anything else is no entry.
    const double box = object.value(QStringLiteral("box")).toDouble();
    // Written as a negated range so that a NaN, for which both comparisons are false, is turned
    // away too. The check has to come before the cast, as converting a double out of range to an
    // integer is undefined.
    if (!(box >= 1 && box <= 9007199254740992.0)) return std::nullopt;
    entry.pictureID = static_cast<long>(box);
    entry.oldPath = object.value(QStringLiteral("old")).toString();
    entry.newPath = object.value(QStringLiteral("new")).toString();
    entry.identity.device = object.value(QStringLiteral("device")).toString().toULongLong(&ok[0]);
    entry.identity.inode = object.value(QStringLiteral("inode")).toString().toULongLong(&ok[1]);
    entry.identity.size = object.value(QStringLiteral("size")).toString().toLongLong(&ok[2]);
    entry.identity.modifiedNs = object.value(QStringLiteral("modified")).toString().toLongLong(&ok[3]);
    entry.copies = object.value(QStringLiteral("copies")).toBool();
    entry.step = stepNamed(object.value(QStringLiteral("step")).toString());
    // The old place must be an absolute path, and all four identity numbers must have parsed: a
    // failed conversion gives 0, which could otherwise pass for a real value.
    if (entry.pictureID <= 0 || !entry.oldPath.startsWith(QLatin1Char('/')) || !ok[0] || !ok[1] || !ok[2] || !ok[3])
        return std::nullopt;
    // An empty new place is allowed, for a step that chooses the name itself; any other must be
    // absolute.
    if (!entry.newPath.isEmpty() && !entry.newPath.startsWith(QLatin1Char('/'))) return std::nullopt;
    return entry;
}

// Joins seconds and nanoseconds into one number: 5 s and 20 ns give 5000000020. The cast to 64
// bits comes before the multiplication so that it is not done in a narrower type.
JournalFileIdentity identityFrom(const struct stat& info) {
    return {static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino), static_cast<qint64>(info.st_size),
            static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// The same file as it was: device and inode, and (a file system hands a
// freed inode to the next new file) the size and modification time that a
// move or a rename keep.
bool sameFile(const JournalFileIdentity& a, const JournalFileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs;
}

// A copy keeps the size and the modification time (to the second at least,
// on file systems with coarse times).
bool sameCopy(const JournalFileIdentity& copy, const JournalFileIdentity& original) {
    // Dividing drops the part below a second: 5900000000 and 5000000000 both give 5 and match,
    // while 6000000000 gives 6 and does not. Device and inode are not compared, as a copy has its
    // own.
    return copy.size == original.size && copy.modifiedNs / 1000000000 == original.modifiedNs / 1000000000;
}

// A regular file of the folder with that device and inode.
QString findInFolder(const QString& folder, const JournalFileIdentity& identity, int limit) {
    // An unreadable or missing folder gives an empty path, the same as no match.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return {};
    QString found;
    int seen = 0;
    while (const dirent* item = ::readdir(dir)) {
        // Every item read counts towards the limit, "." and ".." included, so a huge folder cannot
        // hold up the search for long.
        if (++seen > limit) break;
        // The inode comes with the folder item, so this cheap test spares an lstat for nearly
        // every other file. An inode number is unique only within its device, hence the full
        // comparison below.
        if (static_cast<quint64>(item->d_ino) != identity.inode) continue;
        const QString path = PathInFolder(folder, QFile::decodeName(item->d_name));
        const std::optional<JournalFileIdentity> now = JournalIdentityOf(path);
        if (now && sameFile(*now, identity)) {
            found = path;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

// Uses lstat, so a symbolic link is seen as a link and, like a folder or a device, gives nullopt
// instead of the identity of its target.
std::optional<JournalFileIdentity> JournalIdentityOf(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return identityFrom(info);
}

// Unlike JournalIdentityOf this accepts folders as well as files, and for a link it answers with
// the device of the target.
std::optional<quint64> DeviceOf(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return static_cast<quint64>(info.st_dev);
}

// The journal's name is the SHA-1 of the project's absolute path, so one path leads to the same
// journal in each run. It is the path's text that is hashed: a project that was moved, or is
// reached through a link, gets another journal. Only the name is worked out here; write makes the
// folder.
QString BatchJournal::pathForProject(const QString& projectPath, const QString& dataRoot) {
    if (projectPath.isEmpty()) return {};
    const QString root =
        dataRoot.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : dataRoot;
    if (root.isEmpty()) return {};
    const QByteArray key =
        QCryptographicHash::hash(QFileInfo(projectPath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(root).filePath(
        QStringLiteral("com.norvelsoftware.XTension.Lumora/Batch Journals/%1.journal").arg(QString::fromLatin1(key)));
}

// Touches no file. An empty journal path is accepted here and makes each later append fail.
BatchJournal::BatchJournal(QString journalPath, QString projectPath, QString tool, QString destination, QString layout)
    : path_(std::move(journalPath)), projectPath_(std::move(projectPath)) {
    batch_.tool = std::move(tool);
    batch_.destination = std::move(destination);
    batch_.layout = std::move(layout);
}

Result<void> BatchJournal::append(const BatchJournalEntry& entry) {
    return append(std::vector<BatchJournalEntry>{entry});
}

// The batch's own line is held back until the first append and goes out in the same write as the
// first entries, so a batch that never gets to a step leaves no trace.
Result<void> BatchJournal::append(const std::vector<BatchJournalEntry>& entries) {
    QByteArray lines;
    if (!started_) {
        QJsonObject batch{{QStringLiteral("batch"), batch_.tool}};
        if (!batch_.destination.isEmpty()) batch.insert(QStringLiteral("destination"), batch_.destination);
        if (!batch_.layout.isEmpty()) batch.insert(QStringLiteral("layout"), batch_.layout);
        lines += line(batch);
    }
    for (const BatchJournalEntry& entry : entries) lines += line(entryObject(entry));
    const Result<void> written = write(lines);
    // Set only after the flush succeeded. If the first write fails, the next append puts the batch
    // line in again, and the entries after it still have a batch to belong to.
    if (written) started_ = true;
    return written;
}

// Call it after the last append: started_ stays set, so an entry appended later would follow the
// end line without a batch line of its own.
void BatchJournal::end(bool stopped) {
    if (!started_) return;
    // Best effort: a batch whose end is not on disk reads as interrupted,
    // which asks for no more than a check of its files.
    (void)write(line({{QStringLiteral("end"), stopped ? QStringLiteral("stopped") : QStringLiteral("completed")}}));
}

Result<void> BatchJournal::write(const QByteArray& lines) {
    if (path_.isEmpty()) return Failure{-1, QStringLiteral("The project has no file to keep a batch journal for.")};
    // True when the folder is already there; mkpath runs only when it is not, and makes missing
    // parents too.
    const bool folderMade = QFileInfo::exists(QFileInfo(path_).absolutePath());
    if (!folderMade && !QDir().mkpath(QFileInfo(path_).absolutePath()))
        return Failure{-1, QStringLiteral("The batch journal's folder could not be made.")};
    // Appended to whatever an earlier batch left (its boxes' files keep
    // their identity), never truncated.
    const int fd =
        ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errnoFailure(errno, QStringLiteral("The batch journal could not be written"));
    QByteArray text;
    struct stat info {};
    // Judged by the open file's size, not by started_: a later batch adding to an existing journal
    // must not write a second project line, while a write after remove needs a new one.
    const bool fresh = ::fstat(fd, &info) == 0 && info.st_size == 0;
    if (fresh) text = line({{QStringLiteral("project"), projectPath_}});
    text += lines;
    int error = writeAll(fd, text);
    // The caller goes on to its file step once this returns, so the lines have to be on disk by
    // then. A failed flush therefore counts as a failed write.
    if (!error && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    if (error) return errnoFailure(error, QStringLiteral("The batch journal could not be written"));
    if (fresh) syncFolderOf(path_);
    return Success();
}

// Clearing started_ lets the same instance be used again: its next append writes the batch line
// into a new file. When there is nothing to unlink, only the flag changes.
void BatchJournal::remove() {
    if (path_.isEmpty()) return;
    if (::unlink(QFile::encodeName(path_).constData()) == 0) syncFolderOf(path_);
    started_ = false;
}

// Walks the lines with `batch` as its state: set by a batch line, cleared by an end line. With a
// batch line, two entries, an end line, a batch line and one entry, the first batch gets
// firstEntry 0 and entryCount 2, the second firstEntry 2 and entryCount 1 with its end still
// Never.
JournalContents ParseBatchJournal(const QByteArray& text) {
    JournalContents contents;
    JournalBatch* batch = nullptr;
    bool first = true;
    // Only whole lines: a torn last one has no line end.
    for (qsizetype start = 0, end = 0; (end = text.indexOf('\n', start)) >= 0; start = end + 1) {
        const QJsonObject object =
            QJsonDocument::fromJson(QByteArray::fromRawData(text.constData() + start, end - start)).object();
        // The first line is used up as the project line whatever it holds, so an entry standing
        // there would not be read.
        if (first) {
            first = false;
            contents.projectPath = object.value(QStringLiteral("project")).toString();
            continue;
        }
        if (object.contains(QStringLiteral("batch"))) {
            JournalBatch next;
            next.tool = object.value(QStringLiteral("batch")).toString();
            next.destination = object.value(QStringLiteral("destination")).toString();
            next.layout = object.value(QStringLiteral("layout")).toString();
            next.firstEntry = contents.entries.size();
            contents.batches.push_back(std::move(next));
            // Points into the vector, which may move its elements when it grows. That is sound
            // because only the line above adds to it and the pointer is taken anew each time.
            batch = &contents.batches.back();
        } else if (object.contains(QStringLiteral("end"))) {
            if (batch)
                batch->end = object.value(QStringLiteral("end")).toString() == QLatin1String("stopped")
                                 ? JournalBatch::End::Stopped
                                 : JournalBatch::End::Completed;
            batch = nullptr;
        } else if (std::optional<BatchJournalEntry> entry = entryFrom(object)) {
            contents.entries.push_back(std::move(*entry));
            // An entry outside any batch is kept in the list but counted for none.
            if (batch) ++batch->entryCount;
        }
    }
    return contents;
}

std::optional<JournalContents> ReadBatchJournal(const QString& journalPath) {
    if (journalPath.isEmpty()) return std::nullopt;
    // Never blocks on a FIFO and never follows a planted link.
    const int fd = ::open(QFile::encodeName(journalPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // The size is checked before the buffer below is allocated from it. The empty contents, unlike
    // nullopt, tell the caller that something is there.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kJournalSizeLimit) {
        ::close(fd);
        return JournalContents{};
    }
    // One read of the whole file: the lines are found in it afterwards.
    QByteArray text(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, static_cast<size_t>(text.size() - got));
        if (n < 0 && errno == EINTR) continue;
        // Reaching the end early means the file shrank after fstat; what was read so far is still
        // parsed.
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    // The buffer was not initialized, so the part that read did not fill must be cut off before
    // parsing.
    text.truncate(got);
    return ParseBatchJournal(text);
}

bool HoldsCopyOf(const QString& path, const JournalFileIdentity& original) {
    const std::optional<JournalFileIdentity> now = JournalIdentityOf(path);
    return now && (sameFile(*now, original) || sameCopy(*now, original));
}

// For each box, tries its recorded identities from the newest to the oldest. For each identity the
// places the steps name come first and the folder search second, so the slow search runs only when
// no named place matches. The result holds pointers to nothing in `entries`, but the grouping
// does, so the list must stay unchanged during the call.
std::vector<JournalRecovery> LocateJournalFiles(const std::vector<BatchJournalEntry>& entries, int folderEntryLimit) {
    std::vector<long> order;
    std::map<long, std::vector<const BatchJournalEntry*>> byBox;
    for (const BatchJournalEntry& entry : entries) {
        auto& list = byBox[entry.pictureID];
        // The map sorts by id, so the order of first listing is kept apart.
        if (list.empty()) order.push_back(entry.pictureID);
        list.push_back(&entry);
    }
    std::vector<JournalRecovery> found;
    for (const long box : order) {
        const auto& steps = byBox[box];
        JournalRecovery recovery{box, QFileInfo(steps.front()->oldPath).fileName(), {}};
        // The file as the latest step found it, then as earlier ones did: a
        // step is written again when its file was replaced after an earlier
        // write named it.
        std::vector<JournalFileIdentity> identities;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step)
            if (std::none_of(identities.begin(), identities.end(),
                             [&](const JournalFileIdentity& known) { return sameFile(known, (*step)->identity); }))
                identities.push_back((*step)->identity);
        for (const JournalFileIdentity& original : identities) {
            if (!recovery.foundPath.isEmpty()) break;
            auto matches = [&](const QString& path, bool copy) {
                const std::optional<JournalFileIdentity> now = JournalIdentityOf(path);
                return now && (sameFile(*now, original) || (copy && sameCopy(*now, original)));
            };
            // The latest step's places first: a file parked and renamed again
            // was last where the last step took it.
            for (auto step = steps.rbegin(); step != steps.rend() && recovery.foundPath.isEmpty(); ++step) {
                // Size and time are enough only at the new place of a step that copies; the old
                // place must hold the very same file. For steps A to T and then T to B, the places
                // tried are B, T, T, A. An empty new place matches nothing.
                if (matches((*step)->newPath, (*step)->copies))
                    recovery.foundPath = (*step)->newPath;
                else if (matches((*step)->oldPath, false))
                    recovery.foundPath = (*step)->oldPath;
            }
            for (auto step = steps.rbegin(); step != steps.rend() && recovery.foundPath.isEmpty(); ++step) {
                for (const QString& path : {(*step)->newPath, (*step)->oldPath}) {
                    if (path.isEmpty()) continue;
                    // Finds a file whose new name was never recorded, as long as it is still in a
                    // folder that some step names.
                    recovery.foundPath = findInFolder(FolderOfPath(path), original, folderEntryLimit);
                    if (!recovery.foundPath.isEmpty()) break;
                }
            }
        }
        found.push_back(std::move(recovery));
    }
    return found;
}
