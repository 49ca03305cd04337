#pragma once

// A user-defaults suite: one JSON file per suite under the XDG config folder.
//
// Every value keeps its type on disk as a tagged JSON value
//   {"type": "integer" | "boolean" | "real" | "string" | "date" | "data" |
//            "array" | "dictionary", "value": ...}
// so a boolean stays a boolean and a date stays a date after a round trip.
// In memory values are QVariant (QVariantList / QVariantMap for containers).
//
// Reading never fails: a missing or empty file reads as an empty suite. A
// file that cannot be read or parsed at all (truncated, damaged, not a
// suite, not a regular file, too large) or holds any value whose tag or
// payload is unusable would lose something at the next save, so it is first
// set aside as "<suite>.json.unreadable-<date and time>"; the suite keeps
// every value it could read (none for a file not read at all), and
// takeSetAsideFiles() tells the window once. When it cannot be set aside,
// saving refuses to replace it. Only a regular file is read, never waiting
// on a FIFO or reading a device.
// Writing goes through QSaveFile, so a crash or a full disk during a save
// leaves the previous file whole.
//
// An instance is not shared between threads; each user makes its own.

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace platform {

class UserDefaults {
public:
    // Loads the suite's file at once; a later change on disk is seen only
    // after reload().
    explicit UserDefaults(const QString& suiteName);

    // The stored value, or an invalid QVariant when the key holds none.
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    const QVariantMap& values() const { return values_; }

    // Writes the whole suite atomically. An EIO failure saying why when it
    // could not be written (the file on disk is then the previous one,
    // untouched).
    Result<void> synchronize();
    void reload();

    // The unreadable suite files set aside since the last call (any suite,
    // any instance, any thread).
    static QStringList takeSetAsideFiles();

    QString suiteName() const { return suiteName_; }
    QString filePath() const;

    // The folder holding the suite files: the override when set, else
    // $LUMORA_CONFIG_DIR when set, else the XDG config folder.
    static QString configDirectory();
    // Tests point the suites at a temporary folder; an empty path clears it.
    static void setConfigDirectoryOverride(const QString& dir);

    // The file format, exposed for tests and the fuzzer.
    static QVariantMap parseSuite(const QByteArray& bytes);
    // The same, or nothing when the bytes are not a suite at all; `complete`
    // (optional) is false when some value could not be read and was left out.
    static std::optional<QVariantMap> parseSuiteIfReadable(const QByteArray& bytes, bool* complete = nullptr);
    static QByteArray serializeSuite(const QVariantMap& values);

private:
    void setAsideUnreadableFile(const QString& path);

    QString suiteName_;
    QVariantMap values_;
    // An unreadable file that could not be set aside: never written over.
    bool keepUnreadableFile_ = false;
};

}  // namespace platform
