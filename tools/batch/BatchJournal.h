#pragma once

// The journal of the tools' batches. Before each file step (and, for swap,
// after each relink) a batch appends what it does (the box, the file's old
// and new place and the file's identity) and flushes it to disk. The layout
// is not saved by a batch (rename aside), so its links live only in the
// host until the project is saved: after a crash, a kill, or a project
// closed without saving, the boxes can still be pointed at wherever their
// files ended up. The journal lives with the user's data, one per project
// file, and goes once the layout is saved (the rename batch's save, or the
// window finding the saved layout right at its next opening).
//
// One line of JSON a record; a torn last line (the crash came while it was
// written) is ignored. The first line names the project; each batch's
// entries follow a line naming the batch (its tool and destination) and end
// with a line saying how it ended, missing when it never did.

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Which file a path named: device and inode, and for a copy (a new inode)
// its size and modification time.
struct JournalFileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
};

// The identity of what `path` names (not following a final symbolic link).
std::optional<JournalFileIdentity> JournalIdentityOf(const QString& path);

// The device of what `path` names (following links).
std::optional<quint64> DeviceOf(const QString& path);

// What a step does to a picture's file and to the boxes that link it.
enum class JournalStep {
    Move,     // the file moves or is renamed; its boxes follow it
    Copy,     // the file is copied; its boxes go to the copy
    Collect,  // the file is copied; its boxes stay
    Swap,     // its boxes go to another file (the identity is that file's)
};

struct BatchJournalEntry {
    long pictureID = 0;
    QString oldPath;
    QString newPath;  // empty when the new name is chosen by the step
    JournalFileIdentity identity;
    // The file at the new place is a copy (a new inode with the same size
    // and time): a copy, or a move across devices.
    bool copies = false;
    JournalStep step = JournalStep::Move;
};

// A batch as its journal tells it.
struct JournalBatch {
    QString tool = QStringLiteral("move");  // "move", "copy", "collect", "swap", "rename"
    QString destination;                    // where the files went (move, copy, collect)
    // The layout of the batch's rows: a copy's or a swap's boxes are there
    // alone (files that move take every layout's boxes along).
    QString layout;
    enum class End { Never, Completed, Stopped };
    End end = End::Never;  // Never: the program ended in the middle of it
    size_t firstEntry = 0;
    size_t entryCount = 0;
};

class BatchJournal {
public:
    // The journal of the project file at `projectPath` under `dataRoot`
    // (the user's data folder when empty); empty for a project never saved.
    static QString pathForProject(const QString& projectPath, const QString& dataRoot = {});

    // The batch is named in the journal by its tool, destination and the
    // layout of its rows.
    BatchJournal(QString journalPath, QString projectPath, QString tool = QStringLiteral("move"),
                 QString destination = {}, QString layout = {});

    // Appends one entry and flushes it to disk (the first call creates the
    // journal or adds to what an earlier batch left). Any thread, one at a time.
    Result<void> append(const BatchJournalEntry& entry);
    // The same for several entries with one flush: all of them are on disk
    // before the call returns, or the call fails.
    Result<void> append(const std::vector<BatchJournalEntry>& entries);
    // Records that the batch ended, completed or stopped, when it wrote
    // anything.
    void end(bool stopped);
    // Removes the journal file, whoever wrote it: the layout was saved and
    // now says where every file went.
    void remove();
    const QString& path() const { return path_; }

private:
    Result<void> write(const QByteArray& lines);

    QString path_;
    QString projectPath_;
    JournalBatch batch_;
    bool started_ = false;  // this batch's line is written
};

struct JournalContents {
    QString projectPath;
    std::vector<BatchJournalEntry> entries;
    // In the order they ran; entries of no batch line (an older journal)
    // count as an interrupted batch's.
    std::vector<JournalBatch> batches;
};

// The records of a journal's text; lines that are no record are passed over.
JournalContents ParseBatchJournal(const QByteArray& text);

// The entries of a journal left behind; nullopt when there is none. A file
// that is not a regular file or is larger than a batch could write is read
// as empty.
std::optional<JournalContents> ReadBatchJournal(const QString& journalPath);

// Where one listed box's file is now.
struct JournalRecovery {
    long pictureID = 0;
    QString fileName;   // the file's name when the batch began
    QString foundPath;  // empty: the file was not found
};

// For each box of the journal (in the order they were first listed), the
// place its own file now has: the places the journal names, checked by
// identity, then the files of their folders (at most `folderEntryLimit`
// each) with the same device and inode, size and modification time (a freed
// inode goes to the next new file). Never a path by name alone.
std::vector<JournalRecovery> LocateJournalFiles(const std::vector<BatchJournalEntry>& entries,
                                                int folderEntryLimit = 100000);

// True when `path` holds a copy of the file `original` names: the same
// file, or one of the same size and modification time.
bool HoldsCopyOf(const QString& path, const JournalFileIdentity& original);
