#pragma once

// Installed applications as desktop entries (GIO): what the open-with list
// shows and keeps, and launching files with one of them. Files are handed
// over as URIs through GIO, which builds the program's argument vector from
// the entry's Exec line; no shell is ever involved.

#include "platform/Result.h"
#include "platform/Trash.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

struct ApplicationEntry {
    QString id;        // the desktop id ("org.gnome.eog.desktop"), empty when the entry has none
    QString filePath;  // the desktop entry file
    QString name;      // localised display name
    QString iconName;  // theme icon name or icon file, may be empty

    // What the open-with list stores: the entry's file, which also tells
    // when the application has gone.
    QString storedReference() const { return filePath; }
};

// The entry for a stored reference: a desktop entry file path or a desktop
// id. Fails with a message when there is no such entry or it cannot be read.
Result<ApplicationEntry> applicationEntry(const QString& reference);

// Installed applications that open files, sorted by name, as the system's
// own application chooser lists them (hidden and NoDisplay entries left out).
QList<ApplicationEntry> installedApplicationsOpeningFiles();

// The seeding choice for pictures: the default viewer of JPEG pictures, an
// image editor recommended for them, and the default web browser; each only
// when installed, without repeats, in that order.
QList<ApplicationEntry> recommendedPictureApplications();

// A kept reference stays valid while its desktop file exists and does not
// lie in a trash folder.
bool isApplicationReferenceValid(const QString& reference, const TrashLocations& trash);

// Starts the application on the files (absolute paths, one request for all).
// A failure to start comes back as a Failure; the program runs on its own.
Result<void> launchApplication(const QString& reference, const QStringList& filePaths);

}  // namespace platform
