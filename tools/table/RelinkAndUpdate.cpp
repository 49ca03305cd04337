/*
 * Carries out the link actions of the tools rows in two ways. A single-row action takes its record
 * from the model, relinks or re-imports while holding a RowSync, and so lets recordChanged carry
 * each re-read record into its row; when the outermost RowSync ends, the counts for the touched
 * files are redone. The bulk run instead lists the modified picture IDs up front, works through
 * them in timed slices between events, and refreshes the display list and the tools rows once at
 * the end. Its position and results live in members between slices, so one bulk run at a time is
 * allowed.
 */
#include "tools/table/RelinkAndUpdate.h"

#include "core/LayerHelpers.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/TableController.h"
#include "tools/table/ToolsListController.h"
#include "tools/table/ToolsListModel.h"
#include "tools/table/ToolsPictureList.h"
#include "ui/AlertPanel.h"
#include "ui/CocoaCommonMethods.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

namespace {

const QString kUpdatedSuccessfully = QStringLiteral("Updated successfully");
// U+100185, the check mark of the system symbols.
const QString kReplaced = QStringLiteral("\U00100185 Replaced");

// Joins a result and its optional note: "Replaced" with the note "resized" gives "Replaced;
// resized", and an empty note leaves the text without a trailing separator.
QString WithNote(const QString& text, const QString& note) {
    return note.isEmpty() ? text : text + QStringLiteral("; ") + note;
}

}  // namespace

QString ChooseReplacementMessage(const QString& fileName) {
    return QStringLiteral("Choose a file to replace \"%1\"").arg(fileName);
}

// While one of our relinks runs, every re-read record replaces its tools row,
// so the rows show what the host links now (also for the other instances).
class RelinkAndUpdate::RowSync {
public:
    // Scopes may nest: an update holds one while the folder check it calls opens another, so the
    // counter goes 1, 2, 1, 0. Only the drop to 0 recounts, once all the relinks have been made,
    // and early returns are covered too.
    explicit RowSync(RelinkAndUpdate& owner) : owner_(owner) { ++owner_.syncing_; }
    ~RowSync() {
        if (--owner_.syncing_ == 0) owner_.recountInstances();
    }

private:
    RelinkAndUpdate& owner_;
};

RelinkAndUpdate::RelinkAndUpdate(PictureInventory& inventory, const HostGroups& host, PluginServices& services,
                                 std::function<TableController&()> tables, HostPictureRelinker& relinker,
                                 ToolsListModel& model, ToolsListController& controller,
                                 const ToolDispatcher& dispatcher, Bubbles bubbles, QObject* parent)
    : QObject(parent),
      inventory_(inventory),
      host_(host),
      services_(services),
      tables_(std::move(tables)),
      relinker_(relinker),
      model_(model),
      controller_(controller),
      dispatcher_(dispatcher),
      bubbles_(std::move(bubbles)) {
    // Records also change outside these actions, and then the rows are left alone: the counter is
    // above zero only while a RowSync lives.
    connect(&inventory_, &PictureInventory::recordChanged, this, [this](long pictureID) {
        if (syncing_ > 0) syncRow(pictureID);
    });
}

// The old path must be noted before updateRecord overwrites the row, or the rows still linking the
// old file would keep a count that includes this box.
void RelinkAndUpdate::syncRow(long pictureID) {
    const PicInfo* record = FullListRecordOf(inventory_, pictureID);
    if (!record) return;
    // The file it linked and the one it links now: either may be shared.
    if (const PicInfo* row = model_.recordForPictureID(pictureID)) touchedFiles_.insert(row->filePathString);
    touchedFiles_.insert(record->filePathString);
    model_.updateRecord(*record);
}

void RelinkAndUpdate::recountInstances() {
    // IDs are gathered before any row is changed, so the loop over the model's rows never runs
    // while changeRecord is altering them.
    std::vector<long> touchedRows;
    for (const PicInfo& row : model_.rows())
        if (touchedFiles_.contains(row.filePathString)) touchedRows.push_back(row.pictureID);
    touchedFiles_.clear();
    for (const long pictureID : touchedRows)
        model_.changeRecord(pictureID, [this](PicInfo& row) {
            // Only the count is taken from the freshly derived row; the other fields, such as a
            // note left by noteInRow, stay as they are.
            row.occurrenciesCount = AsToolsRow(row, inventory_.fullPicList, inventory_.fullPicCount).occurrenciesCount;
        });
}

// Each tool decides which field holds the note, so without an active tool, or with one that has no
// noteInRow, the text is dropped here and only a bubble can show it.
void RelinkAndUpdate::noteInRow(long pictureID, const QString& text) {
    const ToolMode* tool = controller_.mode();
    if (!tool || !tool->noteInRow) return;
    model_.changeRecord(pictureID, [&](PicInfo& row) { tool->noteInRow(row, text); });
}

long RelinkAndUpdate::updateOneLink(long pictureID) {
    const PicInfo* listed = model_.recordForPictureID(pictureID);
    if (!listed) return 0;
    // A copy, because the re-reads below replace the model's record while its path, name and
    // status are still needed.
    const PicInfo row = *listed;
    RowSync sync(*this);

    if (row.pictureStatus == PictureStatusModified) {
        // Every box of the file is brought up to date, whichever of them
        // the row shows; each re-read replaces records, so choose them first.
        std::vector<long> boxes{pictureID};
        // Bounded by both the count and the vector's size, so a count larger than the list cannot
        // index past its end. If boxes 11 and 12 both link /jobs/a.tif and are modified, acting on
        // 11 yields {11, 12}; a third box whose status is not modified is left out.
        for (long i = 0; i < inventory_.fullPicCount && i < static_cast<long>(inventory_.fullPicList.size()); ++i) {
            const PicInfo& other = inventory_.fullPicList[static_cast<size_t>(i)];
            if (other.pictureID != pictureID && other.pictureStatus == PictureStatusModified &&
                other.pictureInternalType == PictureInternalTypeExternalFile &&
                other.filePathString == row.filePathString)
                boxes.push_back(other.pictureID);
        }
        for (const long box : boxes) {
            // The host must re-import first: the re-read then picks up the state that the import
            // left behind.
            MyReimportPic(host_, static_cast<xtboxid>(box), 0);
            tables_().RereadPicture(box);
        }
        if (bubbles_.show) bubbles_.show(kUpdatedSuccessfully, 5);
    } else if (row.pictureStatus == PictureStatusMissing) {
        const std::optional<QString> path =
            CocoaCommonMethods(services_).chooseFileWithMessage(ChooseReplacementMessage(row.fileNameString));
        // A dismissed file dialog also returns 0, so callers cannot tell it from a completed
        // update.
        if (!path || path->isEmpty()) return 0;
        const Result<QString> relinked = relinker_.relinkPicture(pictureID, *path);
        if (!relinked) {
            // The row keeps the failure text after the bubble has gone. This path returns before
            // the table rebuild below.
            noteInRow(pictureID, relinked.message());
            if (!relinked.message().isEmpty() && bubbles_.caution) bubbles_.caution(relinked.message());
            return relinked.code();
        }
        if (bubbles_.show) bubbles_.show(WithNote(kUpdatedSuccessfully, relinked.value()), 5);
        // The record is copied for the call because the relinks made there re-read records, which
        // could replace the one this pointer refers to.
        if (const PicInfo* reread = FullListRecordOf(inventory_, pictureID))
            checkForMissingPicturesInSameFolder(PicInfo(*reread));
    }
    // Reached by rows of any other status as well, for which rebuilding the table is all that
    // happens.
    controller_.forceNewToolsTable();
    return 0;
}

void RelinkAndUpdate::checkForMissingPicturesInSameFolder(const PicInfo& relinked) {
    if (relinked.pictureInternalType != PictureInternalTypeExternalFile || relinked.filePathString.isEmpty()) return;
    // The folder comes from the file just linked: /jobs/links/a.tif gives /jobs/links, so a
    // missing b.tif is looked for as /jobs/links/b.tif.
    const QString folder = QFileInfo(relinked.filePathString).path();
    // Each relink replaces rows: decide on the candidates first.
    struct Candidate {
        long pictureID;
        QString fileName;
        QString path;
    };
    std::vector<Candidate> candidates;
    for (const PicInfo& row : model_.rows()) {
        if (row.pictureStatus != PictureStatusMissing || row.fileNameString.isEmpty()) continue;
        // A name is one path component; anything else could point outside the folder.
        if (row.fileNameString.contains(u'/') || row.fileNameString == u".." || row.fileNameString == u".") continue;
        const QString path = folder + u'/' + row.fileNameString;
        const QFileInfo file(path);
        // A directory that happens to bear the picture's name is no replacement. Rows sharing a
        // file name each become a candidate of their own.
        if (file.exists() && !file.isDir()) candidates.push_back({row.pictureID, row.fileNameString, path});
    }
    if (candidates.empty()) return;
    const int answer = RunAlertPanel(
        services_, QStringLiteral("Other missing pictures are located in this folder. Update their links as well?"),
        QStringLiteral("First missing picture: %1").arg(candidates.front().fileName), QStringLiteral("Update Links"),
        QStringLiteral("Cancel"));
    if (answer != kAlertFirstButton) return;

    // Opened only after the user agrees. Called from updateOneLink, this is the inner scope, so
    // the recount waits for the outer one to end.
    RowSync sync(*this);
    long succeeded = 0, failed = 0;
    for (const Candidate& candidate : candidates) {
        // A failure does not stop the loop: the remaining candidates are still tried, and each
        // failed row gets its own message.
        const Result<QString> result = relinker_.relinkPicture(candidate.pictureID, candidate.path);
        if (result) {
            ++succeeded;
        } else {
            ++failed;
            noteInRow(candidate.pictureID, result.message());
        }
    }
    // One summary covers all candidates: 0 relinked and 3 failed gives a caution, 2 and 1 gives a
    // six-second bubble with both numbers, 3 and 0 a five-second one.
    if (succeeded == 0 && failed > 0) {
        if (bubbles_.caution) bubbles_.caution(QStringLiteral("%1 images failed to relink").arg(failed));
    } else if (failed > 0) {
        if (bubbles_.show)
            bubbles_.show(
                QStringLiteral("%1 additional image(s) relinked successfully; %2 failed").arg(succeeded).arg(failed),
                6);
    } else if (succeeded > 0 && bubbles_.show) {
        bubbles_.show(QStringLiteral("%1 additional image(s) relinked successfully").arg(succeeded), 5);
    }
}

void RelinkAndUpdate::replaceOneLink(long pictureID) {
    const PicInfo* listed = model_.recordForPictureID(pictureID);
    if (!listed) return;
    // The name is copied out at once, so nothing depends on the model's record while the file
    // dialog is open.
    const QString fileName = listed->fileNameString;
    const std::optional<QString> path =
        CocoaCommonMethods(services_).chooseFileWithMessage(ChooseReplacementMessage(fileName));
    if (!path || path->isEmpty()) return;

    RowSync sync(*this);
    const Result<QString> relinked = relinker_.relinkPicture(pictureID, *path);
    if (relinked) {
        if (bubbles_.show) bubbles_.show(WithNote(kReplaced, relinked.value()), 5);
        // A successful relink can still carry a note; it goes into the row as well as the bubble,
        // since the bubble disappears.
        if (!relinked.value().isEmpty()) noteInRow(pictureID, relinked.value());
        // The row already holds the new record through the sync, so the sort and then the tool's
        // pre-scans work on the new file's data. The counts follow when the RowSync ends on
        // return.
        controller_.sortToolsPicList();
        dispatcher_.doApplicableToolsPreScans(controller_.toolsType());
    } else {
        noteInRow(pictureID, relinked.message());
        if (!relinked.message().isEmpty() && bubbles_.caution)
            bubbles_.caution(QStringLiteral("%1 (%2)").arg(relinked.message()).arg(relinked.code()));
    }
}

void RelinkAndUpdate::updateAllModified() {
    // A second request during a run is ignored; restarting would overwrite the list and position
    // that the pending slice relies on.
    if (updatingAll_) return;
    modified_.clear();
    const PictureInventory& inventory = inventory_;
    // IDs are stored rather than pointers or positions, because re-reads and events between slices
    // may change the full list.
    for (long i = 0; i < inventory.fullPicCount && i < static_cast<long>(inventory.fullPicList.size()); ++i)
        if (inventory.fullPicList[static_cast<size_t>(i)].pictureStatus == PictureStatusModified)
            modified_.push_back(inventory.fullPicList[static_cast<size_t>(i)].pictureID);
    // The browser's selection survives the display list's rebuild at the end.
    hilited_.clear();
    for (long i = 0; i < inventory.displayPicCount && i < static_cast<long>(inventory.displayPicList.size()); ++i)
        if (inventory.displayPicList[static_cast<size_t>(i)].hilited)
            hilited_.insert(inventory.displayPicList[static_cast<size_t>(i)].pictureID);
    nextModified_ = 0;
    updated_ = 0;
    cancelRequested_ = false;
    updatingAll_ = true;
    // Gives listeners the total before any work. With nothing modified it reports 0 of 0, and the
    // run finishes before this method returns.
    emit updateAllProgress(0, static_cast<long>(modified_.size()));
    updateNextSlice();
}

void RelinkAndUpdate::updateNextSlice() {
    QElapsedTimer slice;
    slice.start();
    while (nextModified_ < modified_.size() && !cancelRequested_) {
        // The position advances before the work, so skipped records count as progress but not as
        // updates: of 5 listed with one gone, progress ends at 5 of 5 and updated_ at 4.
        const long pictureID = modified_[nextModified_++];
        // A record gone since the list was taken is skipped, not guessed at.
        if (const PicInfo* record = FullListRecordOf(inventory_, pictureID)) {
            MyReimportPic(host_, static_cast<xtboxid>(record->theboxid), 0);
            tables_().RereadPicture(pictureID);
            ++updated_;
        }
        emit updateAllProgress(static_cast<long>(nextModified_), static_cast<long>(modified_.size()));
        // Tested after each picture, so every slice handles at least one even if that takes longer
        // than the limit. At 30 ms a picture, the slice ends after the second, at 60 ms.
        if (slice.elapsed() >= kSliceMs) break;
    }
    if (nextModified_ < modified_.size() && !cancelRequested_) {
        // A zero timer lets waiting events run first, among them a cancel request. With this
        // object as the receiver, the call is dropped if it is destroyed meanwhile.
        QTimer::singleShot(0, this, &RelinkAndUpdate::updateNextSlice);
        return;
    }
    finishUpdateAll();
}

void RelinkAndUpdate::finishUpdateAll() {
    // Cleared before any signal goes out, so a listener to updateAllFinished may start a new run.
    updatingAll_ = false;
    PictureInventory& inventory = inventory_;
    inventory.refreshDisplayList();
    for (long i = 0; i < inventory.displayPicCount && i < static_cast<long>(inventory.displayPicList.size()); ++i) {
        PicInfo& entry = inventory.displayPicList[static_cast<size_t>(i)];
        // Matched by picture ID because positions may differ after the rebuild; entries not
        // selected before are explicitly cleared.
        entry.hilited = hilited_.contains(entry.pictureID);
    }
    inventory.announceSelectionChanged();
    QString text;
    if (updated_ == 0)
        text = QStringLiteral("No modified pictures were found.");
    else if (updated_ == 1)
        text = QStringLiteral("One modified picture was found.");
    else
        text = QStringLiteral("%1 modified pictures were found.").arg(updated_);
    // With nothing re-imported the rows only need a soft reload; otherwise the table is rebuilt,
    // as no RowSync carried the new records into it during the run.
    if (updated_ == 0)
        model_.softReload();
    else
        controller_.forceNewToolsTable();
    if (bubbles_.show) bubbles_.show(text, 6);
    emit updateAllFinished(updated_, cancelRequested_);
}
