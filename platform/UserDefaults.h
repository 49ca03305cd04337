#pragma once

// A user-defaults suite: one JSON file per suite under the XDG config folder.
//
// Every value keeps its type on disk as a tagged JSON value
//   {"type": "integer" | "boolean" | "real" | "string" | "date" | "data" |
//            "array" | "dictionary", "value": ...}
// so a boolean stays a boolean and a date stays a date after a round trip.
// In memory values are QVariant (QVariantList / QVariantMap for containers).
//
// Reading never fails: a missing or empty file reads as an empty suite.
// - A file that cannot be read or parsed at all (truncated, damaged, not a
//   suite, not a regular file, too large) is set aside as
//   "<suite>.json.unreadable-<date and time>" and the suite starts empty.
// - A file that parses but holds values whose tag or payload is unusable
//   keeps every other value; only those are left out, and a copy of the
//   file as it was is kept under that name, so the next save may write over
//   the original without losing their text.
// - A caller that cannot use a value it reads (a group of the wrong kind, a
//   key it does not know) leaves it out the same way (leaveOut()).
// takeSetAsideFiles() tells the window once: the kept copy and what was left
// out. When no copy could be kept, saving refuses to replace the file. Only
// a regular file is read, never waiting on a FIFO or reading a device.
// Writing goes through QSaveFile, so a crash or a full disk during a save
// leaves the previous file whole.
//
// An instance is not shared between threads; each user makes its own.

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace platform {

// A settings file kept aside: where, and the values it held that the suite
// left out, as names ("Custom Presets › item 2 › profileName"); none when
// nothing could be read.
struct SetAsideSettings {
    QString file;
    QStringList leftOut;
};

class UserDefaults {
public:
    // Loads the suite's file at once; a later change on disk is seen only
    // after reload().
    explicit UserDefaults(const QString& suiteName);

    // The stored value, or an invalid QVariant when the key holds none.
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    const QVariantMap& values() const { return values_; }

    // Removes a top-level value the caller cannot use; its text stays in the
    // kept copy of the file, and it is named with what was left out.
    void leaveOut(const QString& key);

    // Writes the whole suite atomically. An EIO failure saying why when it
    // could not be written (the file on disk is then the previous one,
    // untouched).
    Result<void> synchronize();
    void reload();

    // The suite files set aside or copied aside since the last call (any
    // suite, any instance, any thread).
    static QList<SetAsideSettings> takeSetAsideFiles();

    QString suiteName() const { return suiteName_; }
    QString filePath() const;

    // The folder holding the suite files: the override when set, else
    // $LUMORA_CONFIG_DIR when set, else the XDG config folder.
    static QString configDirectory();
    // Tests point the suites at a temporary folder; an empty path clears it.
    static void setConfigDirectoryOverride(const QString& dir);

    // The file format, exposed for tests and the fuzzer.
    static QVariantMap parseSuite(const QByteArray& bytes);
    // The same, or nothing when the bytes are not a suite at all; `leftOut`
    // (optional) receives the names of the values that could not be read.
    static std::optional<QVariantMap> parseSuiteIfReadable(const QByteArray& bytes, QStringList* leftOut = nullptr);
    static QByteArray serializeSuite(const QVariantMap& values);

private:
    void setAsideUnreadableFile(const QString& path);
    void keepCopyAside(const QStringList& names);

    QString suiteName_;
    QVariantMap values_;
    QByteArray fileBytes_;  // the file as read, for a copy kept aside
    QString copyAside_;     // the kept copy, once made
    // An unreadable file that could not be set aside: never written over.
    bool keepUnreadableFile_ = false;
};

}  // namespace platform
