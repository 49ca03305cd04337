#pragma once

// The crash journal of the move and rename batches. Before each file step
// the batch appends what it is about to do (the box, the file's old and new
// place and the file's identity) and flushes it to disk, so that after a
// crash anywhere in the batch the boxes can be pointed at wherever their own
// files ended up. The journal lives with the user's data, one per project
// file, and is removed once the batch has ended (and, for rename, the layout
// is saved).
//
// One line of JSON an entry; a torn last line (the crash came while it was
// written) is ignored. The first line names the project.

#include "platform/Result.h"

#include <QString>

#include <optional>
#include <vector>

// Which file a path named: device and inode, and for a copy across devices
// (a new inode) its size and modification time.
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

struct BatchJournalEntry {
    long pictureID = 0;
    QString oldPath;
    QString newPath;  // empty when the new name is chosen by the step
    JournalFileIdentity identity;
    // The step copies the file (a move across devices): the file at the new
    // place is a new inode with the same size and time.
    bool copies = false;
};

class BatchJournal {
public:
    // The journal of the project file at `projectPath` under `dataRoot`
    // (the user's data folder when empty); empty for a project never saved.
    static QString pathForProject(const QString& projectPath, const QString& dataRoot = {});

    BatchJournal(QString journalPath, QString projectPath);

    // Appends one entry and flushes it to disk (the first call creates the
    // journal). Any thread, one at a time.
    Result<void> append(const BatchJournalEntry& entry);
    // The same for several entries with one flush: all of them are on disk
    // before the call returns, or the call fails.
    Result<void> append(const std::vector<BatchJournalEntry>& entries);
    // Removes the journal (when it was created).
    void remove();
    const QString& path() const { return path_; }

private:
    QString path_;
    QString projectPath_;
    bool created_ = false;
};

struct JournalContents {
    QString projectPath;
    std::vector<BatchJournalEntry> entries;
};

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
// each) with the same device and inode. Never a path by name alone.
std::vector<JournalRecovery> LocateJournalFiles(const std::vector<BatchJournalEntry>& entries,
                                                int folderEntryLimit = 100000);
