#include "tools/rename/RenameBatch.h"

#include "platform/FileStepGuard.h"
#include "tools/batch/FileTransferSteps.h"
#include "tools/batch/RenamePaths.h"
#include "tools/rename/RenamePlan.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include <sys/stat.h>

namespace {

using FileKey = std::pair<dev_t, ino_t>;

// Steps written to the journal with one flush: the flush, not the rename,
// is what a rename step waits for.
constexpr size_t kStepsPerFlush = 256;

std::optional<struct stat> entryAt(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return info;
}

// One run of a batch, on the worker thread.
class BatchRun {
public:
    BatchRun(const RenameBatch& batch, JobContext& context) : batch_(batch), context_(context) {
        rows_.reserve(batch.rows.size());
        for (const PicInfo& picture : batch.rows) {
            Row row{&picture, picture.filePathString,
                    PathInFolder(FolderOfPath(picture.filePathString), picture.renamedName)};
            if (const auto entry = entryAt(row.currentPath))
                filesOfRows_.emplace(FileKey{entry->st_dev, entry->st_ino}, rows_.size());
            rows_.push_back(std::move(row));
        }
        pending_ = rows_.size();
    }

    Result<void> run() {
        context_.setTotal(static_cast<qint64>(rows_.size()));
        bool canceled = false;
        while (pending_ > 0) {
            // A parked file must reach its name (or go back) before the batch stops.
            if (parked_ == 0 && (context_.isCanceled() || journalFailed_)) {
                canceled = true;
                break;
            }
            const int next = firstRunnableRow();
            // Parking frees a name in the cycle, or finishes its row as failed;
            // either way another row can run next.
            const int row = next >= 0 ? next : rowInCycle();
            if (next < 0 && rowHoldingTarget(row) >= 0)
                park(row);
            else
                finish(row, renameRow(row));
        }
        return saveDocument(canceled);
    }

private:
    struct Row {
        const PicInfo* picture;
        QString currentPath;
        QString targetPath;
        bool parked = false;
        bool done = false;
        // This row's step, flushed with an earlier row's.
        std::optional<BatchJournalEntry> writtenAhead = std::nullopt;
    };

    // The pending row whose file sits at row i's new name (so must move
    // first), or -1. A file with other hard links keeps the name anyway.
    int rowHoldingTarget(int i) const {
        if (!CheckFileName(rows_[i].picture->renamedName)) return -1;
        const auto entry = entryAt(rows_[i].targetPath);
        if (!entry || entry->st_nlink != 1) return -1;
        const auto [first, last] = filesOfRows_.equal_range(FileKey{entry->st_dev, entry->st_ino});
        for (auto it = first; it != last; ++it)
            if (static_cast<int>(it->second) != i && !rows_[it->second].done) return static_cast<int>(it->second);
        return -1;
    }

    int firstRunnableRow() const {
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
            if (!rows_[i].done && rowHoldingTarget(i) < 0) return i;
        return -1;
    }

    // Every pending row waits for another: follow the waits to a row that
    // comes round again.
    int rowInCycle() const {
        int i = 0;
        while (rows_[i].done) ++i;
        std::vector<bool> seen(rows_.size(), false);
        while (!seen[i]) {
            seen[i] = true;
            const int holder = rowHoldingTarget(i);
            // The folder changed meanwhile: this row can run after all.
            if (holder < 0) return i;
            i = holder;
        }
        return i;
    }

    // Moves row i's file to a hidden name and its box with it; when that
    // fails, the row is finished as failed.
    void park(int i) {
        Row& row = rows_[i];
        // A file the tools leave alone is refused before anything moves.
        if (const Result<void> allowed = platform::CheckFileStep(row.currentPath); !allowed) {
            finish(i, allowed.failure());
            return;
        }
        const QString folder = FolderOfPath(row.currentPath);
        // The hidden name is chosen by the step: found again by identity.
        if (const Result<void> written = journal(i, QString()); !written) {
            finish(i, written.failure());
            return;
        }
        QByteArray aside;
        if (const int error =
                MoveAsideInFolder(QFile::encodeName(row.currentPath), QFile::encodeName(folder), &aside)) {
            finish(i, RenameFailure(error, row.picture->fileNameString, row.picture->renamedName));
            return;
        }
        const QString asidePath = QFile::decodeName(aside);
        const Result<QString> linked = relink(row.picture->pictureID, asidePath);
        if (!linked) {
            RenameWithoutReplacing(aside, QFile::encodeName(row.currentPath));
            finish(i, Failure{linked.code() ? linked.code() : -1, linked.message()});
            return;
        }
        row.currentPath = asidePath;
        row.parked = true;
        ++parked_;
    }

    Result<RenamedFile> renameRow(int i) {
        Row& row = rows_[i];
        // A parked file was asked before it was set aside.
        if (!row.parked)
            if (const Result<void> allowed = platform::CheckFileStep(row.currentPath); !allowed)
                return allowed.failure();
        if (const Result<void> written = journal(i, row.targetPath); !written) return written.failure();
        const RelinkStep relinkStep = [this](long id, const QString& path) { return relink(id, path); };
        Result<RenamedFile> outcome = RenameAndRelink(row.picture->pictureID, row.currentPath, row.picture->renamedName,
                                                      batch_.folderCase, relinkStep);
        if (outcome || !row.parked) return outcome;
        // A parked file that cannot take its new name goes home when it can;
        // otherwise it stays where its box now points. Its way home is in
        // the parking's record already, so a failed write here loses no file
        // (and still stops the batch after this row).
        std::ignore = journal(i, PathInFolder(FolderOfPath(row.currentPath), row.picture->fileNameString));
        const Result<RenamedFile> home = RenameAndRelink(row.picture->pictureID, row.currentPath,
                                                         row.picture->fileNameString, batch_.folderCase, relinkStep);
        if (home) return outcome;
        Failure failed = outcome.failure();
        failed.message += QStringLiteral(" The file is kept as “%1”.").arg(QFileInfo(row.currentPath).fileName());
        return failed;
    }

    // Writes the step row i's file is about to take; a failure stops the
    // batch. One flush carries the steps of the next pending rows as well:
    // each is on disk before its file moves, and an entry whose step never
    // comes (a crash, a cancel, a failure) names a file still where it was,
    // which the journal's restore leaves alone.
    Result<void> journal(int i, const QString& newPath) {
        if (!batch_.journal) return Success();
        const Row& row = rows_[i];
        const std::optional<JournalFileIdentity> identity = JournalIdentityOf(row.currentPath);
        // No file there: the step fails by itself and moves nothing.
        if (!identity) return Success();
        const BatchJournalEntry step{row.picture->pictureID, row.currentPath, newPath, *identity, false};
        // Written ahead, and the path still names the file it named then.
        if (row.writtenAhead && sameStep(*row.writtenAhead, step)) return Success();
        std::vector<BatchJournalEntry> entries{step};
        std::vector<int> ahead;
        for (int next = i + 1; next < static_cast<int>(rows_.size()) && entries.size() < kStepsPerFlush; ++next) {
            const Row& other = rows_[next];
            if (other.done || other.parked || other.writtenAhead) continue;
            if (const auto otherIdentity = JournalIdentityOf(other.currentPath)) {
                entries.push_back(
                    {other.picture->pictureID, other.currentPath, other.targetPath, *otherIdentity, false});
                ahead.push_back(next);
            }
        }
        Result<void> written = batch_.journal->append(entries);
        if (!written) {
            journalFailed_ = true;
            return written;
        }
        for (size_t k = 0; k < ahead.size(); ++k) rows_[ahead[k]].writtenAhead = entries[k + 1];
        return Success();
    }

    static bool sameStep(const BatchJournalEntry& a, const BatchJournalEntry& b) {
        return a.pictureID == b.pictureID && a.oldPath == b.oldPath && a.newPath == b.newPath &&
               a.identity.device == b.identity.device && a.identity.inode == b.identity.inode &&
               a.identity.size == b.identity.size && a.identity.modifiedNs == b.identity.modifiedNs;
    }

    Result<QString> relink(long pictureID, const QString& newPath) {
        std::optional<Result<QString>> linked;
        const bool ran = context_.callOnMainThread([&] {
            linked = batch_.relinker ? batch_.relinker->relinkMovedPicture(pictureID, newPath)
                                     : Result<QString>(Failure{-1, QStringLiteral("Cannot relink.")});
        });
        if (!ran || !linked)
            return Failure{-1, QStringLiteral("The batch was closed before the picture was relinked.")};
        return *linked;
    }

    void finish(int i, const Result<RenamedFile>& outcome) {
        Row& row = rows_[i];
        row.done = true;
        --pending_;
        if (row.parked) --parked_;
        (outcome ? renamed_ : failed_) += 1;
        const RenameRowResult result{row.picture->pictureID, outcome};
        if (batch_.rowFinished) context_.post([sink = batch_.rowFinished, result] { sink(result); });
        context_.advance();
    }

    Result<void> saveDocument(bool canceled) {
        if (batch_.journal) batch_.journal->end(canceled);
        // Renamed files are linked already: the layout is saved even after a
        // cancel or when every row failed.
        Result<void> saved = Failure{-1, QStringLiteral("The batch was closed before the document was saved.")};
        context_.callOnMainThread([&] {
            saved = batch_.saver ? batch_.saver->saveFrontDocument()
                                 : Result<void>(Failure{-1, QStringLiteral("There is no document to save.")});
        });
        // Saved: the layout itself now says where every file went.
        if (saved && batch_.journal) batch_.journal->remove();
        RenameBatchSummary summary{renamed_, failed_, canceled, saved};
        if (batch_.batchFinished) context_.post([sink = batch_.batchFinished, summary] { sink(summary); });
        return saved;
    }

    const RenameBatch& batch_;
    JobContext& context_;
    std::vector<Row> rows_;
    std::multimap<FileKey, size_t> filesOfRows_;
    size_t pending_ = 0;
    int parked_ = 0;
    bool journalFailed_ = false;
    qint64 renamed_ = 0;
    qint64 failed_ = 0;
};

}  // namespace

QString RenameBatchConsentCaution() {
    return QStringLiteral("Please confirm that you agree to automatic saving before continuing.");
}

std::vector<PicInfo> SnapshotRenameRows(const std::vector<PicInfo>& toolsList, long count,
                                        const std::optional<QSet<long>>& selectedRows) {
    std::vector<PicInfo> rows;
    const long used = std::clamp<long>(count, 0, static_cast<long>(toolsList.size()));
    for (long i = 0; i < used; ++i) {
        const PicInfo& row = toolsList[static_cast<size_t>(i)];
        if (row.renameType != RenameRowReady) continue;
        if (selectedRows && !selectedRows->contains(i)) continue;
        rows.push_back(row);
    }
    return rows;
}

Result<std::unique_ptr<Job>> MakeRenameBatchJob(bool consentAgreed, RenameBatch batch) {
    if (!consentAgreed) return Failure{-1, RenameBatchConsentCaution()};
    auto shared = std::make_shared<const RenameBatch>(std::move(batch));
    return std::make_unique<Job>([shared](JobContext& context) { return BatchRun(*shared, context).run(); });
}
