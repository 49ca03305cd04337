#pragma once

// Which application the desktop opens a file with, from GIO's desktop
// entries and mimeapps.list defaults. Nothing here runs a program or a shell.

#include <QString>

#include <optional>

namespace platform {

struct DefaultApplication {
    QString path;         // the desktop entry file, else the resolved executable
    QString displayName;  // the entry's localised name
    QString version;      // the application's version when the entry states it, else empty
};

// The default application for the file's content type, or nullopt when the
// path is not an existing regular file or no application is set for its type.
// Only a regular file is opened, and only its first bytes are read. Answers
// are cached per content type; safe to call from any thread.
std::optional<DefaultApplication> defaultApplicationForFile(const QString& posixPath);
// The same for a path the caller has just been told is an existing regular
// file: it is looked at again only when its name leaves its type open, and
// then before it is opened.
std::optional<DefaultApplication> defaultApplicationForKnownFile(const QString& posixPath);

// Forgets the cached answers, e.g. after the user changed a default.
void clearDefaultApplicationCache();

}  // namespace platform
