#include "tools/link/LinkBatch.h"

#include "core/settings/SettingsKeys.h"
#include "platform/FileStepGuard.h"
#include "tools/batch/RenamePaths.h"
#include "tools/batch/ToolsBatchState.h"
#include "tools/link/LinkRowStatus.h"
#include "tools/link/LinkTools.h"
#include "tools/relink/RelinkProgress.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// The relink code when the relink could not run at all (the job is gone).
constexpr long kRelinkDidNotRun = -5;

// Copy and collect steps written with one flush: the flush, not the copy of
// a small file, would be what a step waits for.
constexpr qsizetype kCopyStepsPerFlush = 64;

QString reasonText(const QString& message, long code, const QString& fallback) {
    return message.isEmpty() ? fallback : RowFailureText(message, code);
}

class LinkBatchRun {
public:
    LinkBatchRun(const LinkBatchOptions& options, PictureRelinker& relinker, LinkBatchSink& sink, JobContext& context)
        : options_(options), relinker_(relinker), sink_(sink), context_(context) {
        summary_.toolsType = options.toolsType;
    }

    void run(const QList<LinkBatchRow>& rows) {
        context_.setTotal(rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (context_.isCanceled() || journalFailed_) {
                summary_.canceled = true;
                break;
            }
            report(handle(rows, i));
            context_.advance();
        }
        if (context_.isCanceled() || journalFailed_) summary_.canceled = true;
        if (options_.journal) options_.journal->end(summary_.canceled);
        context_.post([&sink = sink_, summary = summary_] { sink.linkBatchEnded(summary); });
    }

private:
    LinkRowOutcome handle(const QList<LinkBatchRow>& rows, qsizetype index) {
        const LinkBatchRow& row = rows[index];
        if (options_.toolsType == ToolTypeSwap) {
            // The file a swap links in is checked again as it is taken.
            if (const Result<void> allowed = platform::CheckFileStep(row.swapFilePath); !allowed)
                return failed(row, {allowed.code(), RowFailureText(allowed.message(), allowed.code())}, row.filePath);
            LinkRowOutcome outcome = relinkTo(row, row.swapFilePath);
            if (outcome.step.ok()) journalSwap(row);
            return outcome;
        }
        const long managementType = LinkManagementTypeForTool(toolsTypeValue(options_.toolsType));
        if (const Result<void> written = journal(rows, index); !written)
            return failed(row, {written.code(), RowFailureText(written.message(), written.code())}, row.filePath);
        const Result<TransferredFile> step =
            options_.transfer(managementType, row.filePath, options_.destinationFolder, options_.replaceExisting);
        if (!step)
            return failed(
                row, {step.code(), reasonText(step.message(), step.code(), QStringLiteral("Error: file op failed"))},
                row.filePath);
        if (options_.toolsType == ToolTypeCollect) return {row.pictureID, LinkedFile{step->note, false}, step->newPath};

        LinkRowOutcome outcome = relinkTo(row, step->newPath);
        if (!outcome.step.ok() && options_.toolsType == ToolTypeMove) {
            moveBack(row, step->newPath, &outcome);
        } else if (outcome.step.ok() && !step->note.isEmpty()) {
            // The copy lost what the destination cannot hold (extended attributes).
            QString& note = outcome.step.value().note;
            note = note.isEmpty() ? step->note : note + QStringLiteral("; ") + step->note;
        }
        return outcome;
    }

    // Where the file goes is written before it goes; a failure stops the
    // batch before the file is touched. A move's step alone (its file leaves
    // its place); a copy's with the next rows' (an entry whose step never
    // came names a file still where it was, and no copy).
    Result<void> journal(const QList<LinkBatchRow>& rows, qsizetype index) {
        if (!options_.journal || index < writtenUpTo_) return Success();
        const bool move = options_.toolsType == ToolTypeMove;
        const qsizetype last = move ? index + 1 : std::min<qsizetype>(rows.size(), index + kCopyStepsPerFlush);
        const std::optional<quint64> folderDevice = DeviceOf(options_.destinationFolder);
        std::vector<BatchJournalEntry> entries;
        for (qsizetype i = index; i < last; ++i) {
            const LinkBatchRow& row = rows[i];
            const std::optional<JournalFileIdentity> identity = JournalIdentityOf(row.filePath);
            if (!identity) continue;
            const QString newPath = PathInFolder(options_.destinationFolder, QFileInfo(row.filePath).fileName());
            entries.push_back({row.pictureID, row.filePath, newPath, *identity,
                               !move || folderDevice != identity->device, stepOfTool()});
        }
        writtenUpTo_ = last;
        if (entries.empty()) return Success();
        Result<void> written = options_.journal->append(entries);
        // A collect changes no link: without its journal only the mention
        // of the copies a stopped batch left is lost.
        if (!written && options_.toolsType == ToolTypeCollect) return Success();
        if (!written) journalFailed_ = true;
        return written;
    }

    // A swap's box now links the found file: written once it does, so a
    // stopped batch's untouched rows are never taken for swapped.
    void journalSwap(const LinkBatchRow& row) {
        if (!options_.journal) return;
        const std::optional<JournalFileIdentity> identity = JournalIdentityOf(row.swapFilePath);
        if (!identity) return;
        const BatchJournalEntry entry{row.pictureID, row.filePath, row.swapFilePath,
                                      *identity,     false,        JournalStep::Swap};
        if (!options_.journal->append(entry)) journalFailed_ = true;
    }

    JournalStep stepOfTool() const {
        if (options_.toolsType == ToolTypeCopy) return JournalStep::Copy;
        if (options_.toolsType == ToolTypeCollect) return JournalStep::Collect;
        return JournalStep::Move;
    }

    LinkRowOutcome relinkTo(const LinkBatchRow& row, const QString& path) {
        std::optional<Result<QString>> relinked;
        // A moved file leaves its old place: every box of the project follows.
        const bool moved = options_.toolsType == ToolTypeMove;
        // The host's breathing time after the last relink; this row's file
        // step has already used part of it.
        std::this_thread::sleep_until(nextRelinkAt_);
        context_.callOnMainThread([&] {
            relinked = moved ? relinker_.relinkMovedPicture(row.pictureID, path)
                             : relinker_.relinkPicture(row.pictureID, path);
        });
        nextRelinkAt_ = std::chrono::steady_clock::now() + options_.pauseAfterRelink;
        const QString didNotRun = QStringLiteral("Error: relinking failed (%1)").arg(kRelinkDidNotRun);
        if (!relinked) return failed(row, {kRelinkDidNotRun, didNotRun}, row.filePath);
        if (!relinked->ok())
            return failed(row, {relinked->code(), reasonText(relinked->message(), relinked->code(), didNotRun)},
                          row.filePath);
        return {row.pictureID, LinkedFile{relinked->value(), true}, path};
    }

    // The box still links the old place: put the file back there, never
    // replacing whatever may have appeared meanwhile.
    void moveBack(const LinkBatchRow& row, const QString& movedPath, LinkRowOutcome* outcome) {
        const Result<TransferredFile> back = options_.transfer(0, movedPath, FolderOfPath(row.filePath), false);
        const Failure& failure = outcome->step.failure();
        if (back && PathsAreTheSame(back->newPath, row.filePath)) {
            outcome->step = Failure{failure.code, failure.message + QStringLiteral("; the file was moved back")};
            outcome->filePath = row.filePath;
            return;
        }
        outcome->step = Failure{
            failure.code,
            failure.message + QStringLiteral("; the file could not be moved back and is now at \"%1\"").arg(movedPath)};
        outcome->filePath = movedPath;
    }

    static LinkRowOutcome failed(const LinkBatchRow& row, Failure failure, const QString& filePath) {
        return {row.pictureID, std::move(failure), filePath};
    }

    void report(LinkRowOutcome outcome) {
        ++summary_.processed;
        if (outcome.step.ok())
            ++summary_.relinked;
        else
            ++summary_.failed;
        context_.post([&sink = sink_, outcome = std::move(outcome)] { sink.applyLinkRowOutcome(outcome); });
    }

    const LinkBatchOptions& options_;
    PictureRelinker& relinker_;
    LinkBatchSink& sink_;
    JobContext& context_;
    LinkBatchSummary summary_;
    qsizetype writtenUpTo_ = 0;  // rows before this one are in the journal
    bool journalFailed_ = false;
    std::chrono::steady_clock::time_point nextRelinkAt_;
};

}  // namespace

QList<LinkBatchRow> LinkBatchRowsFrom(const std::vector<PicInfo>& rows, long count, ToolType toolsType,
                                      const std::optional<QSet<long>>& selectedRows) {
    count = std::min<long>(count, static_cast<long>(rows.size()));
    QList<LinkBatchRow> batch;
    for (long i = 0; i < count; ++i) {
        if (selectedRows && !selectedRows->contains(i)) continue;
        const PicInfo& row = rows[i];
        if (toolsType == ToolTypeSwap) {
            if (row.link_relinkStatus != LinkRowStatusSwapFound || row.link_swapFilePath.isEmpty()) continue;
        } else if (LinkManagementTypeForTool(toolsTypeValue(toolsType)) < 0 ||
                   row.link_relinkStatus != LinkRowStatusReady) {
            continue;
        }
        batch.append({row.pictureID, row.filePathString, row.link_swapFilePath});
    }
    return batch;
}

LinkBatchOptions LinkBatchOptionsFrom(const PreferencesSnapshot& preferences) {
    LinkBatchOptions options;
    options.toolsType = static_cast<ToolType>(preferences.get(SettingsKey::toolsType));
    options.destinationFolder = preferences.get(SettingsKey::linkDestFolderPath);
    options.replaceExisting = preferences.get(SettingsKey::linkReplaceExistingFiles);
    return options;
}

std::unique_ptr<Job> CreateLinkBatchJob(QList<LinkBatchRow> rows, LinkBatchOptions options, PictureRelinker& relinker,
                                        LinkBatchSink& sink) {
    return std::make_unique<Job>(
        [rows = std::move(rows), options = std::move(options), &relinker, &sink](JobContext& context) -> Result<void> {
            LinkBatchRun(options, relinker, sink, context).run(rows);
            return Success();
        });
}

long LinkRowOutcome::rowStatus() const {
    return step.ok() ? LinkRowStatusDone : LinkRowStatusFailed;
}

QString LinkRowOutcome::rowMessage() const {
    return step.ok() ? step.value().note : step.message();
}
